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
#include <QRect>
#include <QWindow>

#include "platform/glx/sub_buffer_copy.h"
#include "text3d/gl_functions.h"
#include "text3d/leveled_meshes.h"
#include "text3d/offscreen_frame.h"
#include "text3d/screen_tiles.h"
#include "text3d/text_painter.h"

namespace tavro {

class TextControlState;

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

    // The control's area inside this window (logical pixels from the top left): it sets the
    // text's size and centre, while the text is drawn on the whole window.
    void setArea(const QRect& area) { area_ = area; }
    // Posts one repaint unless one is already waiting.
    void scheduleRepaint();
    // Draws the current state off screen at the control's size and reads it back.
    QImage grabFrame(int widthPx, int heightPx);

    // Texts whose meshes were built (one per new Text, whatever levels of detail it needed).
    int meshBuildCount() const { return painter_.meshBuildCount(); }
    std::uint64_t framesShown() const { return framesShown_; }

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    bool makeCurrent();
    int samplesFor(const QSize& size) const;
    ScreenRect areaInPixels(int heightPx) const;
    void paintOnScreen();
    bool paintDamageOnly(const FramePose& pose);
    bool paintSmoothed(const FramePose& pose);
    void presentWhole(const FramePose& pose);
    void present(const ScreenRect& area);
    void fail();

    TextControlState& state_;
    std::unique_ptr<QOpenGLContext> context_;
    GlFunctions gl_;
    TextPainter painter_;
    int samples_;
    int smallAreaSamples_;
    std::unique_ptr<OffscreenFrame> smoothFrame_;   // multisampled, for small areas
    bool repaintPosted_ = false;
    QRect area_;

    // On a software renderer a frame redraws and sends to the screen only the pixels that the
    // text covers now or covered last time; the rest of the picture stays as it is.
    SubBufferCopy subBufferCopy_;
    bool wholeFrameNeeded_ = true;
    std::optional<ScreenTiles> shownCoverage_;   // what the text covers on screen now
    QSize shownSize_;
    std::int32_t shownBackground_ = 0;

    std::uint64_t framesShown_ = 0;
};

}  // namespace tavro
