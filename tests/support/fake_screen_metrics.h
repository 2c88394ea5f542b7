#pragma once

#include <cstdint>

#include "platform/ports/screen_metrics.h"
#include "fake_resolution_changer.h"

namespace tavro::testing {

// The screen's size in twips: either fixed, or following a fake resolution changer's present
// size at a given number of twips per pixel, so that a size read after a change is the new one.
class FakeScreenMetrics : public ScreenMetrics {
public:
    FakeScreenMetrics(std::int32_t widthTwips, std::int32_t heightTwips)
        : widthTwips_(widthTwips), heightTwips_(heightTwips) {}
    explicit FakeScreenMetrics(const FakeResolutionChanger& screen, std::int32_t twipsPerPixel = 15)
        : screen_(&screen), twipsPerPixel_(twipsPerPixel) {}

    std::int32_t screenWidthTwips() override {
        ++reads;
        return screen_ ? screen_->width * twipsPerPixel_ : widthTwips_;
    }
    std::int32_t screenHeightTwips() override {
        ++reads;
        return screen_ ? screen_->height * twipsPerPixel_ : heightTwips_;
    }

    int reads = 0;

private:
    const FakeResolutionChanger* screen_ = nullptr;
    std::int32_t twipsPerPixel_ = 15;
    std::int32_t widthTwips_ = 0;
    std::int32_t heightTwips_ = 0;
};

}  // namespace tavro::testing
