#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro {

// The longest echo of a value an error message gives.
inline constexpr std::size_t kShownValueBytes = 200;

// A value from outside (an argument, an environment variable, a path) as an error message
// echoes it: control characters, DEL, C1 controls and bytes that are no UTF-8 written as \xNN
// and a backslash as \\, so that nothing reaches the terminal as a command; cut at a character
// to at most kShownValueBytes bytes in all, ending in "..." when it was cut.
std::string ShownValue(std::string_view value);

}  // namespace tavro
