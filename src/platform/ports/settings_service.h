#pragma once

#include <string>
#include <string_view>

namespace tavro {

// The per-user settings service: strings addressed by application, section and key.
class SettingsService {
public:
    virtual ~SettingsService() = default;

    // The stored string, or defaultValue when the key does not exist or cannot be read.
    virtual std::string read(std::string_view application, std::string_view section,
                             std::string_view key, std::string_view defaultValue) = 0;

    // Stages a value; it becomes durable at the next sync().
    virtual void write(std::string_view application, std::string_view section,
                       std::string_view key, std::string_view value) = 0;

    // Stores every staged value in one atomic step, merged with what another process
    // stored meanwhile. False when the values could not be stored.
    virtual bool sync() = 0;

    // Why the last sync() failed, in a sentence or two for the user; empty when it did not fail
    // or the service cannot tell.
    virtual std::string syncFailure() const { return {}; }
};

}  // namespace tavro
