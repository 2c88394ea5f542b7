/*
 * Puts a fuzz input on disk for code that takes a path, and returns the same path on every call.
 */
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tavro::fuzzing {

// One temporary file per fuzzing process, rewritten with each input.
inline std::string WriteScratchSettingsFile(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        char pattern[] = "/tmp/tavro-settings-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0) std::abort();
        // mkstemp opens the file it creates; only the name is needed.
        close(fd);
        return std::string(pattern);
    }();
    // "wb" truncates, so no tail of a longer earlier input remains.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

}  // namespace tavro::fuzzing
