#pragma once

#include <cstdint>
#include <optional>

#include "platform/ports/frame_clock.h"
#include "platform/ports/screen_refresh.h"

namespace tavro::testing {

// A microsecond clock that moves only when the test (or a fake that stands for work) moves it.
class FakeFrameClock : public FrameClock {
public:
    std::int64_t nowUs() override { return now_; }
    void advanceUs(std::int64_t microseconds) { now_ += microseconds; }

private:
    std::int64_t now_ = 1'000'000;
};

// A screen with a given refresh rate, or one whose rate is not known.
class FakeScreenRefresh : public ScreenRefresh {
public:
    explicit FakeScreenRefresh(std::optional<double> rateHz = 60) : rate_(rateHz) {}
    std::optional<double> refreshRateHz() override { return rate_; }
    void set(std::optional<double> rateHz) { rate_ = rateHz; }

private:
    std::optional<double> rate_;
};

}  // namespace tavro::testing
