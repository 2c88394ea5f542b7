/*
 * Exercises a control's state through its by-name access: a value goes in with write(), comes back
 * with read(), and both report success as a bool. What the accepted writes leave behind is then
 * checked from the side, through the dirty flag, the text generation and the pixel rectangle. The
 * fixture tests share one fixed scale, while the placement tests build their own states, since the
 * scale is given at construction.
 */
#include "text3d/text_control_state.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tavro {
namespace {

namespace p = property;

// One write attempt and its expected outcome. A rejected row leaves readBack empty because it is
// never compared; the value from before the write is expected instead.
struct Access {
    std::string_view name;
    PropertyValue written;
    bool accepted;
    PropertyValue readBack;   // what a read gives after an accepted write
};

class TextControlStateTest : public ::testing::Test {
protected:
    // 15 twips per pixel is 96 dpi (1440 / 96). GoogleTest builds a new fixture for each test, so
    // writes carry over within a test but not into the next one.
    TextControlState state{15.0, 15.0};
};

TEST_F(TextControlStateTest, KindsOfValueEachPropertyTakes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows run in order on one state, so a rejected row must preserve what the rows above
    // left: the string "-4" has to leave PositionZ at -8.0, from the integer row before it.
    const std::vector<Access> cases = {
        {p::PositionZ, -4.5, true, -4.5},
        {p::PositionZ, std::int32_t{-8}, true, -8.0},
        {p::PositionZ, std::string("-4"), false, {}},
        {p::PositionZ, true, false, {}},
        {p::PositionZ, nan, false, {}},
        {p::AngleX, 372.3, true, 372.3},          // never reduced modulo 360
        {p::AngleY, std::int32_t{90}, true, 90.0},
        {p::AngleZ, -1.0e6, true, -1.0e6},
        {p::AngleZ, std::string("0"), false, {}},
        {p::TextColor, std::int32_t{0xFF0000}, true, std::int32_t{0xFF0000}},
        {p::TextColor, 255.0, false, {}},
        {p::BackgroundColor, std::int32_t{0}, true, std::int32_t{0}},
        {p::BackgroundColor, false, false, {}},
        {p::Text, std::string("The Spirit\rProduces\rFruit"), true, std::string("The Spirit\rProduces\rFruit")},
        {p::Text, std::int32_t{8}, false, {}},
        {p::AutoMotion, false, true, false},
        {p::AutoMotion, std::int32_t{0}, false, {}},
        {p::Visible, true, true, true},
        {p::Visible, 1.0, false, {}},
        {p::Width, std::int32_t{15360}, true, std::int32_t{15360}},
        {p::Width, 1548.0, true, std::int32_t{1548}},
        {p::Width, 1548.5, false, {}},            // a twips value is never silently cut
        {p::Width, std::int32_t{-1}, false, {}},
        {p::Height, 1e12, false, {}},
        {p::Left, std::int32_t{-300}, true, std::int32_t{-300}},
        {p::Top, std::string("156"), false, {}},
        {p::ZOrder, std::int32_t{1}, true, std::int32_t{1}},
        {p::ZOrder, 0.0, true, std::int32_t{0}},
        {p::ZOrder, std::int32_t{2}, false, {}},
    };
    for (const Access& access : cases) {
        SCOPED_TRACE(std::string(access.name));
        PropertyValue before;
        // Read before the write, so that a rejected value can be shown to have changed nothing.
        ASSERT_TRUE(state.read(access.name, before));
        EXPECT_EQ(state.write(access.name, access.written), access.accepted);
        PropertyValue after;
        ASSERT_TRUE(state.read(access.name, after));
        // The comparison covers the kind of value as well as its amount: a Width written as 1548.0
        // must read back as the integer 1548, not as a double.
        EXPECT_EQ(after, access.accepted ? access.readBack : before);
    }
}

TEST_F(TextControlStateTest, UnknownNamesFailBothWays) {
    // A double that numeric properties accept, so the refusals below come from the name and not
    // from the kind of value.
    PropertyValue value = 1.0;
    for (std::string_view name : {"", "positionz", "Angle", "Font", "TextColour"}) {
        EXPECT_FALSE(state.read(name, value)) << name;
        EXPECT_FALSE(state.write(name, value)) << name;
    }
    // A failed read must leave the caller's variable untouched.
    EXPECT_EQ(value, PropertyValue(1.0));
    EXPECT_FALSE(state.dirty());
}

TEST_F(TextControlStateTest, ReadGivesLastWrittenValueAfterManyWrites) {
    // Each pass builds on the value just read, so a loss in any round trip would add up. The 200
    // steps of 5.1 add 1020 degrees, which passes the final bound only if the angle never wraps at
    // 360.
    double angle = 0;
    for (int frame = 0; frame < 200; ++frame) {
        PropertyValue value;
        ASSERT_TRUE(state.read(p::AngleX, value));
        angle = std::get<double>(value) + 5.1;
        ASSERT_TRUE(state.write(p::AngleX, angle));
    }
    PropertyValue value;
    ASSERT_TRUE(state.read(p::AngleX, value));
    EXPECT_DOUBLE_EQ(std::get<double>(value), angle);
    EXPECT_GT(angle, 1000.0);
}

TEST_F(TextControlStateTest, AcceptedWritesMarkDirtyRejectedOnesDoNot) {
    EXPECT_FALSE(state.dirty());
    EXPECT_FALSE(state.write(p::Text, 3.0));
    EXPECT_FALSE(state.dirty());
    EXPECT_TRUE(state.write(p::AngleY, 10.0));
    EXPECT_TRUE(state.dirty());
    state.clearDirty();
    EXPECT_FALSE(state.dirty());
    // Reading must not mark the state dirty again.
    PropertyValue value;
    EXPECT_TRUE(state.read(p::AngleY, value));
    EXPECT_FALSE(state.dirty());
}

TEST_F(TextControlStateTest, OnlyANewTextAsksForANewMesh) {
    // Generations are compared only for equality, so the test doesn't depend on where they start
    // or how far they step.
    const auto start = state.textGeneration();
    ASSERT_TRUE(state.write(p::Text, std::string("Orvanel")));
    const auto afterFirst = state.textGeneration();
    EXPECT_NE(afterFirst, start);
    // The preview rewrites its title on every tick: the same text keeps the mesh.
    ASSERT_TRUE(state.write(p::Text, std::string("Orvanel")));
    EXPECT_EQ(state.textGeneration(), afterFirst);
    EXPECT_TRUE(state.write(p::Text, std::string("Joy")));
    EXPECT_NE(state.textGeneration(), afterFirst);
}

TEST_F(TextControlStateTest, FailureEndsEveryAccess) {
    ASSERT_TRUE(state.write(p::Text, std::string("Love")));
    state.markFailed();
    PropertyValue value;
    EXPECT_FALSE(state.read(p::Text, value));
    EXPECT_FALSE(state.write(p::Text, std::string("Joy")));
    EXPECT_FALSE(state.write(p::PositionZ, -5.0));
    // The direct accessor still gives the last accepted text after a failure, although access by
    // name is refused.
    EXPECT_EQ(state.text(), "Love");
}

TEST(TextControlStatePlacement, TwipsBecomePixelsWithTheHostsScale) {
    struct Case {
        double twipsPerPixelX, twipsPerPixelY;
        std::int32_t left, top, width, height;
        PixelRect expected;
    };
    // In the first row 156 / 15 = 10.4 gives 10 and 1152 / 15 = 76.8 gives 77, so simply cutting
    // the height's quotient would fail here.
    const std::vector<Case> cases = {
        // The preview's control: 1548 x 1152 twips at 96 dpi is about 103 x 77 pixels.
        {15, 15, 165, 156, 1548, 1152, {11, 10, 103, 77}},
        // 70 % of a 1280 x 720 screen at 96 dpi, centred.
        {15, 15, 2880, 1620, 13440, 7560, {192, 108, 896, 504}},
        // 144 dpi: ten twips per pixel; different scales across and down.
        {10, 12, 100, 120, 1000, 1200, {10, 10, 100, 100}},
    };
    for (const Case& c : cases) {
        TextControlState state(c.twipsPerPixelX, c.twipsPerPixelY);
        ASSERT_TRUE(state.write(p::Left, c.left));
        ASSERT_TRUE(state.write(p::Top, c.top));
        ASSERT_TRUE(state.write(p::Width, c.width));
        ASSERT_TRUE(state.write(p::Height, c.height));
        EXPECT_EQ(state.pixelRect(), c.expected);
        PropertyValue width;
        ASSERT_TRUE(state.read(p::Width, width));
        EXPECT_EQ(width, PropertyValue(c.width));   // reads stay in twips
    }
}

TEST(TextControlStatePlacement, NonsenseScaleFallsBackToNinetySixDpi) {
    // Zero and NaN can't serve as divisors, so both axes use 15 twips per pixel: 1500 / 15 = 100
    // and 750 / 15 = 50. Left and Top are never written and count as 0.
    TextControlState state(0.0, std::nan(""));
    ASSERT_TRUE(state.write(p::Width, std::int32_t{1500}));
    ASSERT_TRUE(state.write(p::Height, std::int32_t{750}));
    EXPECT_EQ(state.pixelRect(), (PixelRect{0, 0, 100, 50}));
}

}  // namespace
}  // namespace tavro
