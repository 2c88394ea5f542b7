#pragma once

// The rules every window timer keeps, whatever the toolkit under it, checked on a real event
// loop pumped the way the show pumps it: now and then, after work of varying length, so that
// ticks are handled late by varying amounts. Only lower bounds are checked, so a loaded machine
// cannot fail them.
//
// A timer kind gives: TimerType (constructed from its period, with onTick), Stamp, Now(),
// MsBetween(from, to), PumpOnce() (one pass of the thread's events) and Prepare() (whatever the
// event loop needs first).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace tavro::testing {

template <typename Kind>
void PumpLikeTheShow(std::chrono::milliseconds total) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + total;
    for (int pass = 0; Clock::now() < end; ++pass) {
        std::this_thread::sleep_for(std::chrono::milliseconds((pass * 7) % 15));
        Kind::PumpOnce();
    }
}

template <typename Kind>
class FormTimerRules : public ::testing::Test {
protected:
    void SetUp() override { Kind::Prepare(); }
};

TYPED_TEST_SUITE_P(FormTimerRules);

TYPED_TEST_P(FormTimerRules, EveryTickComesAWholePeriodAfterThePreviousWasHandled) {
    using Kind = TypeParam;
    std::vector<typename Kind::Stamp> handledAt;
    typename Kind::TimerType timer(40);
    timer.onTick([&] { handledAt.push_back(Kind::Now()); });
    timer.setEnabled(true);
    const auto started = Kind::Now();
    PumpLikeTheShow<Kind>(std::chrono::milliseconds(1500));
    timer.setEnabled(false);

    ASSERT_GE(handledAt.size(), 10u) << "the timer hardly ticked";
    EXPECT_GE(Kind::MsBetween(started, handledAt.front()), 40.0);
    for (std::size_t i = 1; i < handledAt.size(); ++i) {
        EXPECT_GE(Kind::MsBetween(handledAt[i - 1], handledAt[i]), 40.0) << "tick " << i;
    }
}

TYPED_TEST_P(FormTimerRules, LikeAFormTimer) {
    using Kind = TypeParam;
    using std::chrono::milliseconds;
    int ticks = 0;
    typename Kind::TimerType timer(30);
    timer.onTick([&] { ++ticks; });

    PumpLikeTheShow<Kind>(milliseconds(120));
    EXPECT_EQ(ticks, 0) << "a timer ticks only once enabled";

    timer.setIntervalMs(0);
    timer.setEnabled(true);
    PumpLikeTheShow<Kind>(milliseconds(120));
    EXPECT_EQ(ticks, 0) << "an interval of 0 never ticks";
    EXPECT_TRUE(timer.enabled());

    timer.setIntervalMs(30);
    PumpLikeTheShow<Kind>(milliseconds(200));
    EXPECT_GE(ticks, 2) << "a period set on an enabled timer starts it";

    timer.setEnabled(false);
    const int ticksWhenStopped = ticks;
    PumpLikeTheShow<Kind>(milliseconds(120));
    EXPECT_EQ(ticks, ticksWhenStopped) << "a disabled timer never ticks";
    EXPECT_FALSE(timer.enabled());
    EXPECT_EQ(timer.intervalMs(), 30);
}

TYPED_TEST_P(FormTimerRules, EnablingAnEnabledTimerKeepsItsCount) {
    using Kind = TypeParam;
    using Clock = std::chrono::steady_clock;
    int ticks = 0;
    typename Kind::TimerType timer(100);
    timer.onTick([&] { ++ticks; });
    timer.setEnabled(true);
    // Enabled again and again, more often than its period: a restart would never let it tick.
    const auto end = Clock::now() + std::chrono::milliseconds(600);
    while (Clock::now() < end) {
        timer.setEnabled(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Kind::PumpOnce();
    }
    EXPECT_GE(ticks, 2);
}

TYPED_TEST_P(FormTimerRules, ATickMayChangeItsOwnTimer) {
    using Kind = TypeParam;
    std::vector<typename Kind::Stamp> handledAt;
    typename Kind::TimerType timer(20);
    timer.onTick([&] {
        handledAt.push_back(Kind::Now());
        if (handledAt.size() == 2) timer.setIntervalMs(60);
        if (handledAt.size() == 4) timer.setEnabled(false);
    });
    timer.setEnabled(true);
    PumpLikeTheShow<Kind>(std::chrono::milliseconds(600));

    ASSERT_EQ(handledAt.size(), 4u) << "the tick that switched its timer off was the last";
    EXPECT_GE(Kind::MsBetween(handledAt[1], handledAt[2]), 60.0);
    EXPECT_GE(Kind::MsBetween(handledAt[2], handledAt[3]), 60.0);
}

REGISTER_TYPED_TEST_SUITE_P(FormTimerRules, EveryTickComesAWholePeriodAfterThePreviousWasHandled,
                            LikeAFormTimer, EnablingAnEnabledTimerKeepsItsCount,
                            ATickMayChangeItsOwnTimer);

}  // namespace tavro::testing
