#include "text3d/text_mesh_builder.h"

#include "platform/freetype/font_locator.h"
#include "platform/freetype/freetype_glyph_source.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "../../text3d/mesh_checks.h"
#include "text3d/utf8_decoder.h"

namespace tavro {
namespace {

using namespace mesh_checks;

// One font file for the whole program: the face the saver uses.
const FontFile& SaverFont() {
    static const FontFile font = LocateFont({"Arial Black", true});
    return font;
}

class TextMeshBuilderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_FALSE(SaverFont().path.empty());
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
        ASSERT_EQ(FT_New_Face(library_, SaverFont().path.c_str(), SaverFont().faceIndex, &face_), 0);
    }
    static void TearDownTestSuite() {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    static double Em(long fontUnits) { return double(fontUnits) / face_->units_per_EM; }

    // The filled area of a character's glyph in em², from FreeType's own anti-aliased raster
    // at 1000 pixels per em: an independent measure of what the caps must cover.
    static double RasterArea(char32_t c) {
        constexpr int ppem = 1000;
        FT_Set_Pixel_Sizes(face_, 0, ppem);
        EXPECT_EQ(FT_Load_Char(face_, c, FT_LOAD_NO_HINTING | FT_LOAD_RENDER), 0);
        const FT_Bitmap& bitmap = face_->glyph->bitmap;
        double coverage = 0;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned col = 0; col < bitmap.width; ++col)
                coverage += bitmap.buffer[row * bitmap.pitch + col] / 255.0;
        return coverage / (double(ppem) * ppem);
    }

    TextMeshBuilder builder_{OpenFreeTypeGlyphs(SaverFont())};
    static inline FT_Library library_ = nullptr;
    static inline FT_Face face_ = nullptr;
};

TEST_F(TextMeshBuilderTest, GlyphsAreClosedSolidsWhoseCapsCoverTheFilledArea) {
    ASSERT_TRUE(builder_.ok());
    // Composite letters often overlap their parts (a ring on an A, a slash through an O).
    for (const char* text : {"O", "B", "8", "%", "&", "@", "g", "e", "Å", "Ø", "Ç", "ß"}) {
        const char32_t c = DecodeUtf8(text)[0];
        SCOPED_TRACE(text);
        const TextMesh mesh = builder_.build(text);
        EXPECT_EQ(ClosedSolidFault(mesh.vertices, mesh.indices), "");
        EXPECT_GT(SignedVolume6(mesh.vertices, mesh.indices), 0) << "wound inside out";
        // "O" keeps its hole: a filled counter would add a third or more to the area.
        EXPECT_NEAR(FrontCapArea(mesh.vertices, mesh.indices), RasterArea(c), 0.005 * RasterArea(c));
    }
}

