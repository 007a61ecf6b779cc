/*
 * Stores the Analysis window's layout in an INI file and reads it back. Loading starts from the
 * defaults in AnalysisSettings and replaces a value only when the stored one passes its check, so
 * a damaged entry costs no more than its own value. Both directions share the same keys, so a
 * renamed key makes existing files fall back to the default for it.
 */
#include "tarvoplot/analysis/analysis_settings.h"

#include "tarvoplot/charts/parameter_list.h"

#include <QDir>
#include <QSettings>

namespace tarvo {

namespace {

const QString ChartCountKey = QStringLiteral("Analysis/ChartCount");
const QString GeometryKey = QStringLiteral("Analysis/Geometry");
const QString OpenKey = QStringLiteral("Analysis/Open");

// Keys count from 1 and panes from 0: pane 0 is kept under Analysis/Chart1.
QString parameterKey(int pane) {
    return QStringLiteral("Analysis/Chart%1").arg(pane + 1);
}

// An integer in [low, high], or the fallback for anything else (text, fractions, no value).
int boundedInt(const QSettings &file, const QString &key, int low, int high, int fallback) {
    bool ok = false;
    const int value = file.value(key).toString().trimmed().toInt(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

} // namespace

QString AnalysisSettingsPath(const QString &configDir) {
    return QDir(configDir).filePath(QStringLiteral("analysis.ini"));
}

AnalysisSettings LoadAnalysisSettings(const QString &path) {
    AnalysisSettings s;
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return s;
    s.chartCount = boundedInt(file, ChartCountKey, 1, AnalysisSettings::MaxCharts, s.chartCount);
    const int lastParameter = static_cast<int>(ParameterNames().size()) - 1;
    for (int pane = 0; pane < AnalysisSettings::MaxCharts; ++pane) {
        int &parameter = s.parameters[size_t(pane)];
        parameter = boundedInt(file, parameterKey(pane), 0, lastParameter, parameter);
    }
    const QVariant geometry = file.value(GeometryKey);
    // A byte array written by QSettings comes back as one; plain text typed into the file is a
    // string and leaves the geometry empty.
    if (geometry.typeId() == QMetaType::QByteArray)
        s.geometry = geometry.toByteArray();
    const QString open = file.value(OpenKey).toString().trimmed().toLower();
    s.open = open == QStringLiteral("true") || open == QStringLiteral("1");
    return s;
}

bool SaveAnalysisSettings(const QString &path, const AnalysisSettings &settings) {
    QSettings file(path, QSettings::IniFormat);
    file.setValue(ChartCountKey, settings.chartCount);
    for (int pane = 0; pane < AnalysisSettings::MaxCharts; ++pane)
        file.setValue(parameterKey(pane), settings.parameters[size_t(pane)]);
    file.setValue(GeometryKey, settings.geometry);
    file.setValue(OpenKey, settings.open);
    // Writes to disk now; otherwise the status below would be read before the write was tried.
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace tarvo
