// The show loop's pace on a fake clock: frames that cost what the test says, sleeps that take
// exactly as long as asked, and the moment each pass shows its frame (its pump) recorded.
#include "startup/saver_run_loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "support/fake_frame_pacing.h"

namespace tavro {
namespace {

using testing::FakeFrameClock;
using testing::FakeScreenRefresh;

// This display's only effect is on time: each animated frame moves the shared clock on by its
// scripted cost.
struct CostedDisplay : SaverDisplay {
    FakeFrameClock& clock;
    // Receives the frame's number counted from zero, because animateFrame passes the old value of
    // frames before raising it: 10 means the eleventh frame.
    std::function<std::int64_t(int)> frameCostUs = [](int) { return 300; };
    int frames = 0;
    explicit CostedDisplay(FakeFrameClock& c) : clock(c) {}
    void setUpDisplay() override {}
    void animateFrame() override { clock.advanceUs(frameCostUs(frames++)); }
};

struct ClockSleeper : Sleeper {
    FakeFrameClock& clock;
    std::vector<int> sleeps;
    explicit ClockSleeper(FakeFrameClock& c) : clock(c) {}
    void sleepMs(int ms) override {
        sleeps.push_back(ms);
        // Widened to 64 bits before multiplying, so a long sleep cannot overflow an int when
        // turned into microseconds.
        clock.advanceUs(std::int64_t{ms} * 1000);
    }
};

// Records when each pass shows its frame; the pump itself costs 200 microseconds.
struct RecordingPump : EventPump {
    FakeFrameClock& clock;
    // Refers to the same flag RunShowLoop is given, so setting it in processEvents is what ends a
    // run.
    bool& stopRequested;
    int passes;
    std::vector<std::int64_t> shownUs;
    std::function<void(int)> onPass = [](int) {};
    RecordingPump(FakeFrameClock& c, bool& stop, int n) : clock(c), stopRequested(stop), passes(n) {}
    void processEvents() override {
        // Taken before the pump's own cost is added, so the gap between two entries runs from one
        // pump's start to the next.
        shownUs.push_back(clock.nowUs());
        // Counts passes from one, unlike the frame numbers given to frameCostUs, since this pass
        // is already in the list.
        onPass(static_cast<int>(shownUs.size()));
        clock.advanceUs(200);
        if (static_cast<int>(shownUs.size()) >= passes) stopRequested = true;
    }
};

// The display, sleeper and pump keep references to the clock and the flag declared above them.
// Keep that order; a copied PacedRun would still drive the original's clock.
struct PacedRun {
    FakeFrameClock clock;
    FakeScreenRefresh refresh;
    DisplayState state;
    CostedDisplay display{clock};
    ClockSleeper sleeper{clock};
    bool stopRequested = false;
    RecordingPump pump;

