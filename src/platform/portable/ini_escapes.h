#pragma once

#include <string>
#include <string_view>

namespace tavro {

// The spelling of names and values in an INI file as Qt's settings code writes it, so that files
// it wrote read the same and files written here read the same there.
//
// Names (sections and keys): letters, digits, '_', '-' and '.' stand for themselves; any other
// character up to U+00FF is "%XX" (its code in upper-case hex), a character above that "%UXXXX".
// So "3D Effect" is "3D%20Effect". Reading also takes the plain characters ("3D Effect"), and a
// '\' reads as '/'.
std::string EncodeIniName(std::string_view name);
std::string DecodeIniName(std::string_view spelled);

// Whether two plain names are the same name: equal but for the case of ASCII letters, as the
// Windows registry that the stored names come from compares them.
bool SameIniName(std::string_view a, std::string_view b);

// Values: the text itself, with C escapes for control characters, '"' and '\'; in double quotes
// when it holds ',', ';' or '=' or begins or ends with a blank; and with a second '@' before a
// leading '@'. Reading undoes exactly this and nothing more: the blanks around an unquoted value
// are dropped, and "@Variant(...)" or "a, b" are text like any other.
std::string EncodeIniValue(std::string_view value);
std::string DecodeIniValue(std::string_view spelled);

}  // namespace tavro
