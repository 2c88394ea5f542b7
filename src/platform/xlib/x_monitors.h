#pragma once

#include <optional>

struct _XDisplay;

namespace tavro {

// A place on the X screen in the server's own pixels.
struct XArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const XArea&) const = default;
};

// The root window's size; empty when the display cannot be asked.
XArea RootArea(_XDisplay* display);

// The primary monitor's place on the X screen: the "screen" that the show is placed and sized
// on, and the resolution the settings dialog reports. With RandR 1.5 that is the monitor marked
// primary (the first one when none is); without monitors, the whole root window. Empty when the
// display cannot be asked.
XArea PrimaryMonitorArea(_XDisplay* display);

// The refresh rate of the primary output's present mode, as RandR reports it; nothing where
// the server knows none (Xvfb).
std::optional<double> PrimaryRefreshRateHz(_XDisplay* display);

}  // namespace tavro
