#pragma once

#include "platform/charts/chart_overlay.h"
#include "tarvoplot/sweep/sweep_data_set.h"

#include <QColor>
#include <QString>
#include <optional>
#include <vector>

namespace tarvo {

struct PlacedMarker {
    int id;
    double mhz;
};

// The markers the user placed, shared by every chart: up to six, each with a number 1..6 that
// names it on the charts and in the table, and at most one selected.
class MarkerSet {
public:
    static constexpr int MaxMarkers = 6;

    // The new marker's id, the lowest one free; nothing when six are placed or the frequency
    // is not a number.
    std::optional<int> add(double mhz);
    // False for an id not placed or a frequency that is not a number.
    bool move(int id, double mhz);
    // False for an id not placed. Removing the selected marker leaves none selected.
    bool remove(int id);
    // An id not placed (0 among them) selects none.
    void select(int id);
    int selected() const { return selected_; }
    // In id order.
    const std::vector<PlacedMarker> &markers() const { return markers_; }
    bool isFull() const { return int(markers_.size()) >= MaxMarkers; }

private:
    PlacedMarker *find(int id);

    std::vector<PlacedMarker> markers_;
    int selected_ = 0;
};

// The colour of marker `id` (1..6) on every chart and in the table: six colours apart from one
// another, from the series (dark blue, dark red), the marks and the pale reference traces, and
// dark enough to read on the charts' light background.
QColor MarkerColor(int id);

// The markers as the charts draw them: on the Smith chart at the impedance read between the
// measured points around each frequency, normalised to 50 ohms (NaN where there is no reading).
std::vector<UserMarker> UserMarkersFor(const MarkerSet &markers, const SweepDataSet &data);

// A typed marker frequency in MHz: "14.2" or "14,2" (MHz), "14200 kHz", "14.2 MHz". Nothing
// for anything else, nor for zero or less.
std::optional<double> ParseMarkerFrequency(const QString &text);

} // namespace tarvo
