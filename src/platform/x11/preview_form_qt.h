#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

#include "display/display_state.h"
#include "platform/ports/preview_picture.h"
#include "platform/qt/gl_text_control.h"
#include "platform/x11/close_request_filter.h"
#include "platform/x11/foreign_window.h"
#include "platform/x11/lost_window_guard.h"
#include "startup/preview_state.h"
#include "startup/preview_window.h"

namespace tavro {

// The hidden preview form frmPreview on Qt: the never-shown form, its black picture picPreview
// that moves into the host's window, the 3D text preGLText inside the picture and the 100 ms
// timer tmrPreview. The rules are PreviewWindow's; this class only binds them to Qt and X11.
class PreviewFormQt final : public PreviewPicture {
public:
    PreviewFormQt(PreviewState& state, DisplayState& display);
    ~PreviewFormQt() override;
    PreviewFormQt(const PreviewFormQt&) = delete;
    PreviewFormQt& operator=(const PreviewFormQt&) = delete;

    // Runs the load step and starts the timer; the form then lives until a tick unloads it,
    // which ends the Qt event loop.
    void load();
    bool unloaded() const { return unloaded_; }
    // Whether the X server destroyed the picture's window together with the host's.
    bool pictureWindowLost();

    QWidget& picture() { return picture_; }

    std::int16_t twipsPerPixelX() override { return twipsPerPixelX_; }
    std::int16_t twipsPerPixelY() override { return twipsPerPixelY_; }
    void place(std::int32_t left, std::int32_t top, std::int32_t width,
               std::int32_t height) override;
    void embedInto(std::int32_t hostWindow) override;
    void returnToForm() override;
    void interceptCloseRequests(bool intercept) override;

private:
    void unload();

    const std::int16_t twipsPerPixelX_;
    const std::int16_t twipsPerPixelY_;
    QWidget form_;
    QWidget picture_;
    std::unique_ptr<GlTextControl> text_;
    X11WindowProbe windows_;
    ForeignEmbedding embedding_;
    CloseRequestFilter closeFilter_;
    std::unique_ptr<PreviewWindow> window_;
    std::unique_ptr<LostWindowGuard> lostWindowGuard_;
    QTimer timer_;
    bool unloaded_ = false;
};

}  // namespace tavro
