#pragma once

#include <QList>
#include <QPointF>

namespace tarvo {

// Least-squares polynomial of the given degree through the points, sampled at `samples`
// evenly spaced X values across the points' X range. The degree drops to what the number of
// distinct X values allows. Empty for no points; a single X value gives a flat line there.
QList<QPointF> BestFitCurve(const QList<QPointF> &points, int degree, int samples);

} // namespace tarvo
