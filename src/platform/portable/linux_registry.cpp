#include "platform/portable/linux_registry.h"

#include <algorithm>
#include <cctype>

namespace tavro {
namespace {

constexpr RegistryLayer::KeyHandle kDesktopKey = 1;

// Key names compare without regard to case, as the desktop's settings tree does.
bool SameKeyName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

bool LinuxRegistry::openKey(std::uint32_t rootKey, std::string_view subKey, std::uint32_t,
                            std::uint32_t, KeyHandle& key) {
    if (rootKey != kHkeyCurrentUser || !SameKeyName(subKey, "Control Panel\\Desktop")) {
        return false;
    }
    key = kDesktopKey;
    return true;
}

bool LinuxRegistry::queryValue(KeyHandle, std::string_view, std::uint32_t&, unsigned char*,
                               std::uint32_t&) {
    return false;  // no desktop value of this tree has a Linux counterpart (see the class)
}

void LinuxRegistry::closeKey(KeyHandle) {}

}  // namespace tavro
