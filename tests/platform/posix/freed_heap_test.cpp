// Freed heap below the top of the heap stays with the process until it is handed back: a hole
// of many small blocks, kept from the top by one block still in use, must leave the process's
// private dirty memory once ReturnFreedHeap ran.
#include "platform/posix/freed_heap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tavro {
namespace {

long PrivateDirtyKb() {
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Private_Dirty:", 0) == 0) return std::stol(line.substr(14));
    }
    return -1;
}

TEST(FreedHeapTest, AHoleInTheHeapGoesBackToTheSystem) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed blocks in its own quarantine";
#endif
    constexpr std::size_t kBlock = 4096;  // far under the size that malloc maps on its own
    constexpr int kBlocks = 8192;         // 32 MB
    std::vector<char*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<char*>(std::malloc(kBlock)));
        std::memset(blocks.back(), 1, kBlock);
    }
    char* pin = static_cast<char*>(std::malloc(kBlock));  // above the hole, so the top stays
    std::memset(pin, 1, kBlock);
    for (char* block : blocks) std::free(block);
    const long before = PrivateDirtyKb();
    ASSERT_GT(before, 0);
    ReturnFreedHeap();
    const long after = PrivateDirtyKb();
    std::free(pin);
    EXPECT_LT(after, before - 16 * 1024) << before << " kB before, " << after << " kB after";
}

}  // namespace
}  // namespace tavro
