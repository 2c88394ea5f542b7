// Lines shaped by HarfBuzz and ordered by the bidirectional algorithm, through the saver's
// glyph source and the fallback faces fontconfig finds for other scripts.
#include "platform/freetype/line_shaper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/theme.h"
#include "platform/freetype/bidi_order.h"
#include "platform/freetype/font_locator.h"
#include "platform/freetype/freetype_glyph_source.h"
#include "text3d/text_mesh_builder.h"
#include "text3d/utf8_decoder.h"

namespace tavro {
namespace {

std::shared_ptr<GlyphSource> SaverGlyphs() {
    static const auto glyphs = OpenFreeTypeGlyphs(LocateFont({"Arial Black", true}));
    return glyphs;
}

std::vector<ShapedGlyph> Shape(const char* utf8) { return SaverGlyphs()->shapeLine(DecodeUtf8(utf8)); }

std::vector<GlyphId> Ids(const std::vector<ShapedGlyph>& glyphs) {
    std::vector<GlyphId> ids;
    for (const ShapedGlyph& g : glyphs) ids.push_back(g.id);
    return ids;
}

// The glyph each character has on its own, as the pair-by-pair layout draws it.
GlyphId Alone(const char* utf8) { return SaverGlyphs()->glyphFor(DecodeUtf8(utf8)[0]); }

TEST(BidiOrderTest, RunsOfEachLevelAreReversedFromTheHighestDown) {
    struct Case {
        std::vector<std::int8_t> levels;
        std::vector<std::size_t> order;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{0, 0, 0}, {0, 1, 2}},
        {{1, 1, 1}, {2, 1, 0}},
        {{0, 1, 1, 0}, {0, 2, 1, 3}},
        {{1, 2, 2, 1}, {3, 1, 2, 0}},   // left-to-right numbers inside a right-to-left line
        {{0, 1, 2, 1, 0}, {0, 3, 2, 1, 4}},
    };
    for (const Case& c : cases) EXPECT_EQ(VisualOrder(c.levels), c.order);
}

TEST(BidiOrderTest, TheParagraphTakesTheDirectionOfItsFirstStrongCharacter) {
    EXPECT_EQ(BidiLevels(DecodeUtf8("ab אב")), (std::vector<std::int8_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(BidiLevels(DecodeUtf8("אב ab")), (std::vector<std::int8_t>{1, 1, 1, 2, 2}));
    EXPECT_EQ(BidiLevels(DecodeUtf8("12 אב")), (std::vector<std::int8_t>{2, 2, 1, 1, 1}));
}

// The saver's own messages keep the place of every glyph, to the last bit, so that they draw
// exactly as they did before lines were shaped.
TEST(LineShaperTest, TheMessagesLandWhereThePairByPairLayoutPutThem) {
    for (std::string_view message : MessageList) {
        std::size_t start = 0;
        while (start <= message.size()) {
            const std::size_t end = std::min(message.find('\r', start), message.size());
            const std::u32string line = DecodeUtf8(message.substr(start, end - start));
            SCOPED_TRACE(std::string(message.substr(start, end - start)));
            const auto shaped = SaverGlyphs()->shapeLine(line);
            const auto paired = SaverGlyphs()->GlyphSource::shapeLine(line);
            ASSERT_EQ(Ids(shaped), Ids(paired));
            for (std::size_t i = 0; i + 1 < shaped.size(); ++i) {
                EXPECT_EQ(shaped[i].kerningAfter, paired[i].kerningAfter) << i;
                EXPECT_EQ(shaped[i].offsetX, 0);
                EXPECT_EQ(shaped[i].offsetY, 0);
            }
            start = end + 1;
        }
    }
}

TEST(LineShaperTest, ArabicLettersJoinUnlessAZeroWidthNonJoinerKeepsThemApart) {
    const auto joined = Ids(Shape("سلم"));
    const auto apart = Ids(Shape("س\u200Cل\u200Cم"));
    ASSERT_EQ(joined.size(), 3u);
    // Right to left: the first letter is drawn last, in its initial form, not its own one.
    EXPECT_NE(joined.back(), Alone("س"));
    EXPECT_NE(joined.front(), Alone("م"));
    EXPECT_EQ(apart.back(), Alone("س"));
    EXPECT_NE(joined, std::vector<GlyphId>(apart.begin(), apart.end()));
}

TEST(LineShaperTest, HebrewRunsRightToLeftAndANumberInsideItLeftToRight) {
    EXPECT_EQ(Ids(Shape("אבג")), (std::vector<GlyphId>{Alone("ג"), Alone("ב"), Alone("א")}));
    // A left-to-right paragraph keeps its Latin in order around the reversed Hebrew word.
    EXPECT_EQ(Ids(Shape("a אב b")), (std::vector<GlyphId>{Alone("a"), Alone(" "), Alone("ב"), Alone("א"), Alone(" "),
                                                          Alone("b")}));
    EXPECT_EQ(Ids(Shape("א 12")), (std::vector<GlyphId>{Alone("1"), Alone("2"), Alone(" "), Alone("א")}));
}

TEST(LineShaperTest, DevanagariBuildsItsConjunctsAndVowelSigns) {
    // क + ् + ष is one conjunct glyph, not three; ि is drawn before the consonant it follows.
    const auto conjunct = Shape("क्ष");
    EXPECT_LT(conjunct.size(), 3u);
    const auto syllable = Ids(Shape("कि"));
    ASSERT_EQ(syllable.size(), 2u);
    EXPECT_EQ(syllable.back(), Alone("क"));
    EXPECT_NE(Alone("क").face, 0u) << "the saver's face has no Devanagari; a fallback draws it";
}

TEST(LineShaperTest, ACombiningMarkSitsOnItsBase) {
    TextMeshBuilder builder(SaverGlyphs());
    const TextMesh base = builder.build("q"), marked = builder.build("q\u0301");
    const float baseWidth = base.maxX - base.minX;
    EXPECT_LT(marked.maxX - marked.minX, 1.2f * baseWidth) << "the mark was set beside the letter";
    EXPECT_GT(marked.maxY - marked.minY, 1.1f * (base.maxY - base.minY)) << "no mark above the letter";
}

TEST(LineShaperTest, OnlyACharacterNoFontHasIsTheMissingGlyphBox) {
    const auto glyphs = Shape("A\U0010FFFDאक你");
    ASSERT_EQ(glyphs.size(), 5u);
    int boxes = 0;
    for (const ShapedGlyph& g : glyphs) boxes += g.id.glyph == 0;
    EXPECT_EQ(boxes, 1);
}

}  // namespace
}  // namespace tavro
