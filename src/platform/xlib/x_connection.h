#pragma once

struct _XDisplay;

namespace tavro {

// The show's connection to the X server, on DISPLAY. A request the server refuses (a window
// that went away with its host) is not fatal: the error is ignored, and whoever cares asks the
// server again. Losing the server itself ends the process at once with one line and status 1:
// every window and GL context is gone with it, and nothing is left to restore.
class XConnection {
public:
    XConnection();
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    // Null when no server answers.
    _XDisplay* display() const { return display_; }

private:
    _XDisplay* display_;
};

// Ends the process at once, with status 0, when a request about `window` fails because the X
// server destroyed it together with a host's window. Mesa's software renderer asks the server
// for the size of the window it draws into, and when the window is gone it goes on with a size
// it never received and crashes; the error reaches the handler first. The show is over anyway
// (its window went away), and no GL state whose window is gone is torn down. 0 watches nothing.
void XWatchForLostWindow(unsigned long window);

// Ends the process now, with status 0, without tearing down GL state whose window is gone.
[[noreturn]] void XEndWithLostWindow();

}  // namespace tavro
