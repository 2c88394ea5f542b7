#pragma once

#include <memory>

#include "text3d/gl_functions.h"
#include "text3d/leveled_meshes.h"
#include "text3d/text_control_state.h"
#include "text3d/text_renderer.h"

namespace tavro {

// What every platform's control window does with the control's state before it draws: the
// renderer in its context, the pose of a frame, and the meshes that pose needs, built only for
// a new text or a level of detail not yet there.
class TextPainter {
public:
    TextPainter(const TextControlState& state, MeshSource meshes, float unitsPerEm);

    // Makes the renderer in the current context; false when it cannot draw there. `gl` must
    // stay as long as the renderer is in use.
    bool start(const GlFunctions& gl);
    bool started() const { return renderer_ != nullptr; }
    // Frees the GPU objects (the context current) and forgets the renderer.
    void stop();
    // Forgets the renderer without touching a context that is gone.
    void drop() { renderer_.reset(); }

    // The pose of a frame on a surface of this size, the text measured on `area` inside it
    // (empty: the whole surface).
    FramePose pose(int widthPx, int heightPx, const ScreenRect& area = {}) const;
    // Uploads the meshes this pose needs; true when it built any (a new text, or a level of
    // detail not there yet), whose scraps are freed by then.
    bool prepare(const FramePose& pose);
    TextRenderer& renderer() { return *renderer_; }

    // Texts whose meshes were built (one per new Text, whatever levels of detail it needed).
    int meshBuildCount() const { return meshBuildCount_; }

private:
    const TextControlState& state_;
    MeshSource meshes_;
    float unitsPerEm_;
    std::unique_ptr<TextRenderer> renderer_;
    std::uint64_t meshGeneration_ = ~std::uint64_t{0};
    int meshBuildCount_ = 0;
};

}  // namespace tavro
