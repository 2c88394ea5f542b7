#pragma once

namespace tavro {

// Makes Qt measure the drawing modes' windows in the X server's own pixels. Everything these
// windows hold is sized from an X size (the screen, a monitor, a host's window) or, in the
// preview, in twips at the screen's dots per inch; nothing is laid out in Qt's logical pixels.
// With Qt's scaling on (a screen of more than 96 dots per inch, QT_SCALE_FACTOR) those X sizes
// would be taken as logical ones: a window twice the screen at 200 %, a host's window
// overflowed, and at 150 % no whole number of logical pixels that is exactly the screen. Called
// before the Qt application is created. The settings dialog keeps Qt's scaling: its widgets are
// laid out in logical pixels.
void UseDevicePixels();

}  // namespace tavro
