#pragma once

#include "platform/ports/registry_layer.h"

namespace tavro {

// The desktop's settings tree on the real registry (RegOpenKeyExW, RegQueryValueExW,
// RegCloseKey). Names are UTF-8; string data is handed on as UTF-8 with its terminating zero,
// so the reader's "data without its last byte" is the string.
class Win32RegistryLayer : public RegistryLayer {
public:
    bool openKey(std::uint32_t rootKey, std::string_view subKey, std::uint32_t options,
                 std::uint32_t access, KeyHandle& key) override;
    bool queryValue(KeyHandle key, std::string_view valueName, std::uint32_t& type,
                    unsigned char* buffer, std::uint32_t& size) override;
    void closeKey(KeyHandle key) override;
};

}  // namespace tavro
