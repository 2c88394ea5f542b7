/*
 * Links the control's state to a renderer: it starts and stops the renderer, gathers the pose of a
 * frame from the state and uploads the meshes that pose calls for. A renderer must have been
 * started before meshes are prepared.
 */
#include "text3d/text_painter.h"

#include <algorithm>

namespace tavro {

TextPainter::TextPainter(const TextControlState& state, MeshSource meshes, float unitsPerEm)
    : state_(state), meshes_(std::move(meshes)), unitsPerEm_(unitsPerEm) {}

bool TextPainter::start(const GlFunctions& gl) {
    auto renderer = std::make_unique<TextRenderer>();
    if (!renderer->initialize(gl)) return false;
    renderer->setScale(unitsPerEm_);
    renderer_ = std::move(renderer);
    // A new renderer has no meshes, so the generation is reset to a value the text counter does
    // not reach in practice, which makes the next prepare upload again.
    meshGeneration_ = ~std::uint64_t{0};
    return true;
}

void TextPainter::stop() {
    if (renderer_) renderer_->release();
    renderer_.reset();
}

FramePose TextPainter::pose(int widthPx, int heightPx, const ScreenRect& area) const {
    // Sizes are raised to at least 1, so a collapsed window does not put a zero into the pose.
    return {state_.positionZ(), state_.angleX(),      state_.angleY(),      state_.angleZ(),
            state_.textColor(), state_.backgroundColor(), std::max(widthPx, 1), std::max(heightPx, 1), area};
}

bool TextPainter::prepare(const FramePose& pose) {
    bool built = false;
    if (meshGeneration_ != state_.textGeneration()) {
        // Recorded before the empty test, so an emptied text clears the old meshes just once.
        meshGeneration_ = state_.textGeneration();
        renderer_->clearMeshes();
        if (state_.text().empty()) return false;
        // The coarsest level is quick to build and gives the text's size, from which the
        // level that this frame needs follows.
        constexpr int kCoarsest = detail_levels::kCount - 1;
        renderer_->upload(kCoarsest, meshes_(state_.text(), kCoarsest));
        ++meshBuildCount_;
        built = true;
    }
    if (state_.text().empty()) return built;
    // Must follow the coarsest upload, which supplies the text's size; if the level chosen is the
    // coarsest itself, nothing more is built.
    const int level = renderer_->levelFor(pose);
    if (!renderer_->hasMesh(level)) {
        renderer_->upload(level, meshes_(state_.text(), level));
        built = true;
    }
    return built;
}

}  // namespace tavro
