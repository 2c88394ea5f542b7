#pragma once

#include <windows.h>

#include "platform/ports/screen_refresh.h"

namespace tavro {

// The primary display's refresh rate from its current mode; none when the driver reports only
// its default (0 or 1 Hz).
class DisplayRefresh final : public ScreenRefresh {
public:
    std::optional<double> refreshRateHz() override {
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return std::nullopt;
        if (mode.dmDisplayFrequency <= 1) return std::nullopt;
        return static_cast<double>(mode.dmDisplayFrequency);
    }
};

}  // namespace tavro
