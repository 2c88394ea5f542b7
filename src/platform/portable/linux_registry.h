#pragma once

#include "platform/ports/registry_layer.h"

namespace tavro {

// A read-only stand-in for the desktop's settings tree. The only key the program asks of it is
// the current user's "Control Panel\Desktop", for "ScreenSaveUsePassword".
//
// That value has no counterpart here, so it is reported missing (which reads as "no password"):
// on Linux the desktop's screen locker owns the password and asks for it itself. Mapping the
// locker's "lock enabled" setting onto it would make the saver believe it must verify a
// password that it has no means to check.
class LinuxRegistry : public RegistryLayer {
public:
    bool openKey(std::uint32_t rootKey, std::string_view subKey, std::uint32_t options,
                 std::uint32_t access, KeyHandle& key) override;
    bool queryValue(KeyHandle key, std::string_view valueName, std::uint32_t& type,
                    unsigned char* buffer, std::uint32_t& size) override;
    void closeKey(KeyHandle key) override;
};

}  // namespace tavro
