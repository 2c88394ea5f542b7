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
    // After the load step: shows the window if the load step did not (a failed set-up), then
    // handles its events until its close has been let through.
    virtual void waitUntilClosed() = 0;
};

}  // namespace tavro
