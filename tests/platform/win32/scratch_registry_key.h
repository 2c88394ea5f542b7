#pragma once

#include <windows.h>

#include <string>

namespace tavro::testing {

// A key of the current user's registry that belongs to one test and is gone after it; tests
// that run side by side in one Wine prefix never see each other's values.
class ScratchRegistryKey {
public:
    explicit ScratchRegistryKey(const std::wstring& parent = L"Software")
        : path_(parent + L"\\TavroTest-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(counter_++)) {
        RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
    }
    ~ScratchRegistryKey() { RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str()); }
    ScratchRegistryKey(const ScratchRegistryKey&) = delete;
    ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

    const std::wstring& path() const { return path_; }

    // Stores raw data of any type under sub (a key below this one, "" for this one).
    void set(const std::wstring& sub, const std::wstring& name, DWORD type, const void* data,
             DWORD size) const {
        HKEY key = nullptr;
        const std::wstring full = sub.empty() ? path_ : path_ + L"\\" + sub;
        RegCreateKeyExW(HKEY_CURRENT_USER, full.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &key, nullptr);
        RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(key);
    }
    void setString(const std::wstring& sub, const std::wstring& name,
                   const std::wstring& text) const {
        set(sub, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * 2));
    }

private:
    static inline int counter_ = 0;
    std::wstring path_;
};

}  // namespace tavro::testing
