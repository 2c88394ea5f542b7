#pragma once

#include <set>
#include <string_view>

namespace tavro {

// Keys whose stored values a save leaves as they are: the dialog could not show them (its
// control refused the value, or the number did not fit its field) and the user has not replaced
// them since. Writing the control's stand-in there would lose a choice the user never saw.
// The names are the store's own constants (settings_keys.h, label_lists.h), which outlive any set.
using KeptKeys = std::set<std::string_view>;

}  // namespace tavro
