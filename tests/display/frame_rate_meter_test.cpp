#include "display/frame_rate_meter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace tavro {
namespace {

// Frames shown every `gapMs` from `startMs`; gives the meter's text after `count` of them.
std::string AfterFrames(FrameRateMeter& meter, std::uint32_t startMs, std::uint32_t gapMs, int count) {
    for (int i = 0; i < count; ++i) meter.frameShown(startMs + static_cast<std::uint32_t>(i) * gapMs);
    return meter.text();
}

TEST(FrameRateMeter, CountsTheFramesOfEachSecondAndSaysNothingBeforeTheFirstIsOver) {
    FrameRateMeter meter;
    EXPECT_EQ(AfterFrames(meter, 5000, 20, 50), "") << "49 gaps of 20 ms: 980 ms so far";
    EXPECT_TRUE(meter.frameShown(5000 + 50 * 20));
    EXPECT_EQ(meter.text(), "FPS: 50.0");
    // The next second at another pace; the text changes only when that second is over.
    for (std::uint32_t t = 6000 + 40; t < 7000; t += 40) EXPECT_FALSE(meter.frameShown(t));
    EXPECT_EQ(meter.text(), "FPS: 50.0");
    EXPECT_TRUE(meter.frameShown(7000));
    EXPECT_EQ(meter.text(), "FPS: 25.0");
    // The same rate again changes nothing.
    for (std::uint32_t t = 7000 + 40; t < 8000; t += 40) meter.frameShown(t);
    EXPECT_FALSE(meter.frameShown(8000));
}

TEST(FrameRateMeter, ASecondAcrossTheClocksWrapCountsAsOne) {
    FrameRateMeter meter;
    const std::uint32_t start = 0xFFFFFFFFu - 500;  // wraps half way through the second
    AfterFrames(meter, start, 100, 11);
    EXPECT_EQ(meter.text(), "FPS: 10.0");
}

TEST(FrameRateText, OneDecimalRounded) {
    EXPECT_EQ(FrameRateText(59.94), "FPS: 59.9");
    EXPECT_EQ(FrameRateText(59.96), "FPS: 60.0");
    EXPECT_EQ(FrameRateText(0.0), "FPS: 0.0");
    EXPECT_EQ(FrameRateText(1.0), "FPS: 1.0");
}

}  // namespace
}  // namespace tavro