TEST_F(TextMeshBuilderTest, NormalsAreUnitLengthAndPointOutOfTheirTriangles) {
    const TextMesh mesh = builder_.build("Faithfulness\rSelf-Control");
    const auto& v = mesh.vertices;
    for (std::uint32_t i = 0; i < v.size() / 6; ++i)
        ASSERT_NEAR(std::sqrt(Dot(NormalAt(v, i), NormalAt(v, i))), 1.0, 1e-5) << "vertex " << i;
    // With the mesh wound outward (checked above), a vertex normal that leans away from its
    // triangle's face normal points into the solid.
    int inward = 0;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        const std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const Vec3 face = Cross(Sub(Position(v, b), Position(v, a)), Sub(Position(v, c), Position(v, a)));
        if (Dot(face, face) < 1e-18) continue;
        for (std::uint32_t corner : {a, b, c})
            if (Dot(face, NormalAt(v, corner)) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_GT(SignedVolume6(mesh.vertices, mesh.indices), 0);
}

// The renderer leaves out one side's caps by drawing a run of the indices, so every triangle
// must sit in its part: front caps (normal +z), then walls (normal in the plane), then back caps.
TEST_F(TextMeshBuilderTest, IndicesRunFrontCapsThenWallsThenBackCaps) {
    for (const char* text : {"O", "Faithfulness\rSelf-Control"}) {
        SCOPED_TRACE(text);
        const TextMesh mesh = builder_.build(text);
        const std::size_t caps = mesh.capIndexCount, total = mesh.indices.size();
        ASSERT_GT(caps, 0u);
        ASSERT_LT(2 * caps, total);
        for (std::size_t k = 0; k < total; ++k) {
            const double nz = NormalAt(mesh.vertices, mesh.indices[k]).z;
            const double expected = k < caps ? 1.0 : k >= total - caps ? -1.0 : 0.0;
            ASSERT_EQ(nz, expected) << "index " << k << " of " << total << ", " << caps << " per side's caps";
        }
    }
}

TEST_F(TextMeshBuilderTest, WallsAreSmoothAlongCurvesAndSharpAtCorners) {
    // "I" has only corners: each of its wall vertices carries an axis-aligned normal.
    // "O" has only curves: its wall normals come in far more directions than its vertices pair up.
    const TextMesh i = builder_.build("I");
    const TextMesh o = builder_.build("O");
    auto wallNormals = [](const TextMesh& m) {
        std::set<std::pair<long, long>> directions;
        for (std::size_t k = 0; k < m.vertices.size(); k += 6)
            if (m.vertices[k + 5] == 0)
                directions.insert({std::lround(m.vertices[k + 3] * 1e4), std::lround(m.vertices[k + 4] * 1e4)});
        return directions;
    };
    EXPECT_EQ(wallNormals(i).size(), 4u);
    // On a smooth curve each wall vertex pair is shared by both its edges: one normal per point.
    const auto oNormals = wallNormals(o);
    std::size_t oWallVertices = 0;
    for (std::size_t k = 0; k < o.vertices.size(); k += 6) oWallVertices += o.vertices[k + 5] == 0;
    EXPECT_GT(oNormals.size(), 100u);
    EXPECT_LE(oWallVertices, 2 * oNormals.size() + 8) << "curve vertices are split";
}

TEST_F(TextMeshBuilderTest, BoundsAreCentredWithTheFrontCapTowardsTheViewer) {
    const TextMesh mesh = builder_.build("Faithfulness");
    EXPECT_NEAR(mesh.minX, -mesh.maxX, 1e-5);
    EXPECT_NEAR(mesh.minY, -mesh.maxY, 1e-5);
    EXPECT_NEAR(mesh.maxZ - mesh.minZ, 0.2, 1e-6);
    EXPECT_GT(mesh.maxZ, 0);
    float lowX = 1e9, highX = -1e9, lowY = 1e9, highY = -1e9;
    for (std::size_t k = 0; k < mesh.vertices.size(); k += 6) {
        lowX = std::min(lowX, mesh.vertices[k]);
        highX = std::max(highX, mesh.vertices[k]);
        lowY = std::min(lowY, mesh.vertices[k + 1]);
        highY = std::max(highY, mesh.vertices[k + 1]);
    }
    EXPECT_FLOAT_EQ(lowX, mesh.minX);
    EXPECT_FLOAT_EQ(highX, mesh.maxX);
    EXPECT_FLOAT_EQ(lowY, mesh.minY);
    EXPECT_FLOAT_EQ(highY, mesh.maxY);
    EXPECT_GT(mesh.maxX - mesh.minX, 5.0) << "twelve letters of a black face are wider than five em";
}

// Groups the front cap's triangles into bands of y that do not touch: one band per line.
std::vector<std::pair<Vec3, Vec3>> LineBands(const TextMesh& mesh) {
    std::vector<std::pair<Vec3, Vec3>> spans;   // (min, max) of each front triangle
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        Vec3 low{1e9, 1e9, 0}, high{-1e9, -1e9, 0};
        bool front = true;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = mesh.indices[t + k];
            front = front && mesh.vertices[6 * i + 5] == 1;
            const Vec3 p = Position(mesh.vertices, i);
            low = {std::min(low.x, p.x), std::min(low.y, p.y), 0};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), 0};
        }
        if (front) spans.push_back({low, high});
    }
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) { return a.second.y > b.second.y; });
    std::vector<std::pair<Vec3, Vec3>> bands;
    for (const auto& [low, high] : spans) {
        if (bands.empty() || high.y < bands.back().first.y) {
            bands.push_back({low, high});
            continue;
        }
        auto& band = bands.back();
        band.first = {std::min(band.first.x, low.x), std::min(band.first.y, low.y), 0};
        band.second = {std::max(band.second.x, high.x), std::max(band.second.y, high.y), 0};
    }
    return bands;
}

TEST_F(TextMeshBuilderTest, LinesAreStackedByTheLineHeight) {
    const auto bands = LineBands(builder_.build("Step\rStep\rStep"));
    ASSERT_EQ(bands.size(), 3u);
    EXPECT_NEAR(bands[0].second.y - bands[1].second.y, Em(face_->height), 1e-5);
    EXPECT_NEAR(bands[1].second.y - bands[2].second.y, Em(face_->height), 1e-5);
    EXPECT_NEAR(bands[0].second.y + bands[2].first.y, 0, 1e-5) << "block not centred";
}

