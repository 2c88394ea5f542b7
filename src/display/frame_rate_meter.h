#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavro {

// The frame rate a host's "Show frame rate" asks for: frames counted over about a second at a
// time, given as the text drawn in a corner of the show ("FPS: 59.8").
class FrameRateMeter {
public:
    static constexpr std::uint32_t kPeriodMs = 1000;

    // Counts a frame shown at nowMs (a millisecond count that may wrap). Gives true when the
    // text changed: once a period has passed since the last count began.
    bool frameShown(std::uint32_t nowMs);
    // Empty until the first period is over.
    const std::string& text() const { return text_; }

private:
    std::optional<std::uint32_t> periodStartMs_;
    std::uint32_t frames_ = 0;
    std::string text_;
};

// "FPS: " and the rate with one decimal, rounded.
std::string FrameRateText(double framesPerSecond);

}  // namespace tavro
