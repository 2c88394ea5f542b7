#pragma once

#include "platform/ports/window_probe.h"

struct _XDisplay;

namespace tavro {

// The X server's answers about windows of other programs, for the preview's rules. A handle
// that names no window (never did, or was destroyed) is a plain "no": the request's error is
// ignored by the show's connection.
class XWindowProbe final : public WindowProbe {
public:
    explicit XWindowProbe(_XDisplay* display) : display_(display) {}
    bool isWindow(std::int32_t window) override;
    bool getClientRect(std::int32_t window, PixelRect& rect) override;

private:
    _XDisplay* display_;
};

}  // namespace tavro
