#pragma once

struct _XDisplay;

namespace tavro {

// A black, borderless 1 x 1 child of `parent` on the parent's visual, selecting `events`: the
// saver's window and stage, the preview's form and picture, the hosted show's canvas.
unsigned long MakeBlackWindow(_XDisplay* display, unsigned long parent, long events);

}  // namespace tavro
