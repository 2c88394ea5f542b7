#pragma once

#include <string>
#include <string_view>

namespace tavro {

// The program's texts are UTF-8; Win32's wide functions take UTF-16. Text that is not valid in
// the source encoding converts with U+FFFD in place of each bad sequence, never to nothing.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace tavro
