#pragma once

#include "platform/ports/pointer_display.h"

struct _XDisplay;

namespace tavro {

// The pointer's display count over one window of ours: below zero the window (and every window
// inside it) shows a blank cursor, from zero up the pointer as before.
class XPointerDisplay final : public PointerDisplay {
public:
    XPointerDisplay(_XDisplay* display, unsigned long window) : display_(display), window_(window) {}
    ~XPointerDisplay() override;
    XPointerDisplay(const XPointerDisplay&) = delete;
    XPointerDisplay& operator=(const XPointerDisplay&) = delete;

    void showCursor(bool show) override;
    int displayCount() const { return count_; }

private:
    _XDisplay* display_;
    unsigned long window_;
    unsigned long blank_ = 0;
    int count_ = 0;
    bool hidden_ = false;
};

}  // namespace tavro
