#pragma once

#include <cstdint>

namespace tavro {

// The full-screen window as the saver's rules drive it.
class SaverWindowFrame {
public:
    virtual ~SaverWindowFrame() = default;
    virtual void makeTopmost() = 0;
    virtual void setBackgroundColour(std::int32_t colour) = 0;  // 0x00BBGGRR
    virtual void coverScreen() = 0;
    virtual void show() = 0;
    // Asks for the window to be closed; the close request handler decides.
    virtual void requestClose() = 0;
};

// The pointer's display count: hidden while the count is below zero.
class PointerDisplay {
public:
    virtual ~PointerDisplay() = default;
    virtual void showCursor(bool show) = 0;
};

// One pass of the window message pump: every waiting event and timer tick runs here.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processEvents() = 0;
};

// The display engine's part in the show; its failures land in DisplayState::setupFailed.
class SaverDisplay {
public:
    virtual ~SaverDisplay() = default;
    virtual void setUpDisplay() = 0;
    virtual void animateFrame() = 0;
};

}  // namespace tavro
