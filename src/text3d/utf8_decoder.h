#pragma once

#include <string>
#include <string_view>

namespace tavro {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes UTF-8, putting U+FFFD in place of each ill-formed sequence (overlong forms,
// surrogates, values past U+10FFFF, truncated or stray bytes), so any byte string decodes.
std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace tavro
