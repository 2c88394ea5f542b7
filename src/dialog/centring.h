#pragma once

#include <cstdint>

namespace tavro::dialog {

// Where a form goes so that it stands in the middle of the desktop: its Left and Top in twips.
struct FormPlace {
    int left;
    int top;
};

// Each difference is taken to the nearest whole twip first; the halving truncates toward zero.
FormPlace CentreFormOnScreen(double desktopWidthTwips, double desktopHeightTwips,
                             double formWidthTwips, double formHeightTwips);

// A label's Left in the form's pixels that centres it across the form.
std::int16_t CentreLabelInForm(double formWidthTwips, double twipsPerPixelX,
                               double labelWidthPixels);

// A label's Left in the tab control's twips that centres it across the tab control.
std::int16_t CentreLabelOnTab(double tabWidthPixels, double twipsPerPixelX,
                              double labelWidthTwips);

}  // namespace tavro::dialog
