#pragma once

#include <windows.h>

#include "platform/ports/pointer_display.h"

namespace tavro {

// ShowCursor's display count: the pointer is hidden while it is below zero.
class Win32PointerDisplay : public PointerDisplay {
public:
    void showCursor(bool show) override { ShowCursor(show ? TRUE : FALSE); }
};

}  // namespace tavro
