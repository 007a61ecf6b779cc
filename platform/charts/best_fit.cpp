/*
 * Fits one polynomial to all the points and returns it as a sampled curve. BestFitCurve sums
 * powers of X scaled to -1..1, hands the normal equations built from them to solve, and tries
 * again one degree lower when the system is singular. The coefficients stay in the scaled
 * variable, lowest power first, so sampling runs over that variable and converts only X back.
 */
#include "platform/charts/best_fit.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace tarvo {

namespace {

// Solves the (degree+1)^2 normal equations by Gaussian elimination with partial pivoting.
// Returns false when the system is singular.
bool solve(std::vector<std::vector<double>> a, std::vector<double> b, std::vector<double> *x) {
    const size_t n = b.size();
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t r = col + 1; r < n; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        if (std::fabs(a[pivot][col]) < 1e-300)
            return false;
        std::swap(a[col], a[pivot]);
        std::swap(b[col], b[pivot]);
        for (size_t r = col + 1; r < n; ++r) {
            const double f = a[r][col] / a[col][col];
            // Entries left of `col` are already zero in both rows, so the subtraction can start
            // here.
            for (size_t c = col; c < n; ++c)
                a[r][c] -= f * a[col][c];
            b[r] -= f * b[col];
        }
    }
    // Written only after elimination succeeds: on failure the caller's vector keeps its content,
    // and BestFitCurve relies on that to see that no degree worked.
    x->assign(n, 0.0);
    for (size_t i = n; i-- > 0;) {
        double s = b[i];
        for (size_t c = i + 1; c < n; ++c)
            s -= a[i][c] * (*x)[c];
        (*x)[i] = s / a[i][i];
    }
    return true;
}

} // namespace

QList<QPointF> BestFitCurve(const QList<QPointF> &points, int degree, int samples) {
    QList<QPointF> curve;
    if (points.isEmpty())
        return curve;
    std::set<double> distinct;
    double minX = points.first().x();
    double maxX = minX;
    double meanY = 0;
    for (const QPointF &p : points) {
        distinct.insert(p.x());
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        meanY += p.y();
    }
    meanY /= double(points.size());
    // Two samples at least, or the division by samples - 1 below would be by zero.
    samples = std::max(samples, 2);
    if (distinct.size() < 2 || !(maxX > minX)) {
        curve << QPointF(minX, meanY) << QPointF(maxX, meanY);
        return curve;
    }

    // X is mapped to -1..1 first: powers of raw frequencies (14 MHz to the fourth) would leave
    // the normal equations badly conditioned.
    const double centre = (maxX + minX) / 2;
    const double half = (maxX - minX) / 2;
    // Through three distinct X values a requested degree of 4 becomes 2. The early return above
    // guarantees two values, so the upper bound is never below 1.
    int d = std::clamp(degree, 1, int(distinct.size()) - 1);
    std::vector<double> coeffs;
    for (; d >= 1; --d) {
        const size_t n = size_t(d) + 1;
        // Entry (r, c) of the matrix is the sum of t^(r + c), so degree 2 needs just the five sums
        // for powers 0 to 4.
        std::vector<double> powerSums(2 * n - 1, 0.0);
        std::vector<double> b(n, 0.0);
        for (const QPointF &p : points) {
            const double t = (p.x() - centre) / half;
            double tp = 1;
            for (size_t k = 0; k < powerSums.size(); ++k) {
                powerSums[k] += tp;
                if (k < n)
                    b[k] += tp * p.y();
                tp *= t;
            }
        }
        std::vector<std::vector<double>> a(n, std::vector<double>(n));
        for (size_t r = 0; r < n; ++r)
            for (size_t c = 0; c < n; ++c)
                a[r][c] = powerSums[r + c];
        if (solve(a, b, &coeffs))
            break;
    }
    if (coeffs.empty())
        coeffs = {meanY};

    curve.reserve(samples);
    for (int i = 0; i < samples; ++i) {
        const double t = -1.0 + 2.0 * i / (samples - 1);
        double y = 0;
        // Horner's rule, from the highest power down.
        for (size_t k = coeffs.size(); k-- > 0;)
            y = y * t + coeffs[k];
        curve << QPointF(centre + t * half, y);
    }
    return curve;
}

} // namespace tarvo
