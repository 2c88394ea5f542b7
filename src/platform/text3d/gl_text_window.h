#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QOpenGLContext>
#include <QWindow>

#include "platform/text3d/gl_environment.h"
#include "platform/text3d/gl_functions.h"
#include "platform/text3d/offscreen_frame.h"
#include "platform/text3d/screen_tiles.h"
#include "platform/text3d/text_mesh.h"
#include "platform/text3d/text_renderer.h"

namespace tavro {

class TextControlState;

// Turns a text into its mesh at a level of detail (0 finest, see detail_levels); called on the
// GUI thread once per text and level that a frame needs.
using MeshSource = std::function<TextMesh(std::string_view, int level)>;

// The native child window that draws the control. It paints the control's state when it is
// exposed and when scheduleRepaint() asked for it, at the next pass of the event loop, and
// reports a context it cannot use by marking the state failed.
class GlTextWindow : public QWindow {
public:
    // `samples` smooth the edges of every frame (0: none); `smallAreaSamples` those of a window
    // of at most kSmallAreaPixels, drawn off screen and copied, where samples are cheap even
    // for a software renderer.
    GlTextWindow(TextControlState& state, MeshSource meshSource, float unitsPerEm, int samples,
                 int smallAreaSamples);
    static constexpr int kSmallAreaPixels = 320 * 240;
    ~GlTextWindow() override;

    // Posts one repaint unless one is already waiting.
    void scheduleRepaint();
    // Draws the current state off screen at the control's size and reads it back.
    QImage grabFrame(int widthPx, int heightPx);

    // Texts whose meshes were built (one per new Text, whatever levels of detail it needed).
    int meshBuildCount() const { return meshBuildCount_; }
    std::uint64_t framesShown() const { return framesShown_; }

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    bool makeCurrent();
    void ensureMesh(const FramePose& pose);
    FramePose poseFor(int widthPx, int heightPx) const;
    int samplesFor(const QSize& size) const;
    void paintOnScreen();
    bool paintDamageOnly(const FramePose& pose);
    bool paintSmoothed(const FramePose& pose);
    void presentWhole(const FramePose& pose);
    void present(const ScreenRect& area);
    void fail();

    TextControlState& state_;
    MeshSource meshSource_;
    std::unique_ptr<QOpenGLContext> context_;
    GlFunctions gl_;
    std::unique_ptr<TextRenderer> renderer_;
    float unitsPerEm_;
    int samples_;
    int smallAreaSamples_;
    std::unique_ptr<OffscreenFrame> smoothFrame_;   // multisampled, for small areas
    bool repaintPosted_ = false;

    // On a software renderer a frame redraws and sends to the screen only the pixels that the
    // text covers now or covered last time; the rest of the picture stays as it is.
    using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
    CopySubBuffer copySubBuffer_ = nullptr;
    void* display_ = nullptr;
    bool wholeFrameNeeded_ = true;
    std::optional<ScreenTiles> shownCoverage_;   // what the text covers on screen now
    QSize shownSize_;
    std::int32_t shownBackground_ = 0;

    std::uint64_t meshGeneration_ = ~std::uint64_t{0};
    int meshBuildCount_ = 0;
    std::uint64_t framesShown_ = 0;
};

}  // namespace tavro
