#include "platform/win32/gdi_frame_copy.h"

namespace tavro {

bool GdiFrameCopy::show(TextRenderer& renderer, const FramePose& pose, int samples) {
    const int width = pose.widthPx, height = pose.heightPx;
    if (!kept_ || kept_->width() != width || kept_->height() != height) {
        kept_ = std::make_unique<OffscreenFrame>(gl_, width, height, 0);
        whole_ = true;
    }
    if (!kept_->valid()) return false;
    const ScreenRect all{0, 0, width, height};
    if (samples > 0) {
        // A small area: drawn whole with its samples and resolved into the kept frame.
        if (!smooth_ || smooth_->width() != width || smooth_->height() != height)
            smooth_ = std::make_unique<OffscreenFrame>(gl_, width, height, samples);
        if (smooth_->valid()) {
            smooth_->bind();
            renderer.draw(pose);
            smooth_->blitTo(kept_->name());
            copy(all, height);
            kept_->release();
            whole_ = true;   // the kept frame holds no depths of its own
            return true;
        }
    }
    kept_->bind();
    std::optional<ScreenTiles> coverage = renderer.coverage(pose);
    if (whole_ || !coverage || !shownCoverage_ || shownBackground_ != pose.backgroundColor) {
        renderer.draw(pose);
        copy(all, height);
        whole_ = false;
    } else {
        ScreenTiles damage = *coverage;
        damage.unite(*shownCoverage_);
        if (!damage.isEmpty()) {
            renderer.drawInto(pose, damage.rectangles());
            // Clearing a rectangle is cheap, sending one to the screen is not: one copy of the
            // box around them all costs less than a copy of each.
            copy(damage.bounds(), height);
        }
    }
    shownCoverage_ = std::move(coverage);
    shownBackground_ = pose.backgroundColor;
    kept_->release();
    return true;
}

// OpenGL counts rows from the bottom, as a bottom-up DIB does: the rows go across unturned.
void GdiFrameCopy::copy(const ScreenRect& area, int heightPx) {
    if (area.isEmpty()) return;
    pixels_.resize(static_cast<std::size_t>(area.width) * area.height * 4);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, kept_->name());
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl_.ReadPixels(area.x, area.y, area.width, area.height, GL_BGRA, GL_UNSIGNED_BYTE, pixels_.data());
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = area.width;
    info.bmiHeader.biHeight = area.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(target_, area.x, heightPx - area.y - area.height, static_cast<DWORD>(area.width),
                      static_cast<DWORD>(area.height), 0, 0, 0, static_cast<UINT>(area.height), pixels_.data(), &info,
                      DIB_RGB_COLORS);
}

}  // namespace tavro
