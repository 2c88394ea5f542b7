#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ports/registry_layer.h"

namespace tavro {

// A value of the desktop's settings tree as text. Double words read as decimal numbers of at
// least three digits ("000", "001", "042", "1234"); any other type is its data without the
// last byte, the terminating zero of a string. Every failure (a root key that is not one of
// the predefined ones, a missing key or value, data longer than 255 bytes) gives the empty text.
std::string ReadRegistryValue(RegistryLayer& registry, std::uint32_t rootKey,
                              std::string_view subKey, std::string_view valueName);

}  // namespace tavro
