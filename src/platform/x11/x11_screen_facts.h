#pragma once

#include <cstdint>

namespace tavro {

// The screen facts of SystemLayer on X: the primary monitor's size in the server's own pixels,
// the depth of Qt's screen, and the X server's own blanking after a time of no input. Without a
// Qt GUI application on X the facts are 0 and the blanking reads as off and is left alone.
class X11ScreenFacts {
public:
    // The screen and work-area sizes; 0 for every other metric, among them the slow-machine
    // flag: no Linux machine counts as slow.
    std::int32_t systemMetric(int index);
    // The depth of the modal dialog's screen, or the primary screen's.
    std::int32_t colorBits();
    bool screenSaverActive();
    void setScreenSaverActive(bool active);
};

}  // namespace tavro
