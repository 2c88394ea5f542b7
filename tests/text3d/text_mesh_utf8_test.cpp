#include "text3d/utf8_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavro {
namespace {

TEST(TextMeshUtf8Test, DecodesWellFormedTextAndReplacesEachBrokenSequence) {
    constexpr char32_t R = kReplacementCharacter;
    struct Case { std::string bytes; std::u32string expected; };
    const std::vector<Case> cases = {
        {"", U""},
        {"The Spirit\rProduces", U"The Spirit\rProduces"},
        {"\xC3\xA9\xCE\xA9\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80", U"éΩЖ€😀"},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"a\x80" "b", {U'a', R, U'b'}},                  // stray continuation byte
        {"\xC0\xAF", {R}},                               // overlong '/'
        {"\xE0\x80\xAF", {R}},                           // overlong in three bytes
        {"\xED\xA0\x80", {R}},                           // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", {R}},                       // past U+10FFFF
        {"\xFE\xFF", {R, R}},
        {"Joy\xE2\x82", {U'J', U'o', U'y', R}},          // cut short at the end
        {"\xE2\x82" "A", {R, U'A'}},                     // cut short before an ASCII byte, which survives
        {std::string("A\0B", 3), {U'A', U'\0', U'B'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
    }
}

}  // namespace
}  // namespace tavro
