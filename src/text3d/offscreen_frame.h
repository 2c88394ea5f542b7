#pragma once

#include "text3d/frame_pixels.h"
#include "text3d/gl_functions.h"

namespace tavro {

// A framebuffer object with colour and depth, optionally multisampled, for frames drawn off
// the screen: smoothed small areas copied to the window, and pictures read back. Made, used and
// destroyed with its context current.
class OffscreenFrame {
public:
    // `samples` is clamped to what the context offers; 0 draws plainly.
    OffscreenFrame(const GlFunctions& gl, int widthPx, int heightPx, int samples);
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    bool valid() const { return framebuffer_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    GLuint name() const { return framebuffer_; }

    // Makes it the target of drawing, or gives drawing back to `target` (0: the window).
    void bind() const;
    void release(GLuint target = 0) const;
    // Copies the whole picture into the framebuffer `target`, resolving the samples.
    void blitTo(GLuint target) const;
    // Reads the picture back; empty when it cannot.
    FramePixels read() const;

private:
    const GlFunctions& gl_;
    int width_, height_, samples_ = 0;
    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
};

// Reads the current read framebuffer's pixels (0, 0)-(width, height) from the bottom left.
FramePixels ReadPixels(const GlFunctions& gl, int widthPx, int heightPx);

}  // namespace tavro
