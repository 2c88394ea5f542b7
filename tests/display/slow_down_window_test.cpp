/*
 * Checks when the show slows to 1000 ms a frame, first as a plain question of window number and
 * time of day, then through the engine's tick, which sets the frame delay from the answer. The
 * tests set the time of day by hand, separately from the running time that runFor lets pass.
 */
#include <gtest/gtest.h>

#include "display/slow_down_window.h"
#include "engine_rig.h"

namespace tavro::testing {
namespace {

TEST(SlowDownWindow, EachWindowAtItsEdges) {
    struct Case {
        std::int16_t window;
        int h, m, s;
        bool inside;
    };
    // Both ends are exclusive: window 1 begins at 0:00:01 and is over at 6:00:00. Window 5 crosses
    // midnight, so it holds from 23:00:01 through 0:00:00 to 6:59:59. Numbers 0, 8 and -1 name no
    // window.
    const Case cases[] = {
        {1, 0, 0, 0, false},   {1, 0, 0, 1, true},    {1, 5, 59, 59, true},  {1, 6, 0, 0, false},
        {2, 6, 0, 0, false},   {2, 6, 0, 1, true},    {2, 11, 59, 59, true}, {2, 12, 0, 0, false},
        {3, 12, 0, 0, false},  {3, 12, 0, 1, true},   {3, 17, 59, 59, true}, {3, 18, 0, 0, false},
        {4, 18, 0, 0, false},  {4, 18, 0, 1, true},   {4, 23, 59, 59, true}, {4, 0, 0, 0, false},
        {4, 3, 0, 0, false},   {5, 23, 0, 0, false},  {5, 23, 0, 1, true},   {5, 23, 30, 0, true},
        {5, 0, 0, 0, true},    {5, 6, 59, 0, true},   {5, 6, 59, 59, true},  {5, 7, 0, 0, false},
        {5, 7, 1, 0, false},   {5, 12, 0, 0, false},  {6, 7, 0, 0, false},   {6, 7, 0, 1, true},
        {6, 14, 59, 59, true}, {6, 15, 0, 0, false},  {7, 15, 0, 0, false},  {7, 15, 0, 1, true},
        {7, 22, 59, 59, true}, {7, 23, 0, 0, false},  {0, 3, 0, 0, false},   {8, 3, 0, 0, false},
        {-1, 3, 0, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InsideSlowDownWindow(c.window, LocalTime{c.h, c.m, c.s}), c.inside)
            << "window " << c.window << " at " << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST(SlowDownWindow, TickSetsTheDelayFromTheClock) {
    EngineRig rig;
    rig.stored.speed = 7;  // 50 ms
    rig.stored.reduceWindow = 5;
    rig.setUp();
    ASSERT_TRUE(rig.trmReduce.enabled());
    struct Step {
        int h, m;
        std::int16_t delay;
    };
    // The order matters: 7:01 comes after slowed steps to show the delay returning to 50 ms, and
    // 0:00 shows it rising again.
    for (const Step step : {Step{23, 30, 1000}, Step{6, 59, 1000}, Step{7, 1, 50}, Step{0, 0, 1000}}) {
        rig.timeOfDay.set(step.h, step.m);
        rig.engine.SlowDownTimerTick();
        EXPECT_EQ(rig.state.frameDelayMs, step.delay) << step.h << ":" << step.m;
    }
}

TEST(SlowDownWindow, UnknownWindowLeavesTheDelayAlone) {
    for (std::int16_t window : {0, 8, -3}) {
        EngineRig rig;
        rig.stored.speed = 4;
        rig.stored.reduceWindow = window;
        rig.setUp();
        // 3:00 lies in windows 1 and 5, so mistaking an unknown number for either would give 1000,
        // not 200.
        rig.timeOfDay.set(3, 0);
        rig.engine.SlowDownTimerTick();
        EXPECT_EQ(rig.state.frameDelayMs, 200) << window;
    }
}

TEST(SlowDownWindow, RunStartedInsideTheWindowSlowsAfterTheFirstMinute) {
    EngineRig rig;
    rig.stored.speed = 7;
    rig.stored.reduceWindow = 1;
    rig.timeOfDay.set(3, 0);
    rig.random = ScriptedRandom(UniformDraws(100));
    rig.setUp();
    // The check comes every 60000 ms: 59900 stops just short of the first one and 200 more passes
    // it.
    rig.runFor(59900);
    EXPECT_EQ(rig.state.frameDelayMs, 50);
    rig.runFor(200);
    EXPECT_EQ(rig.state.frameDelayMs, 1000);
}

TEST(SlowDownWindow, RunStartedJustBeforeSixFindsItselfOutsideAtTheFirstCheck) {
    EngineRig rig;
    rig.stored.speed = 6;
    rig.stored.reduceWindow = 1;
    rig.timeOfDay.set(5, 59, 30);
    rig.random = ScriptedRandom(UniformDraws(100));
    rig.setUp();
    rig.runFor(59900);
    // One minute after 5:59:30 is 6:00:30, which the first check finds outside window 1.
    rig.timeOfDay.set(6, 0, 30);
    rig.runFor(200);
    EXPECT_EQ(rig.state.frameDelayMs, 100);
}

TEST(SlowDownWindow, SlowestSpeedLooksTheSameInsideAndOut) {
    EngineRig rig;
    rig.stored.speed = 1;
    rig.stored.reduceWindow = 3;
    rig.setUp();
    // 13:00 is inside window 3 and 20:00 outside, but speed 1 already has the slowed delay of 1000
    // ms.
    for (int hour : {13, 20}) {
        rig.timeOfDay.set(hour, 0);
        rig.engine.SlowDownTimerTick();
        EXPECT_EQ(rig.state.frameDelayMs, 1000);
    }
}

}  // namespace
}  // namespace tavro::testing
