#include "text3d/leveled_meshes.h"

#include <algorithm>
#include <array>

#include "text3d/mesh_quality.h"
#include "text3d/text_mesh_builder.h"
#include "text3d/text_renderer.h"

namespace tavro {
namespace {

// The widest of the saver's messages.
constexpr std::string_view kWidestMessage = "Faithfulness";

// The widest message is measured at a coarse level, which is quick and differs from the finest
// by a small fraction of a pixel in width.
constexpr int kMeasuringLevel = 2;

class LeveledMeshes {
public:
    explicit LeveledMeshes(std::shared_ptr<GlyphSource> glyphs) : glyphs_(std::move(glyphs)) {}

    TextMesh build(std::string_view text, int level) {
        if (!glyphs_) return {};
        auto& slot = builders_[std::clamp(level, 0, detail_levels::kCount - 1)];
        if (!slot) slot = std::make_unique<TextMeshBuilder>(glyphs_, detail_levels::QualityOf(level));
        return slot->build(text);
    }

private:
    std::shared_ptr<GlyphSource> glyphs_;
    std::array<std::unique_ptr<TextMeshBuilder>, detail_levels::kCount> builders_;
};

}  // namespace

MeshSetup MakeMeshSetup(std::shared_ptr<GlyphSource> glyphs, bool levelsOfDetail) {
    if (!glyphs) return {[](std::string_view, int) { return TextMesh{}; }, 1.0f};
    auto meshes = std::make_shared<LeveledMeshes>(std::move(glyphs));
    const TextMesh widest = meshes->build(kWidestMessage, kMeasuringLevel);
    return {[meshes, levelsOfDetail](std::string_view text, int level) {
                return meshes->build(text, levelsOfDetail ? level : 0);
            },
            camera::ScaleForWidestText(widest.maxX - widest.minX)};
}

}  // namespace tavro
