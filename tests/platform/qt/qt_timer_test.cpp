// The window timer on a real Qt event loop, pumped the way the show pumps it: now and then,
// after work of varying length, so that ticks are handled late by varying amounts.
#include "platform/qt/qt_timer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace tavro {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

QCoreApplication& Application() {
    static int argc = 1;
    static char name[] = "qt_timer_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// Pumps events for `total`, each pump after a pause that cycles through 0 to 14 ms.
void PumpLikeTheShow(milliseconds total) {
    const auto end = Clock::now() + total;
    for (int pass = 0; Clock::now() < end; ++pass) {
        std::this_thread::sleep_for(milliseconds((pass * 7) % 15));
        QCoreApplication::processEvents();
    }
}

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

TEST(QtTimer, EveryTickComesAWholePeriodAfterThePreviousWasHandled) {
    Application();
    std::vector<Clock::time_point> handledAt;
    QtTimer timer(40, [&] { handledAt.push_back(Clock::now()); });
    timer.setEnabled(true);
    const auto started = Clock::now();
    PumpLikeTheShow(milliseconds(1500));
    timer.setEnabled(false);

    ASSERT_GE(handledAt.size(), 10u) << "the timer hardly ticked";
    EXPECT_GE(MsBetween(started, handledAt.front()), 40.0);
    for (std::size_t i = 1; i < handledAt.size(); ++i) {
        EXPECT_GE(MsBetween(handledAt[i - 1], handledAt[i]), 40.0) << "tick " << i;
    }
}

TEST(QtTimer, LikeAFormTimer) {
    Application();
    int ticks = 0;
    QtTimer timer(30, [&] { ++ticks; });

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
    EXPECT_EQ(timer.intervalMs(), 30);
}

TEST(QtTimer, EnablingAnEnabledTimerKeepsItsCount) {
    Application();
    int ticks = 0;
    QtTimer timer(100, [&] { ++ticks; });
    timer.setEnabled(true);
    // Enabled again and again, more often than its period: a restart would never let it tick.
    const auto end = Clock::now() + milliseconds(600);
    while (Clock::now() < end) {
        timer.setEnabled(true);
        std::this_thread::sleep_for(milliseconds(10));
        QCoreApplication::processEvents();
    }
    EXPECT_GE(ticks, 2);
}

TEST(QtTimer, ATickMayChangeItsOwnTimer) {
    Application();
    std::vector<Clock::time_point> handledAt;
    QtTimer timer(20);
    timer.onTick([&] {
        handledAt.push_back(Clock::now());
        if (handledAt.size() == 2) timer.setIntervalMs(60);
        if (handledAt.size() == 4) timer.setEnabled(false);
    });
    timer.setEnabled(true);
    PumpLikeTheShow(milliseconds(600));

    ASSERT_EQ(handledAt.size(), 4u) << "the tick that switched its timer off was the last";
    EXPECT_GE(MsBetween(handledAt[1], handledAt[2]), 60.0);
    EXPECT_GE(MsBetween(handledAt[2], handledAt[3]), 60.0);
}

}  // namespace
}  // namespace tavro
