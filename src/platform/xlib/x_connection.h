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

}  // namespace tavro
