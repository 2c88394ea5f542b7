/*
 * Keeps text settings in the user's registry, with writes held in memory until sync() stores them.
 * A read looks at the staged values first, so a caller sees its own write before it is stored.
 * Otherwise it opens the section's key, fetches the raw bytes and turns them into text, and a
 * failure at any of these steps gives the caller's default. Nothing but sync() stores staged
 * values, so those still waiting when the object goes are lost.
 */
#include "platform/win32/registry_settings_service.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/win32/wide_text.h"

namespace tavro {

namespace {

// A backslash inside either name counts as a further key level, since the registry splits the path
// there.
std::wstring SectionPath(std::string_view application, std::string_view section) {
    std::string path = RegistrySettingsService::kSettingsRoot;
    path += '\\';
    path += application;
    path += '\\';
    path += section;
    return WideFromUtf8(path);
}

// The value's type and data, however long; nullopt when there is none or it cannot be read.
std::optional<std::pair<DWORD, std::vector<unsigned char>>> QueryValue(HKEY key,
                                                                       const std::wstring& name) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::vector<unsigned char> data;
    // The first round passes no buffer and learns just the size; the next one reads. For "ab" with
    // its zero the size is 6, the buffer becomes 8 bytes, and the read cuts it back to 6. A value
    // that grew meanwhile gives ERROR_MORE_DATA and another round, up to four in all.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type,
                                             data.empty() ? nullptr : data.data(), &size);
        // Success with an empty buffer and a size above zero has answered the size alone, so the
        // loop goes on; a size of zero is a complete, empty value.
        if (result == ERROR_SUCCESS && (!data.empty() || size == 0)) {
            data.resize(size);
            return std::make_pair(type, std::move(data));
        }
        if (result != ERROR_SUCCESS && result != ERROR_MORE_DATA) return std::nullopt;
        // Room for the size asked and a zero; the value may grow between the two questions.
        data.assign(size + sizeof(wchar_t), 0);
        size = static_cast<DWORD>(data.size());
    }
    return std::nullopt;
}

std::wstring WideOf(const std::vector<unsigned char>& data) {
    // The division drops an odd last byte: 5 bytes give 2 characters.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    return text;
}

std::optional<std::string> TextOfValue(DWORD type, const std::vector<unsigned char>& data) {
    switch (type) {
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ: {
            std::wstring text = WideOf(data);
            // A string ends at its first zero; a multi-string's first string ends there too.
            if (const auto zero = text.find(L'\0'); zero != std::wstring::npos) text.resize(zero);
            return Utf8FromWide(text);
        }
        case REG_DWORD:
            // Data of another length than its type promises reads as missing, which also keeps the
            // copy below within the buffer.
            if (data.size() != sizeof(std::uint32_t)) return std::nullopt;
            {
                std::uint32_t number = 0;
                std::memcpy(&number, data.data(), sizeof number);
                return std::to_string(number);
            }
        case REG_QWORD:
            if (data.size() != sizeof(std::uint64_t)) return std::nullopt;
            {
                std::uint64_t number = 0;
                std::memcpy(&number, data.data(), sizeof number);
                return std::to_string(number);
            }
        default: return std::nullopt;
    }
}

}  // namespace

std::string RegistrySettingsService::read(std::string_view application, std::string_view section,
                                          std::string_view key, std::string_view defaultValue) {
    const Address address{std::string(application), std::string(section), std::string(key)};
    if (auto staged = staged_.find(address); staged != staged_.end()) return staged->second;

    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SectionPath(application, section).c_str(), 0,
                      KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
        return std::string(defaultValue);
    }
    const auto value = QueryValue(opened, WideFromUtf8(key));
    RegCloseKey(opened);
    if (!value) return std::string(defaultValue);
    if (auto text = TextOfValue(value->first, value->second)) return *text;
    return std::string(defaultValue);
}

void RegistrySettingsService::write(std::string_view application, std::string_view section,
                                    std::string_view key, std::string_view value) {
    // A second write to the same address before sync() replaces the first.
    staged_[Address{std::string(application), std::string(section), std::string(key)}] =
        std::string(value);
}

bool RegistrySettingsService::sync() {
    bool allStored = true;
    // The header has no increment because erase() already gives the next entry; the branch that
    // keeps an entry steps on by itself.
    for (auto entry = staged_.begin(); entry != staged_.end();) {
        const auto& [application, section, key] = entry->first;
        HKEY opened = nullptr;
        bool stored = false;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, SectionPath(application, section).c_str(), 0,
                            nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &opened,
                            nullptr) == ERROR_SUCCESS) {
            const std::wstring data = WideFromUtf8(entry->second);
            // The size counts the terminating zero that c_str() supplies: "ab" is stored as 6
            // bytes.
            const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
            stored = RegSetValueExW(opened, WideFromUtf8(key).c_str(), 0, REG_SZ,
                                    reinterpret_cast<const BYTE*>(data.c_str()),
                                    bytes) == ERROR_SUCCESS;
            RegCloseKey(opened);
        }
        if (stored) {
            entry = staged_.erase(entry);
        } else {
            // One failure settles the result, but the remaining entries are still tried.
            allStored = false;
            ++entry;
        }
    }
    return allStored;
}

}  // namespace tavro
