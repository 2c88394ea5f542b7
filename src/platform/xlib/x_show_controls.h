#pragma once

#include <string_view>

#include "platform/ports/corner_label.h"
#include "platform/ports/show_controls.h"
#include "platform/xlib/glx_text_control.h"
#include "platform/xlib/loop_timer.h"

namespace tavro {

// The show's 3D text control as a GLX child of an X window, with its corner label, and its
// three display timers on the show's event loop.
class XShowControls final : public CornerLabel {
public:
    XShowControls(XEventLoop& loop, unsigned long parent, double twipsPerPixel);
    XShowControls(const XShowControls&) = delete;
    XShowControls& operator=(const XShowControls&) = delete;

    ShowControls ports() { return {text_, tmrText_, tmrColor_, trmReduce_, this}; }
    GlxTextControl& text() { return text_; }

    void setCornerText(std::string_view text) override { text_.setCornerText(text); }

private:
    GlxTextControl text_;
    // The show gives the timers their design periods.
    LoopTimer tmrText_;
    LoopTimer tmrColor_;
    LoopTimer trmReduce_;
};

}  // namespace tavro
