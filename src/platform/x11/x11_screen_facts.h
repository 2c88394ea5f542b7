#pragma once

#include <cstdint>

#include "platform/x11/screen_facts.h"

namespace tavro {

// The screen facts on X: the primary monitor's size in the server's own pixels, the depth of
// Qt's screen, and the X server's own blanking after a time of no input. Without a Qt GUI
// application on X the facts are 0 and the blanking reads as off and is left alone.
class X11ScreenFacts final : public ScreenFacts {
public:
    std::int32_t systemMetric(int index) override;
    // The depth of the modal dialog's screen, or the primary screen's.
    std::int32_t colorBits() override;
    bool screenSaverActive() override;
    void setScreenSaverActive(bool active) override;
};

}  // namespace tavro
