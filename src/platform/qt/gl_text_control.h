#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <QImage>
#include <QPointer>
#include <QWidget>

#include "platform/ports/text_control.h"
#include "text3d/font_request.h"

namespace tavro {

class GlTextWindow;
class TextControlState;

struct TextControlOptions {
    FontRequest font;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    // Multisampled edges for a small area (the preview) on a software renderer; benchmarks turn
    // it off to measure what it costs.
    bool smoothSmallAreas = true;
    // Coarser meshes where the text is small on screen; off, every frame uses the finest mesh,
    // which tests and benchmarks compare against.
    bool levelsOfDetail = true;
};

// The 3D text control as a child of a Qt widget. Owns its native GL child window.
//
// The control starts hidden at (0, 0) with no size, as a control does before its host places it:
// write Height, Width, Left, Top and then Visible true. Those set the area that the text is
// measured and centred on; the GL window itself covers the whole parent, so text that turns or
// zooms past the area's edges is drawn there instead of cut off. Writes made before the widget is first
// shown are kept. A write marks the control dirty and schedules one repaint, which runs at the
// host's next pass of the event loop. When no OpenGL context can be made, or it is lost, every
// property access fails from then on.
class GlTextControl : public TextControl {
public:
    GlTextControl(QWidget* parent, const TextControlOptions& options);
    ~GlTextControl() override;
    GlTextControl(const GlTextControl&) = delete;
    GlTextControl& operator=(const GlTextControl&) = delete;

    bool read(std::string_view name, PropertyValue& value) override;
    bool write(std::string_view name, const PropertyValue& value) override;
    QWidget* widget();                 // the child widget to place/show (geometry is driven by Height/Width/Left/Top)
    bool renderingFailed() const;      // no context, or context lost
    QImage grabFrame();                // renders the current state and reads it back (tests, screenshots)

    // For tests and benchmarks: meshes built so far (one per new Text) and frames shown on screen.
    int meshBuildCount() const;
    std::uint64_t framesShown() const;

private:
    void applyContainerProperty(std::string_view name);
    void coverParent();
    class ParentSizeWatch;

    std::unique_ptr<TextControlState> state_;
    QPointer<GlTextWindow> window_;    // owned by container_, gone with it
    QPointer<QWidget> container_;      // owned by the parent widget, which may go first
    std::unique_ptr<ParentSizeWatch> parentWatch_;
};

}  // namespace tavro
