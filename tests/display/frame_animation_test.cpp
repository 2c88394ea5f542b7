/*
 * Runs AnimateFrame against fakes and checks how one frame turns the angles and moves the control
 * along Z between the effect's zoom bounds. FrameRig performs a full set-up first, then clears the
 * log and presets the position, so the trace holds only what the frames did. Two tests build the
 * engine by hand around their own control, one that answers with the wrong kind of value and one
 * that does not allocate. For the latter, the global operator new is replaced for the whole test
 * program and counts only while a flag is on.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "engine_rig.h"

// Counts heap allocations while a test has switched counting on, to hold the frame path to
// its promise of none.
namespace {
// Atomic, because the replaced operator new serves every thread of the program.
std::atomic<bool> countAllocations{false};
std::atomic<long> allocations{0};
}  // namespace

// A request for zero bytes is raised to one, since malloc(0) may return null and that would be
// taken for exhausted memory. The counter is a plain atomic because counting must not allocate,
// which would call this function again.
void* operator new(std::size_t size) {
    if (countAllocations) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// Out of line: inlined into its callers (as without -fPIC, on Windows), GCC would pair this free
// with the builtin operator new it assumes there and warn of a mismatch.
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
// The compiler may call this sized form instead of the plain one, so it has to release malloc's
// memory in the same way.
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tavro::testing {
namespace {

using ::testing::ElementsAreArray;

// Set up with one effect and a chosen start position, the log cleared.
struct FrameRig : EngineRig {
    // The preset comes after set-up and is not part of the trace, so a test sees a known start
    // position and an empty log.
    explicit FrameRig(std::int16_t effect, double startZ = -5.0) {
        stored.effect = effect;
        setUpAndClearLog();
        control.preset(property::PositionZ, startZ);
    }
    double z() const { return control.number(property::PositionZ); }
};

TEST(FrameAnimation, EachEffectSwingsJustPastItsZoomBounds) {
    struct Case {
        std::int16_t effect;
        double min, max;
    };
    // The bounds repeat the effect table, so a change to an effect's range has to be made here
    // too.
    const Case cases[] = {{0, -8, -4}, {1, -8, -4}, {2, -8, -4}, {3, -8, -4}, {4, -8, -4},
                          {5, -8, -4}, {6, -8, -4}, {7, -10, -1}, {8, -20, 1}};
    // Repeated additions of 0.3 gather rounding errors, which this margin absorbs.
    constexpr double kSlack = 1e-9;
    for (const Case& c : cases) {
        FrameRig rig(c.effect);
        double lowest = rig.z(), highest = rig.z();
        // Enough for several full swings: the widest range, -20 to 1, takes about 70 steps of 0.3
        // each way.
        for (int frame = 0; frame < 600; ++frame) {
            rig.engine.AnimateFrame();
            rig.control.clearLog();
            lowest = std::min(lowest, rig.z());
            highest = std::max(highest, rig.z());
        }
        ASSERT_FALSE(rig.state.setupFailed);
        // The step turns only once a position lies beyond the bound, so the bound must be passed,
        // but by no more than one step of 0.3.
        EXPECT_LT(lowest, c.min) << "effect " << c.effect;
        EXPECT_GE(lowest, c.min - 0.3 - kSlack) << "effect " << c.effect;
        EXPECT_GT(highest, c.max) << "effect " << c.effect;
        EXPECT_LE(highest, c.max + 0.3 + kSlack) << "effect " << c.effect;
    }
}

TEST(FrameAnimation, OnlyTheEffectsAxesAreTouchedInOrder) {
    struct Case {
        std::int16_t effect;
        std::vector<std::string> angles;
    };
    const Case cases[] = {
        {0, {"AngleX"}},           {1, {"AngleY"}},           {2, {"AngleZ"}},
        {3, {"AngleX", "AngleY"}}, {4, {"AngleX", "AngleZ"}}, {5, {"AngleY", "AngleZ"}},
        {6, {"AngleX", "AngleY", "AngleZ"}}, {7, {"AngleX", "AngleY", "AngleZ"}},
        {8, {"AngleX", "AngleY", "AngleZ"}},
    };
    for (const Case& c : cases) {
        FrameRig rig(c.effect);
        std::vector<std::string> expected;
        for (const auto& angle : c.angles) {
            // Each active angle is read and written back before the next is touched.
            expected.push_back("r:" + angle);
            expected.push_back("w:" + angle);
        }
        // The position follows the angles, with three reads and one write in each frame.
        for (const char* step : {"r:PositionZ", "r:PositionZ", "r:PositionZ", "w:PositionZ"}) expected.push_back(step);
        rig.engine.AnimateFrame();
        EXPECT_THAT(rig.control.trace(), ElementsAreArray(expected)) << "effect " << c.effect;
        // Three axes at two accesses each plus four for the position make ten at most.
        EXPECT_LE(rig.control.accesses().size(), 10u);
    }
}

// Angles are not brought back below 360: 100 frames of 5.1 add 510, so Z goes from 358 to 868.
// Effect 4 leaves Y at its old value.
TEST(FrameAnimation, ActiveAnglesGrowByTheStepWithoutWrapping) {
    FrameRig rig(4);  // X and Z
    rig.control.preset(property::AngleZ, 358.0);
    for (int frame = 0; frame < 100; ++frame) {
        rig.engine.AnimateFrame();
        rig.control.clearLog();
    }
    EXPECT_NEAR(rig.control.number(property::AngleX), 510.0, 1e-9);
    EXPECT_NEAR(rig.control.number(property::AngleZ), 868.0, 1e-9);
    EXPECT_EQ(rig.control.number(property::AngleY), 0.0);
}

TEST(FrameAnimation, TurnsAtTheFirstPositionBeyondABound) {
    FrameRig rig(0, -5.0);
    std::vector<double> z;
    for (int frame = 0; frame < 40; ++frame) {
        rig.engine.AnimateFrame();
        z.push_back(rig.z());
    }
    // -5.3, -5.6, ... down to the first value below -8, then up until the first above -4.
    EXPECT_NEAR(z[0], -5.3, 1e-9);
    EXPECT_NEAR(z[1], -5.6, 1e-9);
    double previous = -5.0;
    double step = -0.3;
    // Ten steps from -5 land nominally on -8 itself, so rounding decides whether the turn comes a
    // frame earlier or later. Deriving each expected step from the previous position keeps the
    // check independent of that.
    for (double position : z) {
        if (previous < -8) step = 0.3;
        if (previous > -4) step = -0.3;
        EXPECT_NEAR(position - previous, step, 1e-9);
        previous = position;
    }
    EXPECT_LT(*std::min_element(z.begin(), z.end()), -8);
    EXPECT_GT(*std::max_element(z.begin(), z.end()), -4);
}

// The comparison with a bound is strict: at exactly -8 the step stays -0.3 and gives -8.3, and the
// turn comes a frame later.
TEST(FrameAnimation, PositionOnABoundKeepsItsStep) {
    FrameRig down(0, -8.0);
    down.engine.AnimateFrame();
    EXPECT_DOUBLE_EQ(down.z(), -8.3);

    FrameRig up(0, -4.0);
    // Set-up leaves the step negative, so the upward case has to set it by hand.
    up.state.zoomStep = 0.3;
    up.engine.AnimateFrame();
    EXPECT_DOUBLE_EQ(up.z(), -3.7);
}

// A position outside the range is not moved to the bound; only the step's sign is chosen. From 5
// it goes down to 4.7, and from -30 the step becomes +0.3 and gives -29.7.
TEST(FrameAnimation, StartOutsideTheRangeMovesTowardsIt) {
    FrameRig above(0, 5.0);
    above.engine.AnimateFrame();
    EXPECT_DOUBLE_EQ(above.z(), 4.7);

    FrameRig below(0, -30.0);
    below.engine.AnimateFrame();
    EXPECT_DOUBLE_EQ(below.z(), -29.7);
    EXPECT_DOUBLE_EQ(below.state.zoomStep, 0.3);
}

TEST(FrameAnimation, AControlFailureEndsTheFrameAndSetsSetupFailed) {
    for (std::size_t failing = 1; failing <= 10; ++failing) {
        // Effect 7 uses all three axes, so a frame has ten accesses and each position of the loop
        // is reached.
        FrameRig rig(7);
        rig.control.failAtAccess(failing);
        rig.engine.AnimateFrame();
        EXPECT_TRUE(rig.state.setupFailed) << "access " << failing;
        EXPECT_EQ(rig.control.accesses().size(), failing) << "access " << failing;
    }
    FrameRig rig(7);
    // Only the write fails, so the frame computes its new position but the control keeps the old
    // one.
    rig.control.failProperty(property::PositionZ, RecordingTextControl::Which::Write);
    rig.engine.AnimateFrame();
    EXPECT_TRUE(rig.state.setupFailed);
    EXPECT_DOUBLE_EQ(rig.z(), -5.0);
}

TEST(FrameAnimation, AReadOfTheWrongKindIsAFailure) {
    // A control that answers a position with text is broken; the frame must not go on.
    struct TextAnsweringControl : TextControl {
        // Reports success, so the engine can notice the fault only from the kind of value it
        // receives.
        bool read(std::string_view, PropertyValue& value) override {
            value = std::string("nonsense");
            return true;
        }
        bool write(std::string_view, const PropertyValue&) override { return true; }
    } control;
    SaverSettings settings;
    DisplayState state;
    FakeTimer t1, t2, t3;
    FakeResolutionChanger resolution;
    FakeScreenMetrics screen(resolution);
    FakeClock clock;
    FakeTimeOfDay timeOfDay;
    ScriptedRandom random;
    // The parts are given by position, so their order must match DisplayEngineParts.
    DisplayEngine engine({settings, state, control, t1, t2, t3, resolution, screen, clock, timeOfDay, random});
    state.rotateY = true;
    engine.AnimateFrame();
    EXPECT_TRUE(state.setupFailed);
}

// Holds the four numeric properties a frame touches in fixed slots: no allocation of its own.
class SlotTextControl : public TextControl {
public:
    bool read(std::string_view name, PropertyValue& value) override {
        double* slot = find(name);
        if (!slot) return false;
        value = *slot;
        return true;
    }
    bool write(std::string_view name, const PropertyValue& value) override {
        double* slot = find(name);
        // Accepts doubles alone; another kind, or an unknown name, is refused and would show as
        // setupFailed.
        const double* number = std::get_if<double>(&value);
        if (!slot || !number) return false;
        *slot = *number;
        return true;
    }
    double z = -5.0;

private:
    double* find(std::string_view name) {
        if (name == property::AngleX) return &x_;
        if (name == property::AngleY) return &y_;
        if (name == property::AngleZ) return &zAngle_;
        if (name == property::PositionZ) return &z;
        return nullptr;
    }
    double x_ = 0, y_ = 0, zAngle_ = 0;
};

TEST(FrameAnimation, AFrameAllocatesNothing) {
    SlotTextControl control;
    SaverSettings settings;
    DisplayState state;
    FakeTimer t1, t2, t3;
    FakeResolutionChanger resolution;
    FakeScreenMetrics screen(resolution);
    FakeClock clock;
    FakeTimeOfDay timeOfDay;
    ScriptedRandom random;
    DisplayEngine engine({settings, state, control, t1, t2, t3, resolution, screen, clock, timeOfDay, random});
    // No set-up runs here, so the motion values that it would fill in are assigned directly.
    state.rotateX = state.rotateY = state.rotateZ = true;
    state.rotationStep = 5.1;
    state.zoomMin = -20;
    state.zoomMax = 1;
    state.zoomOutStep = state.zoomStep = -0.3;

    allocations = 0;
    countAllocations = true;
    for (int frame = 0; frame < 1000; ++frame) engine.AnimateFrame();
    // Switched off before the expectations, whose own allocations must not be counted.
    countAllocations = false;

    EXPECT_EQ(allocations.load(), 0);
    EXPECT_FALSE(state.setupFailed);
    // Proves that the frames did their work and did not pass the count by doing nothing.
    EXPECT_NE(control.z, -5.0);
}

}  // namespace
}  // namespace tavro::testing
