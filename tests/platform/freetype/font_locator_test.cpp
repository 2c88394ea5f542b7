/*
 * Checks font lookup by opening the file it returns with FreeType, so a result is judged by the
 * family, weight and characters in the font itself, not by its path. Each test takes a FontFile
 * from the locator, and Open reads those facts from it. The outcome therefore depends on the fonts
 * installed on the machine.
 */
#include "platform/freetype/font_locator.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <string>

namespace tavro {
namespace {

struct OpenedFace {
    std::string family;
    int weightClass = 0;   // OS/2 usWeightClass: 400 regular, 700 bold, 900 black
    bool hasCharacter = false;
};

// If the library or the face cannot be opened, the defaults come back: no family, weight 0, no
// character.
OpenedFace Open(const FontFile& font, char32_t probe = U'A') {
    OpenedFace result;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return result;
    if (FT_New_Face(library, font.path.c_str(), font.faceIndex, &face) == 0) {
        result.family = face->family_name ? face->family_name : "";
        // The table belongs to the face, so the weight is copied out before the face is released.
        // A face without one keeps weight 0.
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) result.weightClass = os2->usWeightClass;
        // Glyph index 0 means that the face has no glyph for the character.
        result.hasCharacter = FT_Get_Char_Index(face, probe) != 0;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return result;
}

TEST(FontLocatorTest, ArialBlackResolvesToABlackWeightFace) {
    // Debian's fontconfig answers "Arial Black" with a regular-weight sans; that must not pass.
    const FontFile font = LocateFont({"Arial Black", true});
    ASSERT_FALSE(font.path.empty());
    const OpenedFace face = Open(font);
    EXPECT_GE(face.weightClass, 800) << face.family << " at " << font.path;
}

TEST(FontLocatorTest, ArialResolvesToArialOrItsMetricTwin) {
    for (bool bold : {false, true}) {
        const FontFile font = LocateFont({"Arial", bold});
        const OpenedFace face = Open(font);
        EXPECT_TRUE(face.family == "Arial" || face.family == "Liberation Sans") << face.family;
        // Tests both directions: the bold request needs 700 or more, the regular one must stay
        // below it.
        EXPECT_EQ(face.weightClass >= 700, bold) << face.weightClass;
    }
}

TEST(FontLocatorTest, AnUnknownFamilyStillGetsALoadableSans) {
    for (const char* family : {"No Such Family 1234", "", "Nonexistent Black"}) {
        SCOPED_TRACE(family);
        const FontFile font = LocateFont({family, false});
        ASSERT_FALSE(font.path.empty());
        EXPECT_TRUE(Open(font).hasCharacter);
    }
}

TEST(FontLocatorTest, ACharacterFindsAFaceThatHasIt) {
    for (char32_t c : {U'Ж', U'Ω', U'€'}) {
        const FontFile font = LocateFontForCharacter(c, true);
        ASSERT_FALSE(font.path.empty());
        EXPECT_TRUE(Open(font, c).hasCharacter) << font.path;
    }
}

}  // namespace
}  // namespace tavro
