#include "text3d/leveled_meshes.h"

#include <algorithm>
#include <array>
#include <string>

#include "text3d/mesh_quality.h"
#include "text3d/text_mesh_builder.h"
#include "text3d/text_renderer.h"

namespace tavro {
namespace {

// The message the text's scale is set by; and the widest of the saver's messages, which of
// the two depends on the face.
constexpr std::string_view kWidestMessage = "Faithfulness";
constexpr std::array<std::string_view, 2> kWidestMessages = {"Faithfulness", "Self-Control"};

// The widest message is measured at a coarse level, which is quick and differs from the finest
// by a small fraction of a pixel in width.
constexpr int kMeasuringLevel = 2;

// A text wider or taller than every message would reach past the screen's edges at most of the
// zoom, and its hundreds of glyphs there would cost many times a message's frame; it is drawn at
// the size that puts it in the messages' box instead: as wide as the widest message, measured as
// the text is, with room for rounding, and three lines high.
constexpr float kBoxWidthSlack = 1.01f;
constexpr int kBoxLines = 3;
constexpr int kFitMeasuringLevel = detail_levels::kCount - 1;

// Shrunk into the box, such a text's glyphs are a few dozen pixels high, and its frames cost
// by their triangles: at that size the font's own points are much denser than a level's
// tolerance asks, and the sweep's slivers cost several times compact triangles. Its outlines
// drop the points they can do without within twice the level's curve tolerance: with the
// chords' own, at most 0.9 pixel off the true outline where the level is drawn nearest and
// under half a pixel over most of its range, which moves a few pixels of an edge's steps and
// shows no facet. The messages keep their meshes as they always were.
constexpr double kShrunkOutlineTolerance = 2.0;

void Scale(TextMesh& mesh, float factor) {
    for (std::size_t i = 0; i < mesh.vertices.size(); i += 6) {
        mesh.vertices[i] *= factor;
        mesh.vertices[i + 1] *= factor;
        mesh.vertices[i + 2] *= factor;
    }
    for (float* bound : {&mesh.minX, &mesh.maxX, &mesh.minY, &mesh.maxY, &mesh.minZ, &mesh.maxZ}) *bound *= factor;
}

class LeveledMeshes {
public:
    explicit LeveledMeshes(std::shared_ptr<GlyphSource> glyphs) : glyphs_(std::move(glyphs)) {}

    void measureBox() {
        float widest = 0;
        for (std::string_view message : kWidestMessages) {
            const TextMesh mesh = builder(plain_, kFitMeasuringLevel, 1.0f).build(message);
            widest = std::max(widest, mesh.maxX - mesh.minX);
        }
        boxWidth_ = widest * kBoxWidthSlack;
        boxHeight_ = static_cast<float>(kBoxLines * glyphs_->lineHeight());
    }

    TextMesh build(std::string_view text, int level) {
        if (!glyphs_) return {};
        level = std::clamp(level, 0, detail_levels::kCount - 1);
        const float fit = fitOf(text);
        if (fit >= 1.0f) return builder(plain_, level, 1.0f).build(text);
        // Built with curves that much coarser in the font's em, the shrunk text keeps the
        // level's tolerance where it is drawn.
        TextMesh mesh = builder(fitted_, level, fit, true).build(text);
        Scale(mesh, fit);
        return mesh;
    }

private:
    using Builders = std::array<std::unique_ptr<TextMeshBuilder>, detail_levels::kCount>;

    TextMeshBuilder& builder(Builders& builders, int level, float fit, bool shrunk = false) {
        auto& slot = builders[level];
        if (!slot) {
            MeshQuality quality = detail_levels::QualityOf(level);
            quality.curveTolerance /= fit;
            if (shrunk) {
                quality.outlineTolerance = kShrunkOutlineTolerance * quality.curveTolerance;
                quality.compactCaps = true;
            }
            slot = std::make_unique<TextMeshBuilder>(glyphs_, quality);
        }
        return *slot;
    }

    // The scale that puts the text in the box, 1 when it fits as it is; measured once per text,
    // on its coarsest mesh.
    float fitOf(std::string_view text) {
        if (boxWidth_ <= 0) return 1.0f;
        if (measured_ && text == measuredText_) return measuredFit_;
        const TextMesh coarse = builder(plain_, kFitMeasuringLevel, 1.0f).build(text);
        const float width = coarse.maxX - coarse.minX, height = coarse.maxY - coarse.minY;
        float fit = 1.0f;
        if (width > boxWidth_) fit = std::min(fit, boxWidth_ / width);
        if (height > boxHeight_) fit = std::min(fit, boxHeight_ / height);
        if (fit != measuredFit_) fitted_ = Builders{};   // their glyphs were built for another size
        measuredText_ = std::string(text);
        measuredFit_ = fit;
        measured_ = true;
        return fit;
    }

    std::shared_ptr<GlyphSource> glyphs_;
    Builders plain_;
    Builders fitted_;
    float boxWidth_ = 0, boxHeight_ = 0;   // em; no box until the widest message is measured
    bool measured_ = false;
    std::string measuredText_;
    float measuredFit_ = 1.0f;
};

}  // namespace

MeshSetup MakeMeshSetup(std::shared_ptr<GlyphSource> glyphs, bool levelsOfDetail) {
    if (!glyphs) return {[](std::string_view, int) { return TextMesh{}; }, 1.0f};
    auto meshes = std::make_shared<LeveledMeshes>(std::move(glyphs));
    const TextMesh widest = meshes->build(kWidestMessage, kMeasuringLevel);
    meshes->measureBox();
    return {[meshes, levelsOfDetail](std::string_view text, int level) {
                return meshes->build(text, levelsOfDetail ? level : 0);
            },
            camera::ScaleForWidestText(widest.maxX - widest.minX)};
}

}  // namespace tavro
