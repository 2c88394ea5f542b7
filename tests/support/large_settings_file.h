#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tavro::testing {

// A settings file of about `bytes`, nearly all of it one section of another program with short
// keys (a 64 MB file holds some 3 million), between Tavro's General section before it and its
// Advanced section after it. Gives the number of foreign keys.
inline std::size_t WriteLargeSettingsFile(const std::string& path, std::size_t bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file << "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]\nText%20TotSec=45\nWhite=1\n\n"
            "[Another%20Program]\n";
    std::string chunk;
    std::size_t written = 0;
    std::size_t keys = 0;
    char line[64];
    while (written < bytes) {
        const int length = std::snprintf(line, sizeof line, "key%07zu=v%07zu\n", keys, keys);
        chunk.append(line, static_cast<std::size_t>(length));
        written += static_cast<std::size_t>(length);
        ++keys;
        if (chunk.size() > (1 << 20)) {
            file << chunk;
            chunk.clear();
        }
    }
    file << chunk << "\n[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]\nSpeed=3\n";
    return keys;
}

}  // namespace tavro::testing
