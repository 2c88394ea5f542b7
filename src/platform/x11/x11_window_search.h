#pragma once

#include <optional>
#include <string_view>

namespace tavro {

// Whether a window with exactly this title exists on the X server: a top-level window, or the
// client window inside a window manager's frame. Opens its own connection, so it needs no Qt
// application. nullopt when there is no display to ask. Windows that vanish during the search
// are skipped.
std::optional<bool> X11WindowWithTitleExists(std::string_view title,
                                             const char* displayName = nullptr);

}  // namespace tavro
