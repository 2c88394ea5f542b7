/*
 * Checks how text from a settings file becomes a number. The numeric start of the text is read as
 * a double, with 0 when there is none; that double is then rounded, halves to even, and refused
 * with an empty optional when it does not fit 16 or 32 bits. Tables of cases pin down the syntax
 * and the limits. Separate tests cover values that are not numbers, texts of a million characters
 * and a locale with a decimal comma.
 */
#include "settings/number_reading.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace tavro {
namespace {

struct TextCase {
    std::string text;
    double number;
};
// Cut to 24 characters so that a long text cannot flood the test output.
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.text.substr(0, 24) << '"'; }

class LeadingNumberTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LeadingNumberTest, ReadsTheNumericLeadingPart) {
    EXPECT_DOUBLE_EQ(LeadingNumber(GetParam().text), GetParam().number) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumberTest,
    ::testing::Values(
        TextCase{"30", 30}, TextCase{"45.5", 45.5}, TextCase{" 20 seconds", 20},
        TextCase{"  -12.5e1xyz", -125}, TextCase{"1e", 1}, TextCase{"1e+", 1}, TextCase{"1E2", 100},
        TextCase{"2.5e-1", 0.25}, TextCase{"+.5", 0.5}, TextCase{"-.5", -0.5}, TextCase{"7.", 7},
        TextCase{"\t 3", 3}, TextCase{"007", 7}, TextCase{"0.0012", 0.0012}, TextCase{"1,5", 1},
        TextCase{"abc", 0}, TextCase{"", 0}, TextCase{".", 0}, TextCase{"-", 0}, TextCase{"+", 0},
        TextCase{"e5", 0}, TextCase{"&H10", 0}, TextCase{"- 5", 0}, TextCase{"1.2.3", 1.2},
        TextCase{"1e-999", 0}));

// An empty value means that the text must be refused, which differs from text without a number:
// that reads as 0.
struct RoundCase {
    std::string text;
    std::optional<std::int16_t> value;
};
void PrintTo(const RoundCase& c, std::ostream* os) { *os << '"' << c.text.substr(0, 24) << '"'; }

class ReadInt16Test : public ::testing::TestWithParam<RoundCase> {};

TEST_P(ReadInt16Test, RoundsHalvesToEvenAndRefusesOverflow) {
    EXPECT_EQ(ReadInt16(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Rounding comes before the range check. "32767.5" goes to the even 32768 and is refused, while
// "-32768.5" goes to the even -32768 and still fits. "0.5000001" is past the half and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadInt16Test,
    ::testing::Values(
        RoundCase{"45.5", 46}, RoundCase{"44.5", 44}, RoundCase{"2.5", 2}, RoundCase{"3.5", 4},
        RoundCase{"-2.5", -2}, RoundCase{"-3.5", -4}, RoundCase{"1.5", 2}, RoundCase{"+.5", 0},
        RoundCase{"0.5000001", 1}, RoundCase{"44.49", 44}, RoundCase{" 20 seconds", 20},
        RoundCase{"abc", 0}, RoundCase{"-0", 0}, RoundCase{"  -12.5e1xyz", -125},
        RoundCase{"1e4", 10000}, RoundCase{"32767", 32767}, RoundCase{"32767.4", 32767},
        RoundCase{"32767.5", std::nullopt}, RoundCase{"32768", std::nullopt},
        RoundCase{"-32768", -32768}, RoundCase{"-32768.5", -32768},
        RoundCase{"-32769", std::nullopt}, RoundCase{"99999", std::nullopt},
        RoundCase{"1e5", std::nullopt}, RoundCase{"1e999", std::nullopt},
        RoundCase{"-1e999", std::nullopt}, RoundCase{"1e99999999999999999999", std::nullopt},
        RoundCase{"1e-99999999999999999999", 0}));

TEST(ReadInt32Test, NarrowsToThirtyTwoBits) {
    EXPECT_EQ(ReadInt32("99999"), 99999);
    EXPECT_EQ(ReadInt32("1800"), 1800);
    EXPECT_EQ(ReadInt32("2147483647"), 2147483647);
    EXPECT_EQ(ReadInt32("-2147483648"), std::numeric_limits<std::int32_t>::min());
    // The half goes to the even 2147483648, one above the largest value.
    EXPECT_EQ(ReadInt32("2147483647.5"), std::nullopt);
    EXPECT_EQ(ReadInt32("2147483648"), std::nullopt);
    EXPECT_EQ(ReadInt32("-2147483649"), std::nullopt);
    EXPECT_EQ(ReadInt32("4.5"), 4);
}

TEST(RoundToIntTest, RefusesValuesThatAreNotNumbers) {
    // NaN compares false with both limits, so a test for values outside the range would let it
    // through; it needs a check of its own.
    EXPECT_EQ(RoundToInt16(std::nan("")), std::nullopt);
    EXPECT_EQ(RoundToInt16(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(RoundToInt32(-std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(RoundToInt32(std::nan("")), std::nullopt);
    EXPECT_EQ(RoundToInt32(-0.5), 0);
}

// A hand-edited file may hold any amount of text; reading it must stay quick and exact.
TEST(LongTextTest, AMegabyteOfDigitsIsAnOverflowNotAHang) {
    const auto start = std::chrono::steady_clock::now();
    const std::string digits(1 << 20, '9');
    EXPECT_EQ(ReadInt16(digits), std::nullopt);
    EXPECT_EQ(ReadInt32(digits), std::nullopt);
    // The double itself overflows to infinity, which the integer readers then refuse.
    EXPECT_TRUE(std::isinf(LeadingNumber(digits)));

    // Zeros before the value and long fractions are read exactly, not cut off.
    EXPECT_EQ(ReadInt16(std::string(1 << 20, '0') + "42"), 42);
    // The final 1 is lost in the double, which leaves exactly 44.5, and that half goes to the even
    // 44.
    EXPECT_EQ(ReadInt16("44.5" + std::string(1 << 20, '0') + "1"), 44);  // below a double's precision
    EXPECT_EQ(ReadInt16("0." + std::string(1 << 20, '0') + "1"), 0);
    // The exponent is itself too long for an integer type; it must count as huge, not wrap round
    // to some small power.
    EXPECT_EQ(ReadInt16("1e" + std::string(1 << 20, '9')), std::nullopt);
    EXPECT_EQ(ReadInt16("1e-" + std::string(1 << 20, '9')), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

// A user whose locale writes a decimal comma still reads "45.5" as 45.5.
TEST(LocaleTest, DecimalPointDoesNotDependOnTheLocale) {
    // Copied into a string because a later setlocale call may overwrite the text the pointer
    // refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
                          std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
    EXPECT_EQ(ReadInt16("45.5"), 46);
    EXPECT_DOUBLE_EQ(LeadingNumber("2.25"), 2.25);
    // The locale belongs to the whole process, so it is put back before the skip below can leave
    // the test.
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!switched) GTEST_SKIP() << "no comma locale installed; checked in the C locale only";
}

}  // namespace
}  // namespace tavro
