/*
 * Checks that ShownValue turns raw bytes into text fit for a terminal: control characters and
 * bytes that are not valid UTF-8 become \xNN, a backslash is doubled, and the result stays within
 * 200 bytes. One test compares single strings, the other works at the length limit.
 */
#include "startup/shown_value.h"

#include <gtest/gtest.h>

#include <string>

namespace tavro {
namespace {

struct ShownCase {
    const char* name;
    std::string value;
    std::string shown;
};

TEST(ShownValue, EscapesWhatCouldDriveATerminalAndKeepsText) {
    // The literal is split before 2J because a hex escape would otherwise take in the digit 2.
    const ShownCase cases[] = {
        {"plain", "0x2a00007", "0x2a00007"},
        {"empty", "", ""},
        {"escape sequence and bell", "\x1b]2;t\x07", "\\x1b]2;t\\x07"},
        {"new line, tab, DEL", "a\nb\tc\x7f", "a\\x0ab\\x09c\\x7f"},
        {"C1 control CSI as UTF-8", "\xc2\x9b" "2J", "\\xc2\\x9b2J"},
        {"C1 control CSI as one byte", "\x9b" "2J", "\\x9b2J"},
        {"UTF-8 text", "Gr\xc3\xbc\xc3\x9f \xe4\xbd\xa0\xe5\xa5\xbd", "Gr\xc3\xbc\xc3\x9f \xe4\xbd\xa0\xe5\xa5\xbd"},
        {"cut and overlong UTF-8", "\xe4\xbd \xc0\xaf", "\\xe4\\xbd \\xc0\\xaf"},
        {"surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"backslash", "a\\x1b", "a\\\\x1b"},
        {"nul", std::string("a\0b", 3), "a\\x00b"},
    };
    for (const ShownCase& c : cases) EXPECT_EQ(ShownValue(c.value), c.shown) << c.name;
}

TEST(ShownValue, IsCutToTwoHundredBytesAtACharacter) {
    EXPECT_EQ(ShownValue(std::string(200, 'x')), std::string(200, 'x'));
    EXPECT_EQ(ShownValue(std::string(201, 'x')), std::string(197, 'x') + "...");
    EXPECT_EQ(ShownValue(std::string(130 * 1024, 'x')).size(), 200u);
    const std::string escapes = ShownValue(std::string(100, '\x1b'));
    // Each escape takes 4 bytes: 49 of them make 196, plus the dots 199. A 50th would reach 203.
    EXPECT_EQ(escapes, [] {
        std::string shown;
        for (int i = 0; i < 49; ++i) shown += "\\x1b";
        return shown + "...";
    }());
    // Three-byte characters are never split.
    std::string wide;
    for (int i = 0; i < 100; ++i) wide += "\xe4\xbd\xa0";
    // 65 characters of 3 bytes make 195, plus the dots 198; a 66th would give 201.
    const std::string cut = ShownValue(wide);
    EXPECT_EQ(cut, wide.substr(0, 195) + "...");
}

}  // namespace
}  // namespace tavro
