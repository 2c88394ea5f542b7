#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavro {

// The text that follows the program's name on the command line. A Linux shell splits it into
// words, so the words are joined by single blanks: `tavro /p 1234` and `tavro "/p 1234"` give
// the same text.
std::string ArgumentText(const std::vector<std::string>& arguments);

// The first two characters of the argument text in upper case (fewer when the text is shorter).
std::string SwitchOf(std::string_view argumentText);

// The window handle behind the switch: the number at the start of the rest of the text, to the
// nearest integer; 0 when there is none. A number that does not fit 32 bits names no window
// that can exist, so it gives 0 as well, which makes a preview end at its first tick.
std::int32_t WindowHandleAfterSwitch(std::string_view argumentText);

}  // namespace tavro
