#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tavro::testing {

// Writes a file byte for byte, making its folder first, as a user's editor would leave it.
inline void WriteTextFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// The file's bytes; empty when it cannot be read.
inline std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tavro::testing