TEST_F(TextMeshBuilderTest, EachLineIsCentredOnItsOwn) {
    const std::vector<std::string> lines = {"Keep", "on", "Step"};
    const auto bands = LineBands(builder_.build("Keep\ron\rStep"));
    ASSERT_EQ(bands.size(), 3u);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        SCOPED_TRACE(lines[k]);
        const TextMesh alone = builder_.build(lines[k]);
        const auto& [low, high] = bands[k];
        EXPECT_NEAR(low.x + high.x, 0, 1e-5);
        EXPECT_NEAR(high.x - low.x, alone.maxX - alone.minX, 1e-5);
    }
}

TEST_F(TextMeshBuilderTest, KerningPullsPairsTogether) {
    FT_Vector kern{};
    const FT_UInt a = FT_Get_Char_Index(face_, 'A'), v = FT_Get_Char_Index(face_, 'V');
    FT_Get_Kerning(face_, a, v, FT_KERNING_UNSCALED, &kern);
    if (!FT_HAS_KERNING(face_) || kern.x == 0) GTEST_SKIP() << "the face has no A-V kerning";
    ASSERT_LT(kern.x, 0);
    // Ink width of "AV" = A's advance + V's right edge - A's left edge + the kerning.
    FT_Load_Glyph(face_, a, FT_LOAD_NO_SCALE);
    const double aLeft = Em(face_->glyph->metrics.horiBearingX), aAdvance = Em(face_->glyph->metrics.horiAdvance);
    FT_Load_Glyph(face_, v, FT_LOAD_NO_SCALE);
    const double vRight = Em(face_->glyph->metrics.horiBearingX + face_->glyph->metrics.width);
    const TextMesh pair = builder_.build("AV");
    EXPECT_NEAR(pair.maxX - pair.minX, aAdvance + vRight - aLeft + Em(kern.x), 2e-4);
}

TEST_F(TextMeshBuilderTest, TextsBeyondLatin1AreBuiltFromGlyphsThatExist) {
    for (const char* text : {"Ωμέγα", "Привет", "Żółć", "€ – “”"}) {
        SCOPED_TRACE(text);
        const TextMesh mesh = builder_.build(text);
        EXPECT_EQ(ClosedSolidFault(mesh.vertices, mesh.indices), "");
    }
    // Each of these letters has its own glyph: five different letters, not five .notdef boxes.
    const TextMesh omega = builder_.build("Ω");
    const TextMesh box = builder_.build("\xF4\x8F\xBF\xBF");  // U+10FFFF, in no font
    EXPECT_NE(omega.indices.size(), box.indices.size());
}

// A user's own text in any script the machine's fonts cover: each character comes from a face
// that has it (the saver's, or a fallback such as a CJK face), never as the missing-glyph box.
TEST_F(TextMeshBuilderTest, EachCharacterSomeFontHasIsDrawnFromThatFont) {
    const TextMesh box = builder_.build("\xF4\x8F\xBF\xBF");  // U+10FFFF, in no font
    for (const char* character : {"ü", "ß", "Ç", "λ", "έ", "Ж", "ы", "你", "好", "世", "界"}) {
        SCOPED_TRACE(character);
        const TextMesh mesh = builder_.build(character);
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_NE(mesh.vertices, box.vertices) << "drawn as the missing-glyph box";
    }
}

TEST_F(TextMeshBuilderTest, AnyInputBuildsWithoutHarm) {
    struct Case { const char* name; std::string text; bool empty; };
    const std::vector<Case> cases = {
        {"empty", "", true},
        {"only breaks", "\r\r\n\r", true},
        {"only spaces", "   \t ", true},
        {"control characters", std::string("\x01\x02\x1b\x7f", 4), true},
        {"a NUL inside", std::string("A\0B", 3), false},
        {"stray continuation", "\x80\xBF", false},
        {"truncated sequence", "Joy\xE2\x82", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"bytes 0xFE 0xFF", "\xFE\xFF", false},
        {"line feeds", "Love\nJoy\r\nPeace", false},
        {"long", std::string(30000, 'W'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextMesh mesh = builder_.build(c.text);
        EXPECT_EQ(mesh.indices.empty(), c.empty);
        if (!c.empty && c.text.size() < 100) {
            EXPECT_EQ(ClosedSolidFault(mesh.vertices, mesh.indices), "");
        }
        for (std::uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices.size() / 6);
    }
}

TEST(TextMeshBuilderFaceTest, AFaceThatCannotBeLoadedIsNotOk) {
    for (const FontFile& font : {FontFile{}, FontFile{"/nonexistent/font.ttf", 0}, FontFile{"/etc/hostname", 0},
                                 FontFile{SaverFont().path, 99}}) {
        SCOPED_TRACE(font.path);
        TextMeshBuilder builder(OpenFreeTypeGlyphs(font));
        EXPECT_FALSE(builder.ok());
        EXPECT_TRUE(builder.build("Love").indices.empty());
    }
}

}  // namespace
}  // namespace tavro
