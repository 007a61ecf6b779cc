#pragma once

#include <QRect>
#include <QtMath>

namespace tarvo {

// The window was laid out in twips; at 96 dots per inch 15 twips make one pixel.
constexpr int TwipsPerPixel = 15;

inline int TwipsToPixels(double twips) {
    return qRound(twips / TwipsPerPixel);
}
inline double PixelsToTwips(int pixels) {
    return static_cast<double>(pixels) * TwipsPerPixel;
}
inline QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
                 TwipsToPixels(height));
}

} // namespace tarvo
