/*
 * Converts text between UTF-8 and UTF-16 with two system calls each way: the first measures the
 * result, the second fills a string of that length.
 */
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tavro::win32 {

// The dialog's texts are UTF-8; Win32's wide calls take UTF-16.
inline std::wstring Widen(std::string_view text) {
    // Returns early because the system call treats a length of 0 as an error.
    if (text.empty()) return {};
    // The size is given explicitly, so no terminator is counted: the two bytes of "é" measure 1.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

inline std::string Narrow(std::wstring_view text) {
    if (text.empty()) return {};
    // For CP_UTF8 the last two arguments must be null.
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(),
                        length, nullptr, nullptr);
    return narrow;
}

}  // namespace tavro::win32
