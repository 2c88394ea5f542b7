#pragma once

#include <cstdint>

namespace tavro {

// The screen facts of SystemLayer, apart from the machine's: only the settings dialog, which
// runs a Qt application, can give them (X11ScreenFacts); the shows do without.
class ScreenFacts {
public:
    virtual ~ScreenFacts() = default;
    // The screen and work-area sizes; 0 for every other metric, among them the slow-machine
    // flag: no Linux machine counts as slow.
    virtual std::int32_t systemMetric(int index) = 0;
    virtual std::int32_t colorBits() = 0;
    virtual bool screenSaverActive() = 0;
    virtual void setScreenSaverActive(bool active) = 0;
};

}  // namespace tavro
