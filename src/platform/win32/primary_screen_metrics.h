#pragma once

#include <windows.h>

#include <cmath>

#include "platform/ports/screen_metrics.h"

namespace tavro {

// The primary monitor's size in twips, asked afresh: a resolution change shows at once.
class PrimaryScreenMetrics : public ScreenMetrics {
public:
    PrimaryScreenMetrics(double twipsPerPixelX, double twipsPerPixelY)
        : twipsPerPixelX_(twipsPerPixelX),
          twipsPerPixelY_(twipsPerPixelY) {}

    std::int32_t screenWidthTwips() override {
        return static_cast<std::int32_t>(
            std::lround(GetSystemMetrics(SM_CXSCREEN) * twipsPerPixelX_));
    }
    std::int32_t screenHeightTwips() override {
        return static_cast<std::int32_t>(
            std::lround(GetSystemMetrics(SM_CYSCREEN) * twipsPerPixelY_));
    }

private:
    double twipsPerPixelX_;
    double twipsPerPixelY_;
};

}  // namespace tavro
