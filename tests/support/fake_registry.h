/*
 * Keeps a settings tree in memory, keyed by root and path, and serves it through the open, query
 * and close calls of RegistryLayer. The setters store raw bytes with a type, openKey turns a path
 * into a numbered handle, and queryValue copies the bytes out or fails. Paths and names match
 * exactly, letter case included.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ports/registry_layer.h"

namespace tavro::testing {

// A desktop settings tree with typed values, answering as the real one does: a value whose
// data does not fit the caller's buffer fails the query. Counts opens and closes so that tests
// can see every opened key closed again.
class FakeRegistry : public RegistryLayer {
public:
    struct Value {
        std::uint32_t type = kRegNone;
        std::vector<unsigned char> data;
    };

    // The index operator creates the key when it is absent and leaves its values alone when it is
    // there.
    void addKey(std::uint32_t root, const std::string& subKey) { keys_[{root, subKey}]; }
    void setValue(std::uint32_t root, const std::string& subKey, const std::string& name,
                  Value value) {
        keys_[{root, subKey}][name] = std::move(value);
    }
    void setString(std::uint32_t root, const std::string& subKey, const std::string& name,
                   const std::string& text) {
        std::vector<unsigned char> data(text.begin(), text.end());
        // The ending NUL is part of the data: "1" takes two bytes, and the caller's buffer must
        // hold both.
        data.push_back(0);
        setValue(root, subKey, name, {kRegSz, std::move(data)});
    }
    void setDword(std::uint32_t root, const std::string& subKey, const std::string& name,
                  std::uint32_t number) {
        std::vector<unsigned char> data(4);
        // Lowest byte first: 1 is stored as 01 00 00 00.
        for (int i = 0; i < 4; ++i) data[i] = static_cast<unsigned char>(number >> (8 * i));
        setValue(root, subKey, name, {kRegDword, std::move(data)});
    }

    int openCalls = 0;
    int closeCalls = 0;
    std::uint32_t lastAccess = 0;
    std::uint32_t lastBufferSize = 0;

    bool openKey(std::uint32_t rootKey, std::string_view subKey, std::uint32_t,
                 std::uint32_t access, KeyHandle& key) override {
        ++openCalls;
        lastAccess = access;
        const auto found = keys_.find({rootKey, std::string(subKey)});
        if (found == keys_.end()) return false;
        // Map nodes stay in place when other keys are added, so the stored pointer remains valid.
        handles_.push_back(&found->second);
        key = handles_.size();  // 1-based, so 0 never names a key
        return true;
    }

    bool queryValue(KeyHandle key, std::string_view valueName, std::uint32_t& type,
                    unsigned char* buffer, std::uint32_t& size) override {
        lastBufferSize = size;
        const auto& values = *handles_.at(key - 1);
        const auto found = values.find(std::string(valueName));
        if (found == values.end()) return false;
        const Value& value = found->second;
        if (value.data.size() > size) {
            // Hands back the size needed, so a caller can tell a short buffer from a missing
            // value, which leaves size as it was.
            size = static_cast<std::uint32_t>(value.data.size());
            return false;
        }
        if (!value.data.empty()) std::memcpy(buffer, value.data.data(), value.data.size());
        size = static_cast<std::uint32_t>(value.data.size());
        type = value.type;
        return true;
    }

    // Only counted: the handle keeps working and its number is not given out again.
    void closeKey(KeyHandle) override { ++closeCalls; }

private:
    std::map<std::pair<std::uint32_t, std::string>, std::map<std::string, Value>> keys_;
    std::vector<std::map<std::string, Value>*> handles_;
};

}  // namespace tavro::testing
