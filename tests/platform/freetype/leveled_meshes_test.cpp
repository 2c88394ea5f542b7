// The meshes a text control draws, through the saver's and the preview's faces: the messages as
// they are, and a text of the user's own larger than all of them brought to their size.
#include "text3d/leveled_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "../../text3d/mesh_checks.h"
#include "display/theme.h"
#include "platform/freetype/font_locator.h"
#include "platform/freetype/freetype_glyph_source.h"
#include "text3d/mesh_quality.h"
#include "text3d/text_mesh_builder.h"

namespace tavro {

// Test names print the face asked for, not the bytes of the request.
void PrintTo(const FontRequest& font, std::ostream* out) { *out << font.family; }

namespace {

float Width(const TextMesh& mesh) { return mesh.maxX - mesh.minX; }
float Height(const TextMesh& mesh) { return mesh.maxY - mesh.minY; }

class LeveledMeshesTest : public ::testing::TestWithParam<FontRequest> {
protected:
    std::shared_ptr<GlyphSource> glyphs_ = OpenFreeTypeGlyphs(LocateFont(GetParam()));
    MeshSetup setup_ = MakeMeshSetup(glyphs_, true);
    TextMeshBuilder coarsest_{glyphs_, detail_levels::QualityOf(detail_levels::kCount - 1)};

    // The widest and tallest of the messages, as the plain builder makes them.
    std::pair<float, float> MessagesBox() {
        float width = 0, height = 0;
        for (std::string_view message : MessageList) {
            const TextMesh mesh = coarsest_.build(message);
            width = std::max(width, Width(mesh));
            height = std::max(height, Height(mesh));
        }
        return {width, height};
    }
};

TEST_P(LeveledMeshesTest, TheMessagesAreBuiltAsTheyAreAtEveryLevel) {
    ASSERT_TRUE(glyphs_);
    for (int level = 0; level < detail_levels::kCount; ++level) {
        TextMeshBuilder plain(glyphs_, detail_levels::QualityOf(level));
        for (std::string_view message : MessageList) {
            SCOPED_TRACE(std::string(message) + " at level " + std::to_string(level));
            const TextMesh mesh = setup_.source(message, level);
            EXPECT_EQ(mesh.vertices, plain.build(message).vertices);
        }
    }
}

TEST_P(LeveledMeshesTest, ALargerTextIsBroughtToTheMessagesSize) {
    const auto [width, height] = MessagesBox();
    struct Case {
        const char* name;
        std::string text;
        bool byWidth;
    };
    const std::string line = "The fruit of the Spirit is love and joy,";
    const std::vector<Case> cases = {
        {"five long lines", line + "\r" + line + "\r" + line + "\r" + line + "\r" + line, true},
        {"one long line", line + " " + line, true},
        {"ten short lines", "Love\rJoy\rPeace\rLove\rJoy\rPeace\rLove\rJoy\rPeace\rLove", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextMesh plain = coarsest_.build(c.text);
        for (int level : {0, detail_levels::kCount - 1}) {
            const TextMesh mesh = setup_.source(c.text, level);
            ASSERT_FALSE(mesh.indices.empty());
            // Its thinned outlines and flipped caps still close every glyph. At the coarsest
            // level, where a glyph is a few pixels high, a thinned stroke may narrow to a point.
            const bool pinchesAllowed = level == detail_levels::kCount - 1;
            EXPECT_EQ(mesh_checks::ClosedSolidFault(mesh.vertices, mesh.indices, pinchesAllowed), "");
            EXPECT_LE(Width(mesh), 1.02f * width);
            EXPECT_LE(Height(mesh), 1.02f * 3 * glyphs_->lineHeight());
            // In proportion, and as large as the box lets it be.
            EXPECT_NEAR(Width(mesh) / Height(mesh), Width(plain) / Height(plain), 0.02f * Width(plain) / Height(plain));
            if (c.byWidth) {
                EXPECT_GT(Width(mesh), 0.97f * width);
            }
        }
        // Shrunk that much, its curves are built that much coarser: no finer on screen than a
        // message's at the same level.
        EXPECT_LT(setup_.source(c.text, 0).indices.size(), TextMeshBuilder(glyphs_).build(c.text).indices.size());
    }
    EXPECT_LT(height, 3 * glyphs_->lineHeight()) << "a message would be shrunk";
}

INSTANTIATE_TEST_SUITE_P(Faces, LeveledMeshesTest,
                         ::testing::Values(FontRequest{"Arial Black", true}, FontRequest{"Arial", false}),
                         [](const auto& face) { return face.param.bold ? "Saver" : "Preview"; });

}  // namespace
}  // namespace tavro
