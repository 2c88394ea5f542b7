/*
 * Holds written values back in a staging map until sync copies them into the stored map, the only
 * one that reads consult. A write is therefore invisible until a sync succeeds. The first argument
 * of read and write is ignored, so entries differ by section and key alone.
 */
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "platform/ports/settings_service.h"

namespace tavro::testing {

// Settings kept in memory, with a record of every section read and written, and a switch that
// makes saving fail as an unwritable file would.
class MemorySettingsService : public SettingsService {
public:
    using Key = std::tuple<std::string, std::string>;  // section, key

    std::map<Key, std::string> stored;
    std::set<std::string> sectionsRead;
    std::set<std::string> sectionsWritten;
    bool syncFails = false;

    // Goes straight to the stored map, with no sync needed and no section recorded.
    void put(const std::string& section, const std::string& key, const std::string& value) {
        stored[{section, key}] = value;
    }
    std::string get(const std::string& section, const std::string& key) const {
        auto found = stored.find({section, key});
        return found == stored.end() ? "<missing>" : found->second;
    }

    std::string read(std::string_view, std::string_view section, std::string_view key,
                     std::string_view defaultValue) override {
        // Recorded before the lookup, so a section counts as read even when the default is
        // returned.
        sectionsRead.insert(std::string(section));
        auto found = stored.find({std::string(section), std::string(key)});
        return found == stored.end() ? std::string(defaultValue) : found->second;
    }
    void write(std::string_view, std::string_view section, std::string_view key,
               std::string_view value) override {
        staged_[{std::string(section), std::string(key)}] = std::string(value);
    }
    bool sync() override {
        // Returns with the staged values intact, so a later successful sync still stores them.
        if (syncFails) return false;
        for (const auto& [key, value] : staged_) {
            stored[key] = value;
            sectionsWritten.insert(std::get<0>(key));
        }
        staged_.clear();
        return true;
    }

private:
    std::map<Key, std::string> staged_;
};

}  // namespace tavro::testing
