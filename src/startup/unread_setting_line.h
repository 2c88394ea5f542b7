#pragma once

#include <string>
#include <string_view>

#include "startup/shown_value.h"

namespace tavro {

// What a show that could not load its settings says before it ends with nothing shown: the key
// whose stored value its field cannot hold, and the file that holds it.
inline std::string UnreadSettingLine(std::string_view key, std::string_view file) {
    return "tavro: the value of " + std::string(key) + " in " + ShownValue(file) +
           " is out of range, so nothing is shown";
}

}  // namespace tavro
