#pragma once

#include <cstdint>
#include <optional>

namespace tavro {

// The fixed tables that turn the settings' small codes into the display's parameters. A code
// outside its table (only a hand-edited settings file holds one) gets the setting's default,
// so that a bad value never yields a busy loop or a text of no size.

inline constexpr std::int16_t kDefaultSpeed = 9;
inline constexpr std::int16_t kDefaultEffect = 7;
inline constexpr std::int16_t kDefaultViewport = 1;  // what the saver reads for a missing key

// Pause after each frame for a speed step of 1 (slowest) to 9 (fastest).
std::int16_t BaseDelayForSpeed(std::int16_t speed);

struct EffectMotion {
    bool rotateX;
    bool rotateY;
    bool rotateZ;
    double zoomMin;
    double zoomMax;
};
// Rotating axes and zoom range of the 3D effects 0 to 8.
EffectMotion MotionForEffect(std::int16_t effect);

// Share of the screen's width and height given to the text for the sizes 0 to 4 (50% … 90%).
float SizeFractionForViewport(std::int16_t viewport);

struct ScreenSize {
    std::int32_t width;
    std::int32_t height;
};
// The lower resolution asked for by autoRes 1 (800 x 600) and 2 (640 x 480); none otherwise.
std::optional<ScreenSize> TargetResolution(std::int16_t autoRes);

// The polling period of the message or colour timer for an interval: a tenth of the interval
// plus one second, at most 60 s, and never less than 1 s.
int TimerPeriodMs(std::int32_t intervalSeconds);

// An interval in milliseconds, wide enough for any stored number of seconds.
inline std::int64_t IntervalMs(std::int32_t seconds) { return static_cast<std::int64_t>(seconds) * 1000; }

}  // namespace tavro
