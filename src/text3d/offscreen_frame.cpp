/*
 * Draws frames into a colour and depth renderbuffer and brings the picture out, by a blit to
 * another framebuffer or a read into memory. The constructor ends with a complete framebuffer or
 * with its name set to 0, and binding, copying and reading test that name first. A multisampled
 * frame is read by way of a temporary plain one. Copying and reading change the framebuffer
 * binding without restoring the earlier one.
 */
#include "text3d/offscreen_frame.h"

#include <algorithm>
#include <memory>

namespace tavro {

OffscreenFrame::OffscreenFrame(const GlFunctions& gl, int widthPx, int heightPx, int samples)
    : gl_(gl), width_(std::max(widthPx, 1)), height_(std::max(heightPx, 1)) {
    if (!gl.framebuffers) return;
    // If the context rejects the query, this stays 0 and the frame is drawn without samples.
    GLint maxSamples = 0;
    gl.GetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::clamp(samples, 0, static_cast<int>(maxSamples));
    // Clears errors left by earlier calls, which the check after the allocations would otherwise
    // take for its own.
    while (gl.GetError() != GL_NO_ERROR) {
    }
    gl.GenFramebuffers(1, &framebuffer_);
    gl.GenRenderbuffers(1, &colour_);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth must have the same sample count as colour, or the framebuffer is incomplete.
    gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width_, height_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE &&
                          gl.GetError() == GL_NO_ERROR;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Only the framebuffer goes now; the renderbuffers keep their names until the destructor
        // deletes them.
        gl.DeleteFramebuffers(1, &framebuffer_);
        framebuffer_ = 0;
    }
}

OffscreenFrame::~OffscreenFrame() {
    if (!gl_.framebuffers) return;
    if (framebuffer_) gl_.DeleteFramebuffers(1, &framebuffer_);
    if (colour_) gl_.DeleteRenderbuffers(1, &colour_);
    if (depth_) gl_.DeleteRenderbuffers(1, &depth_);
}

void OffscreenFrame::bind() const {
    if (framebuffer_) gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void OffscreenFrame::release(GLuint target) const {
    if (framebuffer_) gl_.BindFramebuffer(GL_FRAMEBUFFER, target);
}

void OffscreenFrame::blitTo(GLuint target) const {
    if (!framebuffer_) return;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // The scissor test clips blits too and would cut the copy; it stays off afterwards.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target);
}

FramePixels OffscreenFrame::read() const {
    if (!framebuffer_) return {};
    if (samples_ == 0) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        FramePixels pixels = ReadPixels(gl_, width_, height_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        return pixels;
    }
    // Samples cannot be read directly: resolve them into a plain frame first.
    OffscreenFrame resolved(gl_, width_, height_, 0);
    if (!resolved.valid()) return {};
    // The temporary frame has 0 samples, so its read() takes the direct branch above and the
    // recursion ends there.
    blitTo(resolved.framebuffer_);
    return resolved.read();
}

FramePixels ReadPixels(const GlFunctions& gl, int widthPx, int heightPx) {
    FramePixels frame{std::max(widthPx, 1), std::max(heightPx, 1), {}};
    std::vector<unsigned char> rgba(static_cast<std::size_t>(frame.width) * frame.height * 4);
    // Rows of 4-byte pixels always fit an alignment of 4, so no padding is added and the buffer's
    // size is exact.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (gl.GetError() != GL_NO_ERROR) return {};
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
    for (int y = 0; y < frame.height; ++y) {
        // GL's first row is the bottom one, the picture's is the top: with height 3, rows 0, 1, 2
        // come from 2, 1, 0.
        const unsigned char* row = &rgba[static_cast<std::size_t>(frame.height - 1 - y) * frame.width * 4];
        for (int x = 0; x < frame.width; ++x) {
            const unsigned char* p = row + 4 * x;
            // Packs alpha, red, green, blue from the high byte down; the alpha read back is
            // dropped for full opacity.
            frame.pixels[static_cast<std::size_t>(y) * frame.width + x] =
                0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        }
    }
    return frame;
}

}  // namespace tavro
