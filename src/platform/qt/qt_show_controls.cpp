#include "platform/qt/qt_show_controls.h"

#include "platform/qt/twips.h"

namespace tavro {

namespace {

TextControlOptions SaverTextOptions() {
    const double twipsPerPixel = TwipsPerPixel();
    return TextControlOptions{{"Arial Black", true}, twipsPerPixel, twipsPerPixel};
}

}  // namespace

// The show gives the timers their design periods.
QtShowControls::QtShowControls(QWidget* host) : text_(host, SaverTextOptions()) {}

}  // namespace tavro
