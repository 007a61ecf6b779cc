/*
 * Holds the markers the user placed, turns them into what the charts draw, and reads a typed
 * frequency. The markers stay sorted by id because add() inserts in place and move() changes
 * nothing but the frequency. The selection is kept as an id, not a position, so it survives
 * insertions and removals of other markers.
 */
#include "tarvoplot/markers/marker_set.h"

#include "tarvoplot/sweep/marker_reading.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace tarvo {

namespace {
constexpr double ReferenceOhms = 50.0;
} // namespace

std::optional<int> MarkerSet::add(double mhz) {
    // The full check also bounds the search below: with fewer than six placed, one of the ids 1 to
    // 6 is free.
    if (isFull() || !std::isfinite(mhz))
        return std::nullopt;
    int id = 1;
    while (find(id))
        ++id;
    // With 1, 2 and 4 placed, the new marker gets 3 and goes in before 4, the first larger id.
    const auto at = std::find_if(markers_.begin(), markers_.end(),
                                 [id](const PlacedMarker &m) { return m.id > id; });
    markers_.insert(at, {id, mhz});
    return id;
}

bool MarkerSet::move(int id, double mhz) {
    PlacedMarker *m = find(id);
    if (!m || !std::isfinite(mhz))
        return false;
    m->mhz = mhz;
    return true;
}

bool MarkerSet::remove(int id) {
    const auto at = std::find_if(markers_.begin(), markers_.end(),
                                 [id](const PlacedMarker &m) { return m.id == id; });
    if (at == markers_.end())
        return false;
    markers_.erase(at);
    if (selected_ == id)
        selected_ = 0;
    return true;
}

void MarkerSet::select(int id) {
    selected_ = find(id) ? id : 0;
}

PlacedMarker *MarkerSet::find(int id) {
    for (PlacedMarker &m : markers_)
        if (m.id == id)
            return &m;
    return nullptr;
}

QColor MarkerColor(int id) {
    static const std::array<QColor, MarkerSet::MaxMarkers> colors = {
        QColor(200, 0, 200),  // magenta
        QColor(0, 140, 150),  // teal
        QColor(100, 130, 0),  // olive
        QColor(100, 30, 250), // violet
        QColor(225, 40, 120), // rose
        QColor(90, 90, 90),   // slate
    };
    // The clamp keeps the index inside the array: 0 gives the first colour, 9 the sixth.
    return colors[size_t(std::clamp(id, 1, MarkerSet::MaxMarkers) - 1)];
}

std::vector<UserMarker> UserMarkersFor(const MarkerSet &markers, const SweepDataSet &data) {
    std::vector<UserMarker> drawn;
    drawn.reserve(markers.markers().size());
    for (const PlacedMarker &m : markers.markers()) {
        UserMarker u;
        u.Id = m.id;
        u.Mhz = m.mhz;
        u.Color = MarkerColor(m.id);
        u.Selected = markers.selected() == m.id;
        // Without a reading the marker is still drawn by its frequency, and its Smith values stay
        // as UserMarker sets them. A reading of 100 + j25 ohms becomes 2 and 0.5.
        if (const auto reading = ReadMarker(data, m.mhz)) {
            u.SmithR = reading->r / ReferenceOhms;
            u.SmithX = reading->x / ReferenceOhms;
        }
        drawn.push_back(u);
    }
    return drawn;
}

std::optional<double> ParseMarkerFrequency(const QString &text) {
    // Takes "14", "14," and ".5", but no sign, exponent or second separator, so "-14" and
    // "1,414.2" do not match.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d+(?:[.,]\d*)?|[.,]\d+)\s*(mhz|khz)?\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QString number = match.captured(1);
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double value = number.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    // A missing unit leaves the capture empty and the value in MHz; "14200 kHz" becomes 14.2.
    if (match.captured(2).compare(QLatin1String("khz"), Qt::CaseInsensitive) == 0)
        value /= 1000.0;
    // Zero passes the pattern, so it is turned away here.
    if (!std::isfinite(value) || value <= 0)
        return std::nullopt;
    return value;
}

} // namespace tarvo
