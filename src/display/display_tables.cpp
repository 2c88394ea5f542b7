/*
 * Maps the settings' small codes to pauses, motion, text size, resolution and timer periods. The
 * three array lookups check the index first and swap a bad code for its default, so the defaults
 * themselves must lie inside their tables.
 */
#include "display/display_tables.h"

#include <algorithm>
#include <array>

namespace tavro {

namespace {

// Milliseconds, indexed by speed - 1.
constexpr std::array<std::int16_t, 9> kDelayBySpeed{1000, 700, 400, 200, 150, 100, 50, 25, 1};

constexpr double kLowZoomMin = -8, kLowZoomMax = -4;
constexpr std::array<EffectMotion, 9> kMotionByEffect{{
    {true, false, false, kLowZoomMin, kLowZoomMax},
    {false, true, false, kLowZoomMin, kLowZoomMax},
    {false, false, true, kLowZoomMin, kLowZoomMax},
    {true, true, false, kLowZoomMin, kLowZoomMax},
    {true, false, true, kLowZoomMin, kLowZoomMax},
    {false, true, true, kLowZoomMin, kLowZoomMax},
    {true, true, true, kLowZoomMin, kLowZoomMax},
    {true, true, true, -10, -1},
    {true, true, true, -20, +1},
}};

constexpr std::array<float, 5> kFractionByViewport{0.5f, 0.6f, 0.7f, 0.8f, 0.9f};

// The size is cast to int so that a negative index compares as negative and is rejected.
template <typename Table>
bool InTable(const Table& table, int index) {
    return index >= 0 && index < static_cast<int>(table.size());
}

}  // namespace

std::int16_t BaseDelayForSpeed(std::int16_t speed) {
    // Speed 0 gives index -1, so it becomes 9 and yields 1 ms.
    if (!InTable(kDelayBySpeed, speed - 1)) speed = kDefaultSpeed;
    return kDelayBySpeed[speed - 1];
}

EffectMotion MotionForEffect(std::int16_t effect) {
    if (!InTable(kMotionByEffect, effect)) effect = kDefaultEffect;
    return kMotionByEffect[effect];
}

float SizeFractionForViewport(std::int16_t viewport) {
    if (!InTable(kFractionByViewport, viewport)) viewport = kDefaultViewport;
    return kFractionByViewport[viewport];
}

std::optional<ScreenSize> TargetResolution(std::int16_t autoRes) {
    switch (autoRes) {
    case 1: return ScreenSize{800, 600};
    case 2: return ScreenSize{640, 480};
    default: return std::nullopt;
    }
}

int TimerPeriodMs(std::int32_t intervalSeconds) {
    // Floor division, so that a negative interval cannot round towards a longer period.
    std::int64_t tenths = intervalSeconds / 10;
    // Division truncates towards zero: -5 / 10 is 0, lowered here to -1, and the clamp then lifts
    // the result to one second.
    if (intervalSeconds < 0 && intervalSeconds % 10 != 0) --tenths;
    // 45 seconds give 4 + 1 = 5, so 5000 ms; 600 give 61, cut to 60.
    const std::int64_t seconds = std::clamp<std::int64_t>(tenths + 1, 1, 60);
    return static_cast<int>(seconds * 1000);
}

}  // namespace tavro
