#pragma once

#include <windows.h>

#include "platform/ports/sleeper.h"

namespace tavro {

class Win32Sleeper : public Sleeper {
public:
    void sleepMs(int milliseconds) override {
        Sleep(milliseconds > 0 ? static_cast<DWORD>(milliseconds) : 0);
    }
};

}  // namespace tavro
