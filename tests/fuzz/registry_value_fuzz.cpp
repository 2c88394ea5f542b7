// ReadRegistryValue over arbitrary typed data: the input picks the root key, whether the key
// opens, the value's type and its data (any length, beyond the 255-byte buffer too). The result
// must never exceed what the buffer could hold, and every failure must give the empty text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "startup/registry_reader.h"

namespace {

class FuzzedRegistry : public tavro::RegistryLayer {
public:
    bool keyOpens = true;
    std::uint32_t type = 0;
    std::string_view data;
    int openKeys = 0;

    bool openKey(std::uint32_t, std::string_view, std::uint32_t, std::uint32_t, KeyHandle& key) override {
        if (!keyOpens) return false;
        key = 42;
        ++openKeys;
        return true;
    }
    bool queryValue(KeyHandle, std::string_view, std::uint32_t& valueType, unsigned char* buffer,
                    std::uint32_t& size) override {
        if (data.size() > size) return false;
        std::memcpy(buffer, data.data(), data.size());
        size = static_cast<std::uint32_t>(data.size());
        valueType = type;
        return true;
    }
    void closeKey(KeyHandle) override { --openKeys; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    FuzzedRegistry registry;
    const std::uint32_t root = 0x7FFFFFFEu + (data[0] % 10);  // around the predefined range
    registry.keyOpens = (data[1] & 1) != 0;
    registry.type = data[2] % 6;
    registry.data = std::string_view(reinterpret_cast<const char*>(data + 3), size - 3);

    const std::string value =
        tavro::ReadRegistryValue(registry, root, "Control Panel\\Desktop", "ScreenSaveUsePassword");
    if (value.size() > 255) std::abort();
    if (registry.openKeys != 0) std::abort();  // every opened key is closed again
    const bool rootInRange = root >= tavro::kHkeyClassesRoot && root <= tavro::kHkeyDynData;
    if ((!rootInRange || !registry.keyOpens || registry.data.size() > 255) && !value.empty()) std::abort();
    return 0;
}
