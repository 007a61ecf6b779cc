/*
 * Keeps a control's properties in one struct, given as the template argument so that a control can
 * add its own fields to the shared ones. A setter writes to props_ first and then calls
 * propertiesChanged(), so an override that reads props_ finds the new value. Nothing is compared
 * with the old value, so setting the same one again notifies again. The series setters go through
 * style(), the one path that may skip the notification.
 */
#pragma once

#include "platform/charts/chart_properties.h"

namespace tarvo {

// The setters both chart controls share. Each records the value and tells the control that its
// picture is stale; the control redraws once, later, however many values were set.
template <class Properties> class ChartPropertySetters {
public:
    virtual ~ChartPropertySetters() = default;

    // A view of the live object: later setters show through it, so copy it to keep a snapshot.
    const Properties &properties() const { return props_; }

    void setSubsets(int n) {
        props_.Data.setSubsets(n);
        changed();
    }
    void setPoints(int n) {
        props_.Data.setPoints(n);
        changed();
    }
    // Notifies per value: filling 200 points with X and Y makes 400 calls of propertiesChanged(),
    // which therefore has to stay cheap.
    void setXData(int subset, int point, float v) {
        props_.Data.setX(subset, point, v);
        changed();
    }
    void setYData(int subset, int point, float v) {
        props_.Data.setY(subset, point, v);
        changed();
    }
    float xData(int subset, int point) const { return props_.Data.x(subset, point); }
    float yData(int subset, int point) const { return props_.Data.y(subset, point); }

    void setMainTitle(const QString &v) {
        props_.MainTitle = v;
        changed();
    }
    void setSubTitle(const QString &v) {
        props_.SubTitle = v;
        changed();
    }
    void setMainTitleFont(const QString &v) {
        props_.MainTitleFont = v;
        changed();
    }
    void setMainTitleBold(bool v) {
        props_.MainTitleBold = v;
        changed();
    }
    void setFontSize(int v) {
        props_.FontSize = v;
        changed();
    }
    void setTextColor(const QColor &v) {
        props_.TextColor = v;
        changed();
    }

    // Replaces the whole list, and an empty vector clears it. Callers can move theirs in to avoid
    // a copy.
    void setReferenceTraces(std::vector<ReferenceTrace> v) {
        props_.References = std::move(v);
        changed();
    }
    void setChartMarks(std::vector<ChartMark> v) {
        props_.Marks = std::move(v);
        changed();
    }

    void setSubsetLabels(int subset, const QString &v) { style(subset, &SubsetStyle::Label, v); }
    void setSubsetColors(int subset, const QColor &v) { style(subset, &SubsetStyle::Color, v); }
    void setSubsetLineTypes(int subset, int v) { style(subset, &SubsetStyle::LineType, v); }
    void setSubsetPointTypes(int subset, int v) { style(subset, &SubsetStyle::PointType, v); }

    void setAllowDataHotSpots(bool v) {
        props_.AllowDataHotSpots = v;
        changed();
    }
    void setHotSpotSize(int v) {
        props_.HotSpotSize = v;
        changed();
    }
    void setAllowExporting(bool v) {
        props_.AllowExporting = v;
        changed();
    }
    void setDataShadows(int v) {
        props_.DataShadows = v;
        changed();
    }
    void setPrepareImages(bool v) {
        props_.PrepareImages = v;
        changed();
    }
    void setSimpleLineLegend(bool v) {
        props_.SimpleLineLegend = v;
        changed();
    }
    void setLegendStyle(int v) {
        props_.LegendStyle = v;
        changed();
    }
    void setBitmapGradientMode(bool v) {
        props_.BitmapGradientMode = v;
        changed();
    }
    void setQuickStyle(int v) {
        props_.QuickStyle = v;
        changed();
    }
    void setDeskColor(const QColor &v) {
        props_.DeskColor = v;
        changed();
    }
    void setDeskGradientStart(const QColor &v) {
        props_.DeskGradientStart = v;
        changed();
    }
    void setDeskGradientEnd(const QColor &v) {
        props_.DeskGradientEnd = v;
        changed();
    }
    void setDeskGradientStyle(int v) {
        props_.DeskGradientStyle = v;
        changed();
    }
    void setDeskBmpStyle(int v) {
        props_.DeskBmpStyle = v;
        changed();
    }
    void setAllowZooming(int v) {
        props_.AllowZooming = v;
        changed();
    }

protected:
    // The picture no longer matches the properties.
    virtual void propertiesChanged() = 0;

    // A derived control may write here directly, but must then call propertiesChanged() itself,
    // since changed() is private.
    Properties props_;

private:
    void changed() { propertiesChanged(); }
    // T is deduced from both the field and the value, so the two types must match exactly.
    template <class T> void style(int subset, T SubsetStyle::*field, const T &v) {
        // An index below 0 or above 1000 gives null, and then nothing is stored or notified. Index
        // 5 with two styles present grows the list to six, with defaults in between. Growing can
        // move the styles, so the pointer is used at once and not kept.
        if (SubsetStyle *s = props_.styleForWrite(subset)) {
            s->*field = v;
            changed();
        }
    }
};

} // namespace tarvo
