#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/ports/settings_service.h"

namespace tavro {

// The per-user settings service on the registry, where Windows programs of this kind keep their
// settings: HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>,
// one string value (REG_SZ) per key.
//
// A value someone changed by hand reads as well as it can: a double or quad word as its decimal
// number, a multi-string as its first string, a string without its terminating zero as it
// stands; any other type (binary data, for one) reads as missing, so the caller's default
// applies. Nothing is changed by a read.
//
// Writes are staged and stored by sync(), each value on its own (the registry keeps every value
// whole); a value that cannot be stored stays staged for the next sync(), which then gives
// false.
class RegistrySettingsService : public SettingsService {
public:
    // The key under HKEY_CURRENT_USER that holds one key per application.
    static constexpr const char* kSettingsRoot = "Software\\VB and VBA Program Settings";

    std::string read(std::string_view application, std::string_view section, std::string_view key,
                     std::string_view defaultValue) override;
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override;
    bool sync() override;

private:
    using Address = std::tuple<std::string, std::string, std::string>;  // application, section, key
    std::map<Address, std::string> staged_;
};

}  // namespace tavro
