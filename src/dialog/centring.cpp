/*
 * Finds the offsets that centre a form on the desktop and a label in its container, rounding to
 * whole units before halving the spare space as an integer.
 */
#include "dialog/centring.h"

#include <cmath>

namespace tavro::dialog {

namespace {

// Whole numbers the way the form framework rounds them: halves to the even neighbour.
long RoundEven(double value) { return std::lrint(value); }

}  // namespace

FormPlace CentreFormOnScreen(double desktopWidthTwips, double desktopHeightTwips,
                             double formWidthTwips, double formHeightTwips) {
    const long spareWidth = RoundEven(desktopWidthTwips - formWidthTwips);
    const long spareHeight = RoundEven(desktopHeightTwips - formHeightTwips);
    // A form wider than the desktop gives a negative offset: a spare of -5 becomes -2.
    return {static_cast<int>(spareWidth / 2), static_cast<int>(spareHeight / 2)};
}

std::int16_t CentreLabelInForm(double formWidthTwips, double twipsPerPixelX,
                               double labelWidthPixels) {
    const double wholeTwipsPerPixel = static_cast<double>(RoundEven(twipsPerPixelX));
    // With 6000 twips, 15 to the pixel and a label 101 pixels wide, 400 - 101 leaves 299 and the
    // result is 149.
    const long spare = RoundEven(formWidthTwips / wholeTwipsPerPixel - labelWidthPixels);
    return static_cast<std::int16_t>(spare / 2);
}

std::int16_t CentreLabelOnTab(double tabWidthPixels, double twipsPerPixelX,
                              double labelWidthTwips) {
    const double wholeTwipsPerPixel = static_cast<double>(RoundEven(twipsPerPixelX));
    const long tabWidthTwips = RoundEven(tabWidthPixels * wholeTwipsPerPixel);
    const long spare = RoundEven(static_cast<double>(tabWidthTwips) - labelWidthTwips);
    return static_cast<std::int16_t>(spare / 2);
}

}  // namespace tavro::dialog
