#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/show_options.h"

namespace tavro {

// The show's options on the command line: --defaults (what is not given takes the dialog's
// defaults, not the stored settings), --message-interval, --colour-interval, --blue and --no-blue
// (and so on for each colour), --effect, --size, --speed, --slow-down and --text.

// Whether `name` (without dashes) is one of the show's options, and whether it takes a value.
bool IsShowOption(std::string_view name);
bool ShowOptionTakesValue(std::string_view name);

// Reads one option into `options`. The error (one line, without the program's name) when the
// value is not one the option accepts; nullopt when it was taken.
std::optional<std::string> TakeShowOption(std::string_view name,
                                          std::optional<std::string_view> value,
                                          ShowOptions& options);

// The text option's value as the text control shows it: a line break becomes a carriage
// return. A line break is a newline, CR LF, or one of the pairs a one-line text field can
// hold: \n as a shell user types it, and %n, which survives XScreenSaver's programs line (that
// turns \n into the end of the entry). \\ and %% give one backslash and one percent sign.
// nullopt when the text is not valid UTF-8.
std::optional<std::string> TextLines(std::string_view value);

}  // namespace tavro
