/*
 * Chains the registry reader and the number reader, so a double word passes through its decimal
 * text, 001 giving 1.
 */
#include "startup/password_flag.h"

#include "settings/number_reading.h"
#include "startup/registry_reader.h"

namespace tavro {

std::int16_t ReadUsePasswordFlag(RegistryLayer& registry) {
    const std::string text =
        ReadRegistryValue(registry, kHkeyCurrentUser, kDesktopSettingsKey, kUsePasswordValueName);
    return ReadInt16(text).value_or(0);
}

}  // namespace tavro
