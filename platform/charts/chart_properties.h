#pragma once

#include "platform/charts/chart_codes.h"
#include "platform/charts/chart_overlay.h"
#include "platform/charts/xy_data.h"

#include <QColor>
#include <QString>
#include <QVariant>
#include <map>
#include <vector>

namespace tarvo {

// Name and look of one series.
struct SubsetStyle {
    QString Label;
    QColor Color = QColor(0, 0, 0);
    int LineType = PELT_MEDIUM_THIN_SOLID;
    int PointType = PEPT_DOTSOLID;
};

// What both chart controls keep: the data, the titles, the series styles and the general
// appearance. Field names are the controls' property names, so tests read back what was set.
struct ChartProperties {
    XYData Data;
    std::vector<SubsetStyle> Styles; // grows to the highest series index ever styled

    QString MainTitle;
    QString SubTitle;
    QString MainTitleFont = QStringLiteral("Arial");
    bool MainTitleBold = false;
    int FontSize = PEFS_SMALL;
    QColor TextColor = QColor(0, 0, 0);

    bool AllowDataHotSpots = false;
    int HotSpotSize = PEHSS_LARGE;
    bool AllowExporting = false;
    int DataShadows = PEDS_NONE;
    bool PrepareImages = false;
    bool SimpleLineLegend = false;
    int LegendStyle = PELS_1_LINE;
    bool BitmapGradientMode = false;
    int QuickStyle = 0;

    QColor DeskColor = QColor(212, 208, 200);
    QColor DeskGradientStart = QColor(128, 128, 128);
    QColor DeskGradientEnd = QColor(255, 255, 255);
    int DeskGradientStyle = PEGS_NO_GRADIENT;
    int DeskBmpStyle = PEBS_NO_BMP;

    int AllowZooming = 1; // rubber-band zoom: 0 off, anything else on

    int PEactions = 0;                // the last action requested
    std::map<int, QVariant> Dispatch; // settings given only by dispatch identifier

    std::vector<ReferenceTrace> References; // saved sweeps shown for comparison
    std::vector<ChartMark> Marks;           // resonance and band edges of a finished sweep
    std::vector<UserMarker> UserMarkers;    // the markers the user placed

    SubsetStyle style(int subset) const {
        return subset >= 0 && size_t(subset) < Styles.size() ? Styles[size_t(subset)]
                                                             : SubsetStyle{};
    }
    QVariant dispatch(int id) const {
        auto it = Dispatch.find(id);
        return it == Dispatch.end() ? QVariant() : it->second;
    }
    SubsetStyle *styleForWrite(int subset) {
        if (subset < 0 || subset > 1000)
            return nullptr;
        if (size_t(subset) >= Styles.size())
            Styles.resize(size_t(subset) + 1);
        return &Styles[size_t(subset)];
    }
};

} // namespace tarvo
