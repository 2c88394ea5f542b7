// The window timer of the show's own event loop, held to the rules every window timer keeps,
// and the loop's sleep, which handles the ticks that fall due while it waits.
#include "platform/xlib/loop_timer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/xlib/loop_sleeper.h"
#include "support/form_timer_rules.h"

namespace tavro {
namespace {

XEventLoop& Loop() {
    static XEventLoop loop;
    return loop;
}

struct LoopTimerKind {
    struct TimerType : LoopTimer {
        explicit TimerType(int intervalMs) : LoopTimer(Loop(), intervalMs) {}
    };
    using Stamp = std::chrono::steady_clock::time_point;

    static void Prepare() {}
    static void PumpOnce() { Loop().processPending(); }
    static Stamp Now() { return std::chrono::steady_clock::now(); }
    static double MsBetween(Stamp from, Stamp to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    }
};

using namespace tavro::testing;  // the rules' suite and its registration
INSTANTIATE_TYPED_TEST_SUITE_P(LoopTimer, FormTimerRules, LoopTimerKind);

TEST(LoopSleeper, TicksFallingDueDuringTheSleepAreHandledOnTimeAndAStopEndsItAtOnce) {
    using Clock = std::chrono::steady_clock;
    bool stop = false;
    int ticks = 0;
    Clock::time_point stoppedAt;
    LoopTimer timer(Loop(), 50, [&] {
        if (++ticks == 4) {
            stop = true;
            stoppedAt = Clock::now();
        }
    });
    timer.setEnabled(true);
    LoopSleeper sleeper(Loop(), [&] { return stop; });
    const auto started = Clock::now();
    sleeper.sleepMs(5000);
    const auto ended = Clock::now();
    EXPECT_EQ(ticks, 4);
    EXPECT_GE(ended - started, std::chrono::milliseconds(200));
    EXPECT_LT(ended - stoppedAt, std::chrono::milliseconds(50)) << "the stop must end the sleep at once";
}

TEST(XEventLoop, APostedTaskRunsOnceAtTheNextPass) {
    int runs = 0;
    Loop().post([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    Loop().processPending();
    Loop().processPending();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace tavro
