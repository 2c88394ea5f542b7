#pragma once

#include <QRect>

struct _XDisplay;

namespace tavro {

// The primary monitor's place on the X screen, in the server's own pixels: the "screen" that
// the show is placed and sized on, and the resolution the settings dialog reports. With RandR
// 1.5 that is the monitor marked primary (the first one when none is); without monitors, the
// whole root window. Empty when the display cannot be asked.
QRect PrimaryMonitor(_XDisplay* display);

// Of the running Qt application's X connection.
QRect PrimaryMonitor();

}  // namespace tavro
