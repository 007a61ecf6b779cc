/*
 * Makes the texts of the marker table: the column titles and the cells of one marker's row. Both
 * lists follow the order of the MarkerColumn enum, so a column added there needs its title and its
 * cell here.
 */
#include "tarvoplot/markers/marker_cells.h"

#include <cmath>

namespace tarvo {

namespace {

// A perfect match has no finite return loss, a pure reactance no finite SWR or Q.
QString fixed(double v, int decimals) {
    return std::isfinite(v) ? QString::number(v, 'f', decimals) : QStringLiteral("∞");
}

// Three figures or so, whatever the size: 0.093, 1.23, 12.3, 120.
QString figures(double v) {
    // The size is judged without the sign and before rounding: 12.34 is below 100 and gives
    // "12.3", while 9.996 is still below 10 and gives "10.00".
    const double a = std::fabs(v);
    return fixed(v, a < 1 ? 3 : a < 10 ? 2 : a < 100 ? 1 : 0);
}

} // namespace

QStringList MarkerColumnTitles() {
    return {QStringLiteral("#"),    QStringLiteral("MHz"),   QStringLiteral("R"),
            QStringLiteral("X"),    QStringLiteral("|Z|"),   QStringLiteral("Phase"),
            QStringLiteral("SWR"),  QStringLiteral("RL dB"), QStringLiteral("Q"),
            QStringLiteral("L / C")};
}

QStringList MarkerCells(int id, double mhz, const std::optional<MarkerReading> &reading) {
    // The list has its full length from the start, so a row without a reading can return early and
    // still be indexed by any column.
    QStringList cells(MarkerColumnCount);
    cells[MarkerColumnId] = QString::number(id);
    cells[MarkerColumnMhz] = fixed(mhz, 3);
    if (!reading) {
        cells[MarkerColumnR] = QStringLiteral("no reading");
        return cells;
    }
    const MarkerReading &m = *reading;
    cells[MarkerColumnR] = fixed(m.r, 1);
    cells[MarkerColumnX] = fixed(m.x, 1);
    cells[MarkerColumnZ] = fixed(m.z, 1);
    cells[MarkerColumnPhase] = fixed(m.phaseDeg, 1);
    cells[MarkerColumnSwr] = fixed(m.swr, 2);
    cells[MarkerColumnReturnLoss] = fixed(m.returnLossDb, 1);
    cells[MarkerColumnQ] = fixed(m.q, 2);
    // At most one element is shown, the inductance first if there is one.
    if (m.inductanceUh)
        cells[MarkerColumnElement] = figures(*m.inductanceUh) + QStringLiteral(" µH");
    else if (m.capacitancePf)
        cells[MarkerColumnElement] = figures(*m.capacitancePf) + QStringLiteral(" pF");
    else
        cells[MarkerColumnElement] = QStringLiteral("–"); // no reactance, no element
    return cells;
}

} // namespace tarvo
