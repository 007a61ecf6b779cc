#pragma once

#include <QByteArray>
#include <QString>
#include <array>

namespace tarvo {

// What the Analysis window keeps between runs, in <configDir>/analysis.ini. It never shares
// config.ini: that file's sixteen lines belong to the main window.
struct AnalysisSettings {
    static constexpr int MaxCharts = 4;

    int chartCount = 4;
    // The Parameters list index of each pane, visible or not: SWR, Smith, R+jX, RL.
    std::array<int, MaxCharts> parameters{2, 5, 0, 4};
    QByteArray geometry; // QWidget::saveGeometry(); empty: the window's own first size
    bool open = false;

    bool operator==(const AnalysisSettings &) const = default;
};

// The file's path in a configuration folder.
QString AnalysisSettingsPath(const QString &configDir);

// The settings the file holds. A missing or unreadable file, or a value out of range, gives
// that value's default; nothing in it is ever trusted as an index unchecked.
AnalysisSettings LoadAnalysisSettings(const QString &path);
// Writes every value; false when the file could not be written.
bool SaveAnalysisSettings(const QString &path, const AnalysisSettings &settings);

} // namespace tarvo
