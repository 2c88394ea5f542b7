// Saves that are killed half-way, and saves of two processes at once, through the real INI file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/ini_settings_service.h"

namespace {

constexpr const char* kApplication = "Orvanel Tavro SS";
constexpr const char* kSection = "Settings - General";
// One save gives all thirteen keys the same number, so two different numbers in the file mean that
// parts of two saves were mixed.
const std::vector<std::string> kKeys = {"Text TotSec", "Text Sec", "Text Min Idx", "Blue", "Green",
                                        "Red", "White", "Yellow", "Cyan", "Magenta",
                                        "Color TotSec", "Color Sec", "Color Min Idx"};

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folder. Forked children inherit the path and so work on the same file.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tavro-kill-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        path_ = (folder_ / "tavro.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Saves every key with the value of one generation, in one sync.
    bool SaveGeneration(int generation, const std::string& prefix = {}) {
        tavro::IniSettingsService service(path_);
        for (const auto& key : kKeys)
            service.write(kApplication, kSection, prefix + key, std::to_string(generation));
        return service.sync();
    }

    // The generations the keys hold now; "" for a missing key.
    std::vector<std::string> StoredValues(const std::string& prefix = {}) {
        // A new service for each reading, so that the values come from the file and not from what
        // an earlier service remembers.
        tavro::IniSettingsService service(path_);
        std::vector<std::string> values;
        for (const auto& key : kKeys) values.push_back(service.read(kApplication, kSection, prefix + key, ""));
        return values;
    }

    [[noreturn]] void SaveForever(const std::string& prefix) {
        // The child stays in this loop until it is killed, so it does not return into the test
        // framework.
        for (int generation = 1;; ++generation) SaveGeneration(generation, prefix);
    }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(SettingsFile, AKilledSaveLeavesTheWholeOldOrTheWholeNewFileAndNoBlockingLock) {
    // Gives the file a complete set of keys first, so a child killed before its first save still
    // leaves one whole generation to read.
    ASSERT_TRUE(SaveGeneration(0));
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayUs(200, 20000);
    constexpr int kKills = 60;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever("");
        // Between 0.2 and 20 ms, so the kills fall at different points of a save. The fixed seed
        // repeats the same delays in each run.
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is gone, so nothing writes while the file is read.
        waitpid(child, &status, 0);

        // Which generation is found does not matter, as the parent cannot know how far the child
        // got; it only has to be one and the same for all keys.
        const auto values = StoredValues();
        for (const auto& value : values)
            ASSERT_EQ(value, values.front()) << "a mixed file after kill " << kill;
        ASSERT_FALSE(values.front().empty()) << "the file lost its keys after kill " << kill;
    }
    // A lock left by a killed writer must not block the next save.
    const auto started = std::chrono::steady_clock::now();
    // The children count up from 1, so -1 can only come from this save.
    EXPECT_TRUE(SaveGeneration(-1));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(StoredValues().front(), "-1");
}

TEST_F(SettingsFile, TwoProcessesSavingAtOnceLoseNoKey) {
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        for (int generation = 1; generation <= 40; ++generation) SaveGeneration(generation, "A ");
        // Leaves the child here; a return would run the rest of the test and TearDown in it too,
        // deleting the folder the other writer still uses.
        _exit(0);
    }
    const pid_t second = fork();
    ASSERT_GE(second, 0);
    if (second == 0) {
        for (int generation = 1; generation <= 40; ++generation) SaveGeneration(generation, "B ");
        _exit(0);
    }
    int status = 0;
    waitpid(first, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    waitpid(second, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Each process ends with generation 40 under its own prefix. A missing or smaller number would
    // mean that the other process wrote back an older copy of the file.
    for (const auto& prefix : {std::string("A "), std::string("B ")})
        for (const auto& value : StoredValues(prefix)) EXPECT_EQ(value, "40") << prefix;
}

}  // namespace
