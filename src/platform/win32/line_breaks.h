#pragma once

#include <windows.h>

#include <string>

namespace tavro::win32 {

// The text with a line break wherever the next word would not fit in width pixels in the font
// selected into dc. Lines break only at blanks, never inside a word such as "e-mail", which the
// system's own wrapping splits at its hyphen. Breaks already in the text stay; a word wider than
// the whole width stands on a line of its own.
std::wstring BreakAtBlanks(HDC dc, const std::wstring& text, int width);

}  // namespace tavro::win32
