// GDI's glyphs as the mesh builder takes them, under Wine with the fonts of the test prefix
// (Arial Black and Arial replaced by Lato Black and Liberation Sans, as on Linux).
#include "platform/win32/gdi_glyph_source.h"

#include <gtest/gtest.h>

#include <string>

#include "../../text3d/mesh_checks.h"
#include "text3d/text_mesh_builder.h"
#include "platform/win32/wgl_text_control.h"

namespace tavro {
namespace {

using namespace mesh_checks;

TEST(GdiGlyphSourceTest, OutlinesAdvancesKerningAndLineHeightInEmUnits) {
    std::wstring face;
    const auto glyphs = OpenGdiGlyphs(kSaverFont, &face);
    ASSERT_NE(glyphs, nullptr);
    EXPECT_FALSE(face.empty());
    EXPECT_GT(glyphs->lineHeight(), 1.0);
    EXPECT_LT(glyphs->lineHeight(), 1.6);

    const GlyphOutline o = glyphs->outline(glyphs->glyphFor(U'O'));
    EXPECT_EQ(o.contours.size(), 2u);   // the ring and its counter
    EXPECT_GT(o.advance, 0.5);
    EXPECT_LT(o.advance, 1.2);
    for (const OutlineContour& contour : o.contours) {
        ASSERT_FALSE(contour.segments.empty());
        // Each contour comes back to where it started.
        EXPECT_DOUBLE_EQ(contour.segments.back().end.x, contour.start.x);
        EXPECT_DOUBLE_EQ(contour.segments.back().end.y, contour.start.y);
        for (const OutlineSegment& segment : contour.segments) {
            EXPECT_GT(segment.end.y, -0.3);   // em units, not font units
            EXPECT_LT(segment.end.y, 1.0);
        }
    }
    const GlyphOutline space = glyphs->outline(glyphs->glyphFor(U' '));
    EXPECT_TRUE(space.contours.empty());
    EXPECT_GT(space.advance, 0.1);

    // A and V overhang each other in every text face.
    EXPECT_LT(glyphs->kerning(glyphs->glyphFor(U'A'), glyphs->glyphFor(U'V')), -0.01);
    EXPECT_EQ(glyphs->kerning(glyphs->glyphFor(U'H'), glyphs->glyphFor(U'H')), 0.0);
}

TEST(GdiGlyphSourceTest, TextsBecomeClosedSolidsCentredOnTheOrigin) {
    TextMeshBuilder builder(OpenGdiGlyphs(kPreviewFont));
    ASSERT_TRUE(builder.ok());
    for (const char* text : {"Orvanel", "8%&@", "The Spirit\rProduces\rFruit"}) {
        SCOPED_TRACE(text);
        const TextMesh mesh = builder.build(text);
        ASSERT_FALSE(mesh.indices.empty());
        EXPECT_EQ(ClosedSolidFault(mesh.vertices, mesh.indices), "");
        EXPECT_NEAR(mesh.minX + mesh.maxX, 0.0, 1e-4);
        EXPECT_NEAR(mesh.minY + mesh.maxY, 0.0, 1e-4);
    }
    // Three lines stand about three line heights tall.
    EXPECT_GT(builder.build("A\rA\rA").maxY - builder.build("A\rA\rA").minY, 2.0);
}

TEST(GdiGlyphSourceTest, AMissingFamilyFallsBackToAFaceThatDrawsAndUnknownCharactersToTheMissingBox) {
    std::wstring face;
    const auto glyphs = OpenGdiGlyphs({"No Such Family Black", true}, &face);
    ASSERT_NE(glyphs, nullptr);
    EXPECT_FALSE(face.empty());
    EXPECT_FALSE(glyphs->outline(glyphs->glyphFor(U'W')).contours.empty());
    // Beyond the basic plane, and a private-use character no font has: both the missing glyph.
    EXPECT_EQ(glyphs->glyphFor(U'\U0001F600').glyph, 0u);
    EXPECT_EQ(glyphs->glyphFor(U'\uE0FF').glyph, 0u);
}

}  // namespace
}  // namespace tavro
