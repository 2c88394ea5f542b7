/*
 * Counts frames over periods of at least a second and reports only when the formatted rate differs
 * from the last one.
 */
#include "display/frame_rate_meter.h"

#include <cmath>

namespace tavro {

bool FrameRateMeter::frameShown(std::uint32_t nowMs) {
    if (!periodStartMs_) {
        // The first frame opens the period uncounted; 60 more within 1003 ms give 59.8.
        periodStartMs_ = nowMs;
        frames_ = 0;
        return false;
    }
    ++frames_;
    const std::uint32_t elapsedMs = nowMs - *periodStartMs_;  // unsigned: right across a wrap
    if (elapsedMs < kPeriodMs) return false;
    const std::string text = FrameRateText(frames_ * 1000.0 / elapsedMs);
    periodStartMs_ = nowMs;
    frames_ = 0;
    if (text == text_) return false;
    text_ = text;
    return true;
}

std::string FrameRateText(double framesPerSecond) {
    // Rounding before splitting carries properly: 59.96 becomes 600 tenths, "60.0".
    const long tenths = std::lround(framesPerSecond * 10.0);
    return "FPS: " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

}  // namespace tavro
