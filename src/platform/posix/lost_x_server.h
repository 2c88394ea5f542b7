#pragma once

namespace tavro {

// Ends the process when the X server went away during a show: one line on standard error and
// status 1, whichever layer noticed (Xlib's I/O error handler, or Qt's xcb connection). Not
// exit(): the GL driver's teardown and the toolkit's would talk to the server that is gone, and
// a server reset has made that abort. Safe inside a signal or I/O error handler.
[[noreturn]] void EndForLostXServer();

}  // namespace tavro
