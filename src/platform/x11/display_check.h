#pragma once

namespace tavro {

// Whether Qt's widgets can start here. Qt ends the process when its platform cannot reach a
// display, so a window is only opened after this says yes. A platform named outright other than
// X11 (offscreen, wayland) is trusted to know its own needs; otherwise the X server must answer.
bool WidgetDisplayAvailable();

}  // namespace tavro
