#pragma once

#include <string>

namespace tavro {

// Points Qt at the X server and says whether one answers. Every window of the program is an X
// window (those a screen-saver host hands over are), so every mode runs on X whatever the
// session's default; on a Wayland desktop that is XWayland. Without an X server, the one line
// that says so goes to standard error, instead of Qt's abort or a silent end.
bool UseXcbPlatform();

// That line, for the DISPLAY given (null or empty: none named).
std::string NoXServerLine(const char* display);

// Qt's widgets paint only on a true-colour screen of 15 bits or more; on a palette screen (an
// 8-bit X display) they crash. The line that says so, or "" when the screen will do.
std::string TooFewColoursLine();

}  // namespace tavro
