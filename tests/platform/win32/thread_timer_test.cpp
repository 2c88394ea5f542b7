// The thread's message-queue timer under Wine, pumped the way the show pumps it: now and then,
// after work of varying length, so that ticks are handled late by varying amounts. Gaps are
// read on timeGetTime, the clock the message and colour ticks measure their intervals with.
#include "platform/win32/thread_timer.h"

#include <mmsystem.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/win32/win32_event_pump.h"

namespace tavro {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Pumps the thread's messages for `total`, each pass after a pause that cycles through 0 to 14 ms.
void PumpLikeTheShow(milliseconds total) {
    Win32EventPump pump;
    const auto end = Clock::now() + total;
    for (int pass = 0; Clock::now() < end; ++pass) {
        std::this_thread::sleep_for(milliseconds((pass * 7) % 15));
        pump.processEvents();
    }
}

std::int32_t MsBetween(std::uint32_t fromMs, std::uint32_t toMs) {
    return static_cast<std::int32_t>(toMs - fromMs);
}

TEST(ThreadTimer, EveryTickComesAWholePeriodAfterThePreviousWasHandled) {
    std::vector<std::uint32_t> handledAt;
    ThreadTimer timer(40);
    timer.onTick([&] { handledAt.push_back(timeGetTime()); });
    timer.setEnabled(true);
    const std::uint32_t started = timeGetTime();
    PumpLikeTheShow(milliseconds(1500));
    timer.setEnabled(false);

    ASSERT_GE(handledAt.size(), 10u) << "the timer hardly ticked";
    EXPECT_GE(MsBetween(started, handledAt.front()), 40);
    for (std::size_t i = 1; i < handledAt.size(); ++i) {
        EXPECT_GE(MsBetween(handledAt[i - 1], handledAt[i]), 40) << "tick " << i;
    }
}

TEST(ThreadTimer, LikeAFormTimer) {
    int ticks = 0;
    ThreadTimer timer(30);
    timer.onTick([&] { ++ticks; });

    PumpLikeTheShow(milliseconds(120));
    EXPECT_EQ(ticks, 0) << "a timer ticks only once enabled";

    timer.setIntervalMs(0);
    timer.setEnabled(true);
    PumpLikeTheShow(milliseconds(120));
    EXPECT_EQ(ticks, 0) << "an interval of 0 never ticks";
    EXPECT_TRUE(timer.enabled());

    timer.setIntervalMs(30);
    PumpLikeTheShow(milliseconds(200));
    EXPECT_GE(ticks, 2) << "a period set on an enabled timer starts it";

    timer.setEnabled(false);
    const int ticksWhenStopped = ticks;
    PumpLikeTheShow(milliseconds(120));
    EXPECT_EQ(ticks, ticksWhenStopped) << "a disabled timer never ticks";
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timer.intervalMs(), 30);
}

TEST(ThreadTimer, EnablingAnEnabledTimerKeepsItsCount) {
    int ticks = 0;
    ThreadTimer timer(100);
    timer.onTick([&] { ++ticks; });
    timer.setEnabled(true);
    // Enabled again and again, more often than its period: a restart would never let it tick.
    Win32EventPump pump;
    const auto end = Clock::now() + milliseconds(600);
    while (Clock::now() < end) {
        timer.setEnabled(true);
        std::this_thread::sleep_for(milliseconds(10));
        pump.processEvents();
    }
    EXPECT_GE(ticks, 2);
}

TEST(ThreadTimer, ATickMayChangeItsOwnTimer) {
    std::vector<std::uint32_t> handledAt;
    ThreadTimer timer(20);
    timer.onTick([&] {
        handledAt.push_back(timeGetTime());
        if (handledAt.size() == 2) timer.setIntervalMs(60);
        if (handledAt.size() == 4) timer.setEnabled(false);
    });
    timer.setEnabled(true);
    PumpLikeTheShow(milliseconds(600));

    ASSERT_EQ(handledAt.size(), 4u) << "the tick that switched its timer off was the last";
    EXPECT_GE(MsBetween(handledAt[1], handledAt[2]), 60);
    EXPECT_GE(MsBetween(handledAt[2], handledAt[3]), 60);
}

}  // namespace
}  // namespace tavro
