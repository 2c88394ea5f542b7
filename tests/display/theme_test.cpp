/*
 * Holds the theme's message texts and colour values against literal copies, so a change to either
 * must be repeated here.
 */
#include <gtest/gtest.h>

#include "display/theme.h"

namespace tavro {
namespace {

TEST(Theme, HoldsTheTwentyMessagesWithCarriageReturnsBetweenLines) {
    const char* expected[kMessageCount] = {
        "Orvanel", "Love", "Joy", "Peace", "Patience", "Kindness", "Goodness", "Faithfulness",
        "Gentleness", "Self-Control",
        "Live\rby The\rSpirit", "Keep\rin\rStep", "With\rThe\rSpirit", "Christ\ris The\rVine",
        "You\rAre a\rBranch", "The Spirit\rProduces\rFruit", "You\rBear\rFruit",
        "Yield\rto The\rSpirit", "Abide\rin\rChrist", "Bear\rMuch\rFruit",
    };
    for (std::int16_t n = 1; n <= kMessageCount; ++n) {
        // Messages count from 1 and the array from 0, so message 20 is compared with expected[19].
        EXPECT_EQ(MessageText(n), expected[n - 1]) << "message " << n;
        EXPECT_EQ(MessageText(n).find('\n'), std::string_view::npos) << "message " << n;
    }
}

TEST(Theme, NumbersOutsideTheListGiveNoText) {
    EXPECT_TRUE(MessageText(0).empty());
    EXPECT_TRUE(MessageText(21).empty());
    EXPECT_TRUE(MessageText(-1).empty());
}

TEST(Theme, TitleIsMessageOne) { EXPECT_EQ(TitleText(), "Orvanel"); }

TEST(Theme, ColourTableIsBgrInFlagOrder) {
    // Blue sits in the high byte and red in the low one, so Yellow, which is red with green, is
    // 0x00FFFF.
    EXPECT_EQ(ColourTable, (std::array<std::int32_t, 7>{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x00FFFF,
                                                         0xFFFF00, 0xFF00FF}));
}

}  // namespace
}  // namespace tavro
