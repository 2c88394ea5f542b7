#include "platform/win32/win32_registry_layer.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/root_key.h"
#include "platform/win32/wide_text.h"

namespace tavro {

namespace {

bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// UTF-16 string data as UTF-8 with one terminating zero; a missing terminator is added, and
// the text ends at the first zero it holds.
std::string Utf8StringData(const std::vector<unsigned char>& data, DWORD size) {
    std::wstring wide(size / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), data.data(), wide.size() * sizeof(wchar_t));
    const auto zero = wide.find(L'\0');
    if (zero != std::wstring::npos) wide.resize(zero);
    std::string text = Utf8FromWide(wide);
    text.push_back('\0');
    return text;
}

}  // namespace

bool Win32RegistryLayer::openKey(std::uint32_t rootKey, std::string_view subKey,
                                 std::uint32_t options, std::uint32_t access, KeyHandle& key) {
    HKEY opened = nullptr;
    const std::wstring name = WideFromUtf8(subKey);
    if (RegOpenKeyExW(PredefinedKey(rootKey), name.c_str(), options, access, &opened) !=
        ERROR_SUCCESS) {
        return false;
    }
    key = reinterpret_cast<KeyHandle>(opened);
    return true;
}

bool Win32RegistryLayer::queryValue(KeyHandle key, std::string_view valueName, std::uint32_t& type,
                                    unsigned char* buffer, std::uint32_t& size) {
    const std::wstring name = WideFromUtf8(valueName);
    const HKEY opened = reinterpret_cast<HKEY>(key);
    DWORD dataType = REG_NONE;
    DWORD needed = 0;
    if (RegQueryValueExW(opened, name.c_str(), nullptr, &dataType, nullptr, &needed) !=
        ERROR_SUCCESS) {
        return false;
    }
    // The caller's capacity counts bytes as the string is handed over (UTF-8 here, as the
    // ANSI call counts its code page's bytes); a UTF-16 string may take up to twice as many.
    const DWORD capacity = IsStringType(dataType) ? (size + 1) * sizeof(wchar_t) : size;
    if (needed > capacity) return false;
    std::vector<unsigned char> data(capacity + sizeof(wchar_t), 0);
    DWORD dataSize = capacity;
    if (RegQueryValueExW(opened, name.c_str(), nullptr, &dataType, data.data(), &dataSize) !=
        ERROR_SUCCESS) {
        return false;
    }
    if (IsStringType(dataType)) {
        const std::string text = Utf8StringData(data, dataSize);
        if (text.size() > size) return false;
        std::memcpy(buffer, text.data(), text.size());
        size = static_cast<std::uint32_t>(text.size());
    } else {
        std::memcpy(buffer, data.data(), dataSize);
        size = dataSize;
    }
    type = dataType;
    return true;
}

void Win32RegistryLayer::closeKey(KeyHandle key) { RegCloseKey(reinterpret_cast<HKEY>(key)); }

}  // namespace tavro
