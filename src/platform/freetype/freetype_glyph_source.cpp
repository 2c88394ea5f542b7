/*
 * Serves glyph lookups, outlines, kerning and shaped lines from one FreeType library and a growing
 * list of faces, with the requested face first. A glyph id pairs a place in that list with a glyph
 * index, so faces are appended and stay until destruction. Looking up a character may open a
 * fallback face; shaping a line goes through LineShaper, which calls back into the same object for
 * faces and glyphs. Opening must succeed before the other calls, since they read the first face.
 */
#include "platform/freetype/freetype_glyph_source.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/freetype/freetype_outline.h"
#include "platform/freetype/line_shaper.h"

namespace tavro {
namespace {

// Characters that belong with the one before them: marks, joiners and selectors draw from its
// face when that face has them, so that they shape together.
bool BelongsToPrevious(char32_t c) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
            return true;
        default:
            return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
    }
}

class FreeTypeGlyphs : public GlyphSource, private ShapingFaces {
public:
    // The order matters: the HarfBuzz fonts hold references to the FreeType faces, and closing the
    // library would free faces still in use.
    ~FreeTypeGlyphs() override {
        for (hb_font_t* font : shapingFonts_)
            if (font) hb_font_destroy(font);
        for (FT_Face face : faces_) FT_Done_Face(face);
        if (library_) FT_Done_FreeType(library_);
    }

    // The list is still empty here, so the face opened becomes faces_[0]. When opening fails, the
    // destructor releases the library.
    bool open(const FontFile& font) {
        if (font.path.empty() || FT_Init_FreeType(&library_) != 0) return false;
        return openFace(font).has_value();
    }

    double lineHeight() const override { return double(faces_[0]->height) / faces_[0]->units_per_EM; }

    GlyphId glyphFor(char32_t c) override {
        if (auto found = glyphOfCharacter_.find(c); found != glyphOfCharacter_.end()) return found->second;
        GlyphId id;   // the main face's .notdef unless some face has the character
        for (std::size_t f = 0; f < faces_.size(); ++f) {
            // FreeType returns index 0 for a character the face lacks. Faces are asked in the
            // order they were opened, so a fallback already open is preferred to a new search.
            if (FT_UInt glyph = FT_Get_Char_Index(faces_[f], c)) {
                id = {static_cast<std::uint32_t>(f), glyph};
                break;
            }
        }
        if (id.glyph == 0) {
            const bool bold = (faces_[0]->style_flags & FT_STYLE_FLAG_BOLD) != 0;
            const FontFile other = LocateFontForCharacter(c, bold);
            // The face found may be open already, in which case openFace gives its existing place.
            // The character is looked up again because a face that was found need not contain it.
            if (!other.path.empty())
                if (auto f = openFace(other))
                    if (FT_UInt glyph = FT_Get_Char_Index(faces_[*f], c)) id = {static_cast<std::uint32_t>(*f), glyph};
        }
        // Misses are stored too, so fontconfig is asked at most once for each character.
        glyphOfCharacter_[c] = id;
        return id;
    }

    GlyphOutline outline(GlyphId id) override {
        FT_Face face = faces_[id.face];
        // Without scaling, coordinates stay in font units and no size has to be set; dividing by
        // the units per em gives em units. An advance of 1024 in a face of 2048 units becomes 0.5.
        const int flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;
        if (FT_Load_Glyph(face, id.glyph, flags) != 0) return {};
        GlyphOutline result;
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE)
            result = OutlineFromFreeType(face->glyph->outline, 1.0 / face->units_per_EM);
        // Set for glyphs without contours as well, so a space still moves the pen.
        result.advance = double(face->glyph->metrics.horiAdvance) / face->units_per_EM;
        return result;
    }

    std::vector<ShapedGlyph> shapeLine(const std::u32string& line) override { return shaper_.shape(line, *this); }

    double kerning(GlyphId left, GlyphId right) override {
        // A kerning table pairs glyph indices of its own face, so a pair from two faces has none.
        if (left.face != right.face || !FT_HAS_KERNING(faces_[left.face])) return 0;
        FT_Vector delta{};
        if (FT_Get_Kerning(faces_[left.face], left.glyph, right.glyph, FT_KERNING_UNSCALED, &delta) != 0) return 0;
        return double(delta.x) / faces_[left.face]->units_per_EM;
    }

private:
    std::uint32_t faceFor(char32_t c, std::uint32_t previous, bool hasPrevious) override {
        // A mark after a letter from face 1 stays in face 1 if that face has it, even when the
        // main face has it too. It also stays when no face has it, so that a missing mark does not
        // split the run.
        if (hasPrevious && BelongsToPrevious(c) && (FT_Get_Char_Index(faces_[previous], c) != 0 || !glyphFor(c).glyph))
            return previous;
        return glyphFor(c).face;
    }

    hb_font_t* shapingFont(std::uint32_t face) override {
        // Fallback faces may have been opened since the last call; growing the list keeps the
        // fonts already made.
        if (shapingFonts_.size() < faces_.size()) shapingFonts_.resize(faces_.size(), nullptr);
        if (!shapingFonts_[face] && FT_IS_SFNT(faces_[face])) {
            // HarfBuzz reads the face's tables through FreeType and its own OpenType code; its
            // scale is then the face's units per em.
            hb_face_t* tables = hb_ft_face_create_referenced(faces_[face]);
            shapingFonts_[face] = hb_font_create(tables);
            // The font keeps its own reference to the HarfBuzz face, so only the local one is
            // dropped.
            hb_face_destroy(tables);
        }
        return shapingFonts_[face];
    }

    std::uint32_t glyphIndex(std::uint32_t face, char32_t c) override { return FT_Get_Char_Index(faces_[face], c); }
    double unitsPerEm(std::uint32_t face) override { return faces_[face]->units_per_EM; }

    std::optional<std::size_t> openFace(const FontFile& font) {
        // The index is part of the key because one collection file can hold several faces.
        const std::string key = font.path + '#' + std::to_string(font.faceIndex);
        if (auto found = faceByPath_.find(key); found != faceByPath_.end()) return found->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library_, font.path.c_str(), font.faceIndex, &face) != 0) return std::nullopt;
        // Bitmap-only faces have no outlines to give, and zero units per em would be a divisor in
        // every measure taken from the face.
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            FT_Done_Face(face);
            return std::nullopt;
        }
        faces_.push_back(face);
        faceByPath_[key] = faces_.size() - 1;
        return faces_.size() - 1;
    }

    FT_Library library_ = nullptr;
    std::vector<FT_Face> faces_;   // [0] is the face asked for
    std::unordered_map<std::string, std::size_t> faceByPath_;
    std::unordered_map<char32_t, GlyphId> glyphOfCharacter_;
    std::vector<hb_font_t*> shapingFonts_;   // beside faces_, made when a line first needs one
    LineShaper shaper_;
};

}  // namespace

std::shared_ptr<GlyphSource> OpenFreeTypeGlyphs(const FontFile& font) {
    auto glyphs = std::make_shared<FreeTypeGlyphs>();
    if (!glyphs->open(font)) return nullptr;
    return glyphs;
}

}  // namespace tavro
