#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/ports/text_control.h"
#include "text3d/font_request.h"
#include "text3d/frame_pixels.h"

namespace tavro {

class XEventLoop;

struct GlxTextControlOptions {
    FontRequest font;
    double twipsPerPixel = 15;
    // Multisampled edges for a small area (the preview) on a software renderer.
    bool smoothSmallAreas = true;
    // Coarser meshes where the text is small on screen.
    bool levelsOfDetail = true;
};

// The 3D text control as an X child window with its own GLX context, drawing through the same
// mesh builder and renderer as every platform's control.
//
// The control starts hidden with no area, as a control does before its host places it: write
// Height, Width, Left, Top and then Visible true. Those set the area that the text is measured
// and centred on; the GL window itself covers the whole parent (and follows the parent's size
// when the parent's owner selects its structure events), so text that turns or zooms past the
// area's edges is drawn there instead of cut off. A write marks the control dirty and posts one
// repaint, which runs at the loop's next pass. Pointer and key events over it reach the parent,
// which ends the show on them. When no GLX context can be made, or it is lost, every property
// access fails from then on.
class GlxTextControl final : public TextControl {
public:
    GlxTextControl(XEventLoop& loop, unsigned long parent, const GlxTextControlOptions& options);
    ~GlxTextControl() override;
    GlxTextControl(const GlxTextControl&) = delete;
    GlxTextControl& operator=(const GlxTextControl&) = delete;

    bool read(std::string_view name, PropertyValue& value) override;
    bool write(std::string_view name, const PropertyValue& value) override;

    unsigned long window() const;
    // A line drawn small in the bottom left corner over the show, such as the frame rate.
    void setCornerText(std::string_view text);
    bool renderingFailed() const;
    // The parent is gone (a host destroyed it): nothing is drawn or torn down in it any more.
    void parentLost();
    // Draws the current state off screen at the area's size and reads it back.
    FramePixels grabFrame();
    int meshBuildCount() const;
    std::uint64_t framesShown() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tavro
