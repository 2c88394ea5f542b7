#pragma once

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdint>

namespace tavro {

// Forms measure in twips: 1440 per logical inch.
inline constexpr double kTwipsPerInch = 1440.0;

// Twips per logical pixel of a screen (15 at 96 dots per inch).
inline double TwipsPerPixel(const QScreen& screen) {
    const double dpi = screen.logicalDotsPerInch();
    return dpi > 0.0 ? kTwipsPerInch / dpi : 15.0;
}

// Of the primary screen, or the usual 15 when there is none.
inline double TwipsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? TwipsPerPixel(*screen) : 15.0;
}

inline double PixelsToTwips(double pixels, double twipsPerPixel) { return pixels * twipsPerPixel; }

// Whole pixels for a position or size in twips, to the nearest pixel.
inline int TwipsToPixels(double twips, double twipsPerPixel) {
    return static_cast<int>(std::lround(twips / twipsPerPixel));
}

}  // namespace tavro