    PacedRun(std::optional<double> rateHz, int frameDelayMs, int passes)
        : refresh(rateHz), pump(clock, stopRequested, passes) {
        state.frameDelayMs = frameDelayMs;
    }
    void run() {
        FramePacer pacer(clock, refresh);
        RunShowLoop(display, state, sleeper, pump, pacer, stopRequested);
    }
    // A run of n passes has n - 1 gaps, and gaps[i] lies between passes i + 1 and i + 2, counted
    // from one.
    std::vector<std::int64_t> gapsUs() const {
        std::vector<std::int64_t> gaps;
        for (std::size_t i = 1; i < pump.shownUs.size(); ++i) gaps.push_back(pump.shownUs[i] - pump.shownUs[i - 1]);
        return gaps;
    }
    // Averages over the whole run, so uneven single gaps cancel out. It needs at least two passes,
    // as one alone gives a span of zero.
    double framesPerSecond() const {
        const auto span = pump.shownUs.back() - pump.shownUs.front();
        return 1e6 * static_cast<double>(pump.shownUs.size() - 1) / static_cast<double>(span);
    }
};

TEST(FramePacing, TheShortestDelayGivesOneFramePerRefresh) {
    struct Case {
        std::optional<double> rateHz;
        double framesPerSecond;
    };
    const Case cases[] = {{60, 60}, {59.94, 59.94}, {75, 75}, {144, 144}, {30, 30}, {std::nullopt, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "refresh " << c.rateHz.value_or(-1) << " Hz");
        // The 1 ms delay is shorter than every period here, so the refresh sets the pace. Rounding
        // each 16.667 ms period up to 17 ms would give 58.8 frames a second, outside the 0.12
        // allowed at 60.
        PacedRun run(c.rateHz, 1, 600);
        run.run();
        // On the grid of refresh periods, not a little below it for each sleep's rounding.
        EXPECT_NEAR(run.framesPerSecond(), c.framesPerSecond, c.framesPerSecond * 0.002);
        const double periodUs = 1e6 / c.framesPerSecond;
        for (const auto gap : run.gapsUs()) {
            // Sleeps are whole milliseconds, so a single gap may miss the period by up to one of
            // them.
            ASSERT_GE(static_cast<double>(gap), periodUs - 1000) << "a frame came too soon";
            ASSERT_LE(static_cast<double>(gap), periodUs + 1000);
        }
    }
}

TEST(FramePacing, DelaysLongerThanARefreshKeepTheirPaceWhateverAFrameCosts) {
    for (const int delayMs : {25, 50, 100, 1000}) {
        SCOPED_TRACE(delayMs);
        PacedRun run(60, delayMs, 40);
        // Costs cycle through 0.3, 2.3 and 4.3 ms. Sleeping the full 25 ms on top of them and the
        // pump would average 27.5 ms, or 36 frames a second instead of 40.
        run.display.frameCostUs = [](int frame) { return 300 + (frame % 3) * 2000; };
        run.run();
        EXPECT_NEAR(run.framesPerSecond(), 1000.0 / delayMs, 0.002 * 1000.0 / delayMs);
        for (const auto gap : run.gapsUs()) {
            ASSERT_GE(gap, std::int64_t{delayMs} * 1000 - 1000) << "a frame came too soon";
            ASSERT_LE(gap, std::int64_t{delayMs} * 1000 + 1000);
        }
    }
}

TEST(FramePacing, ADelayBelowTheRefreshPeriodIsLengthenedToIt) {
    // 25 ms at 30 Hz: the screen shows no more than 30 frames a second.
    PacedRun run(30, 25, 300);
    run.run();
    // Honouring the 25 ms would give 40 frames a second; the 30 Hz period of 33.3 ms has to win.
    EXPECT_NEAR(run.framesPerSecond(), 30, 0.1);
}

TEST(FramePacing, ALateFrameIsNotFollowedByOneTooSoon) {
    PacedRun run(60, 1, 40);
    // Frame 10 takes 40 ms, as when the machine is busy for a moment.
    run.display.frameCostUs = [](int frame) { return frame == 10 ? 40'000 : 300; };
    run.run();
    const auto gaps = run.gapsUs();
    for (std::size_t i = 0; i < gaps.size(); ++i) {
        EXPECT_GE(gaps[i], 16'667 - 1000) << "gap " << i;
    }
    // No millisecond of tolerance here, unlike the loop above: lost time must not be made up by
    // shortening this gap.
    EXPECT_GE(gaps[10], 16'667) << "the pass after the late one waits a whole period";
}

TEST(FramePacing, TheSlowDownDelayTakesOverFromTheNextFrame) {
    PacedRun run(60, 1, 6);
    // Changes the delay while the loop is running, so the loop has to read state.frameDelayMs
    // again on each pass. Pass 3 ends gaps[1], which stays short, and begins gaps[2], which
    // already lasts a second.
    run.pump.onPass = [&](int pass) {
        if (pass == 3) run.state.frameDelayMs = 1000;
    };
    run.run();
    const auto gaps = run.gapsUs();
    ASSERT_EQ(gaps.size(), 5u);
    EXPECT_NEAR(static_cast<double>(gaps[1]), 16'667, 1000);
    for (std::size_t i = 2; i < gaps.size(); ++i) EXPECT_NEAR(static_cast<double>(gaps[i]), 1e6, 1000) << i;
}

TEST(FramePacing, RatesNoScreenHasCountAsUnknown) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> rateHz;
        std::int64_t periodUs;
    };
    // The accepted range includes both ends, 10 and 1000 Hz, while 9.9 and 1001 fall back to the
    // 60 Hz period. Periods are rounded to the nearest microsecond. NaN needs its own case because
    // every ordered comparison with it is false.
    const Case cases[] = {{60, 16'667},   {144, 6'944},    {10, 100'000},   {1000, 1'000},
                          {std::nullopt, 16'667}, {0, 16'667}, {-60, 16'667}, {9.9, 16'667},
                          {1001, 16'667}, {nan, 16'667},   {infinity, 16'667}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rateHz.value_or(-1));
        EXPECT_EQ(FramePacer::RefreshPeriodUs(c.rateHz), c.periodUs);
    }
}

}  // namespace
}  // namespace tavro
