#pragma once

#include <cstddef>
#include <vector>

namespace tarvo {

// The X and Y values a chart holds: Subsets series of Points values each, single precision as
// the controls have always kept them. Changing either count keeps the values that still fit.
class XYData {
public:
    int subsets() const { return subsets_; }
    int points() const { return points_; }
    void setSubsets(int subsets) { relayout(subsets, points_); }
    void setPoints(int points) { relayout(subsets_, points); }

    bool contains(int subset, int point) const {
        return subset >= 0 && subset < subsets_ && point >= 0 && point < points_;
    }
    // Reads outside the counts give 0; writes outside them are dropped.
    float x(int subset, int point) const {
        return contains(subset, point) ? x_[at(subset, point)] : 0;
    }
    float y(int subset, int point) const {
        return contains(subset, point) ? y_[at(subset, point)] : 0;
    }
    void setX(int subset, int point, float value) {
        if (contains(subset, point))
            x_[at(subset, point)] = value;
    }
    void setY(int subset, int point, float value) {
        if (contains(subset, point))
            y_[at(subset, point)] = value;
    }

private:
    size_t at(int subset, int point) const {
        return size_t(subset) * size_t(points_) + size_t(point);
    }
    void relayout(int subsets, int points);

    int subsets_ = 1;
    int points_ = 0;
    std::vector<float> x_;
    std::vector<float> y_;
};

} // namespace tarvo
