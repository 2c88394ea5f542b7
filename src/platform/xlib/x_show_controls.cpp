/*
 * Creates the text control inside the given parent window, with three timers that start at period
 * 0.
 */
#include "platform/xlib/x_show_controls.h"

namespace tavro {

XShowControls::XShowControls(XEventLoop& loop, unsigned long parent, double twipsPerPixel)
    : text_(loop, parent, GlxTextControlOptions{{"Arial Black", true}, twipsPerPixel}),
      tmrText_(loop, 0),
      tmrColor_(loop, 0),
      trmReduce_(loop, 0) {}

}  // namespace tavro
