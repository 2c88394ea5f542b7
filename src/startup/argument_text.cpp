/*
 * Joins the command-line words into one text, then takes a two-character switch and the number
 * behind it from that text.
 */
#include "startup/argument_text.h"

#include <algorithm>
#include <cctype>

#include "settings/number_reading.h"

namespace tavro {

namespace {
constexpr std::size_t kSwitchLength = 2;
}  // namespace

std::string ArgumentText(const std::vector<std::string>& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        // Compares addresses, not contents, so a repeated word still gets its blank.
        if (&argument != &arguments.front()) text += ' ';
        text += argument;
    }
    return text;
}

std::string SwitchOf(std::string_view argumentText) {
    std::string switchText(argumentText.substr(0, std::min(kSwitchLength, argumentText.size())));
    // The unsigned char parameter matters: toupper is undefined for negative values other than
    // EOF.
    std::transform(switchText.begin(), switchText.end(), switchText.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return switchText;
}

std::int32_t WindowHandleAfterSwitch(std::string_view argumentText) {
    const std::string_view rest =
        argumentText.substr(std::min(kSwitchLength, argumentText.size()));
    // "/p 1234" leaves " 1234", whose leading blank the number reader skips.
    return ReadInt32(rest).value_or(0);
}

}  // namespace tavro
