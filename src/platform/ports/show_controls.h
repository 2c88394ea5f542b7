#pragma once

#include "platform/ports/corner_label.h"
#include "platform/ports/text_control.h"
#include "platform/ports/timer.h"

namespace tavro {

// What a show draws and keeps time with inside its window: the 3D text control and the three
// display timers, each at its design period and disabled. The window layer builds them, since
// they live and die with the window; the show sets them up and takes their ticks.
struct ShowControls {
    TextControl& text;
    Timer& tmrText;    // 2,000 ms
    Timer& tmrColor;   // 2,000 ms
    Timer& trmReduce;  // 60,000 ms
    // Where the frame rate goes when a host asks for it; none where the layer draws no label.
    CornerLabel* cornerLabel = nullptr;
};

}  // namespace tavro
