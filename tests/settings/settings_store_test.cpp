/*
 * Checks the store that moves the saver's settings between a record in memory and a settings
 * service. Loads go from a file the test wrote, through a new service and store, into a record
 * filled with sentinel values, so that a field the load did not reach stands out. Saves are
 * checked by reading the file back through another service, or by a service that logs the writes
 * and the sync. The remaining tests cover the arithmetic of intervals and the test for a weak
 * machine, which need no settings file.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/posix/ini_settings_service.h"
#include "settings/settings_keys.h"
#include "support/fake_system_layer.h"
#include "support/text_file.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

// The state of the dialog's controls as a save sees it: a count as typed and the index of its
// unit, where 0 is seconds and 1 is minutes. A save stores these beside the total but takes the
// total from the record, so a test that wants matching values must set both.
struct ControlValues : GeneralControlValues {
    std::string textCount = "30";
    std::int16_t textUnit = 0;
    std::string colourCount = "30";
    std::int16_t colourUnit = 0;
    std::string textCountText() const override { return textCount; }
    std::int16_t textUnitIndex() const override { return textUnit; }
    std::string colourCountText() const override { return colourCount; }
    std::int16_t colourUnitIndex() const override { return colourUnit; }
};

// A record whose every field differs from every default, to show what a load left alone.
SaverSettings Sentinels() {
    // The numbers differ from field to field, so a value loaded into the wrong field shows as
    // well.
    SaverSettings s;
    s.textIntervalSeconds = -11;
    // The order is blue, green, red, white, yellow, cyan, magenta, the same as in the tests' lists
    // of keys.
    s.colourEnabled = {-2, -2, -2, -2, -2, -2, -2};
    s.colourIntervalSeconds = -12;
    s.speed = -13;
    s.viewport = -14;
    s.autoRes = -15;
    s.reduceWindow = -16;
    s.effect = -17;
    return s;
}

// Every test works on a real INI file in a fresh per-user configuration folder.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavro-store-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X characters, so the string has to be
        // modifiable and is read only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied before setenv, which may invalidate the pointer. An empty optional records that
        // the variable was not set at all, and TearDown then removes it instead of setting it to
        // nothing.
        if (old) oldXdg_ = old;
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        // Asked for after the variable is set, since the path is derived from it.
        path_ = IniSettingsService::UserSettingsPath();
        // A guard for the user's own settings: if the path lay anywhere else, this fatal failure
        // would keep the test body from running and writing there.
        ASSERT_EQ(path_, (root_ / "tavro" / "tavro.ini").string());
    }
    void TearDown() override {
        if (oldXdg_) setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        // With an error code the removal does not throw, so a leftover folder cannot fail a test.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    void writeFile(const std::string& content) { testing::WriteTextFile(path_, content); }
    std::string fileText() const { return testing::ReadTextFile(path_); }
    // A load as the saver does it: a new process, a new service, a new record.
    bool loadSaver(SaverSettings& into) {
        IniSettingsService service(path_);
        SettingsStore store(service, into, system_);
        const bool loaded = store.LoadSaverSettings();
        // The store remembers the outcome of the load; it must agree with the value returned, for
        // failed loads too.
        EXPECT_EQ(store.settingsLoaded(), loaded);
        return loaded;
    }
    // Reads through a service of its own, so it sees what reached the file and not what a saving
    // service still holds in memory. The default text tells a key that is absent from one that is
    // stored empty.
    std::string stored(std::string_view section, std::string_view key) {
        return IniSettingsService(path_).read(keys::kApplication, section, key, "<missing>");
    }

    fs::path root_;
    std::string path_;
    std::optional<std::string> oldXdg_;
    testing::FakeSystemLayer system_;
};

void ExpectSaverDefaults(const SaverSettings& s) {
    EXPECT_EQ(s.textIntervalSeconds, 30);
    EXPECT_EQ(s.colourIntervalSeconds, 30);
    // White is the one colour that is off by default.
    EXPECT_EQ(s.colourEnabled, (std::array<std::int16_t, 7>{1, 1, 1, 0, 1, 1, 1}));
    EXPECT_EQ(s.speed, 9);
    EXPECT_EQ(s.viewport, 1);
    EXPECT_EQ(s.effect, 7);
    EXPECT_EQ(s.reduceWindow, 1);
    EXPECT_EQ(s.autoRes, 0);
}

TEST_F(SettingsStoreTest, WithNoFileTheSaverLoadsItsDefaultsOnAnyMachine) {
    SaverSettings settings = Sentinels();
    EXPECT_TRUE(loadSaver(settings));
    ExpectSaverDefaults(settings);

    // This machine counts as low-end: Windows 95 with 8 units of memory, below the limit of 17.
    // The saver's defaults must not change because of that.
    system_.makeWin95();
    system_.setMemoryBytes(8 * 1024000);
    SaverSettings lowEnd = Sentinels();
    EXPECT_TRUE(loadSaver(lowEnd));
    EXPECT_EQ(lowEnd.viewport, 1);
    EXPECT_EQ(lowEnd.autoRes, 0);
    EXPECT_FALSE(fs::exists(path_)) << "loading never writes";
}

TEST_F(SettingsStoreTest, SectionsOfOtherApplicationsOrMissingSectionsReadAsDefaults) {
    // The first section differs from the real one only in the application's name, so its 5 must
    // not be taken. In the second, a missing Viewport falls back to its default although the
    // section exists.
    writeFile("[Some Other SS - Settings - General]\nText TotSec=5\n"
              "[Orvanel Tavro SS - Settings - Advanced]\nSpeed=3\n");
    SaverSettings settings = Sentinels();
    EXPECT_TRUE(loadSaver(settings));
    EXPECT_EQ(settings.textIntervalSeconds, 30);
    EXPECT_EQ(settings.speed, 3);
    EXPECT_EQ(settings.viewport, 1);
}

struct StoredText {
    const char* name;
    std::string text;
    std::int32_t seconds;
};
void PrintTo(const StoredText& c, std::ostream* os) { *os << c.name; }

class StoredTotalTest : public SettingsStoreTest, public ::testing::WithParamInterface<StoredText> {};

TEST_P(StoredTotalTest, HandEditedTotalsReadLeniently) {
    // The text goes into the file as it stands, so quotes in a case are INI syntax: they keep the
    // leading blank, which would otherwise be lost.
    writeFile("[Orvanel Tavro SS - Settings - General]\nText TotSec=" + GetParam().text + "\n");
    SaverSettings settings = Sentinels();
    EXPECT_TRUE(loadSaver(settings));
    EXPECT_EQ(settings.textIntervalSeconds, GetParam().seconds);
}

// A key with nothing after the equals sign reads as 0; the default of 30 is for a missing key. The
// total is read in 32 bits, so 99999 is accepted here although Speed refuses it. A list counts up
// to its comma: "20, 30" is 20.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTotalTest,
    ::testing::Values(StoredText{"HalfUp", "45.5", 46}, StoredText{"HalfDown", "44.5", 44},
                      StoredText{"LeadingBlankAndWords", "\" 20 seconds\"", 20},
                      StoredText{"Words", "abc", 0}, StoredText{"Empty", "", 0},
                      StoredText{"Negative", "-5", -5}, StoredText{"BeyondSixteenBits", "99999", 99999},
                      StoredText{"List", "20, 30", 20}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SettingsStoreTest, TextWhereANumberBelongsReadsAsZeroAndTheLoadSucceeds) {
    writeFile("[Orvanel Tavro SS - Settings - Advanced]\nSpeed=abc\n");
    SaverSettings settings = Sentinels();
    EXPECT_TRUE(loadSaver(settings));
    // Not the default of 9: the key is there, and its text has no numeric start.
    EXPECT_EQ(settings.speed, 0);
    EXPECT_EQ(settings.effect, 7);
}

// The load fills the record field by field, the General section first, and returns at the first
// number that does not fit. Nothing is rolled back: after a failure the record holds new values up
// to that key and its old ones from there on.
TEST_F(SettingsStoreTest, AnOverflowStopsTheLoadAtItsKey) {
    writeFile("[Orvanel Tavro SS - Settings - General]\n"
              "Text TotSec=45\nBlue=0\nGreen=2\nRed=1\nWhite=1\nYellow=0\nCyan=-1\nMagenta=0\n"
              "Color TotSec=120\n"
              "[Orvanel Tavro SS - Settings - Advanced]\n"
              "Speed=99999\nViewport=3\n3D Effect=4\nReduce=5\nAuto Res=2\n");
    SaverSettings settings = Sentinels();
    EXPECT_FALSE(loadSaver(settings));
    EXPECT_EQ(settings.textIntervalSeconds, 45);
    EXPECT_EQ(settings.colourEnabled, (std::array<std::int16_t, 7>{0, 2, 1, 1, 0, -1, 0}));
    EXPECT_EQ(settings.colourIntervalSeconds, 120);
    // 99999 does not fit 16 bits. The good values that follow Speed in the file are not taken
    // either.
    EXPECT_EQ(settings.speed, -13);
    EXPECT_EQ(settings.viewport, -14);
    EXPECT_EQ(settings.effect, -17);
    EXPECT_EQ(settings.reduceWindow, -16);
    EXPECT_EQ(settings.autoRes, -15);
}

TEST_F(SettingsStoreTest, AnOverflowInTheColoursLeavesTheLaterColoursAlone) {
    // 40000 is above 32767. Blue has been stored by then, and the colours after green and the
    // colour interval keep their sentinels.
    writeFile("[Orvanel Tavro SS - Settings - General]\nText TotSec=60\nBlue=0\nGreen=40000\n");
    SaverSettings settings = Sentinels();
    EXPECT_FALSE(loadSaver(settings));
    EXPECT_EQ(settings.textIntervalSeconds, 60);
    EXPECT_EQ(settings.colourEnabled, (std::array<std::int16_t, 7>{0, -2, -2, -2, -2, -2, -2}));
    EXPECT_EQ(settings.colourIntervalSeconds, -12);

    // The last key read can fail as well, and a later good load recovers fully.
    writeFile("[Orvanel Tavro SS - Settings - Advanced]\nAuto Res=1e6\n");
    // A million is too large for 16 bits. Auto Res comes last, so Reduce already has its default
    // of 1 when the load fails.
    EXPECT_FALSE(loadSaver(settings));
    EXPECT_EQ(settings.reduceWindow, 1);
    // With an empty file a load sets the whole record, so nothing from the failed loads remains in
    // it.
    writeFile("");
    EXPECT_TRUE(loadSaver(settings));
    ExpectSaverDefaults(settings);
}

TEST_F(SettingsStoreTest, DuplicateKeysAndATruncatedFileGiveWhatTheFileLastSays) {
    // The Advanced section appears twice and its parts are merged: Speed comes from the first,
    // where the later 4 beats 2, and the other two from the second. The last line has no line
    // ending and still counts.
    writeFile("[Orvanel Tavro SS - Settings - Advanced]\n"
              "Speed=2\nSpeed=4\n"
              "[Orvanel Tavro SS - Settings - General]\nRed=0\n"
              "[Orvanel Tavro SS - Settings - Advanced]\nReduce=6\n3D Effect=3");
    SaverSettings settings = Sentinels();
    EXPECT_TRUE(loadSaver(settings));
    EXPECT_EQ(settings.speed, 4);
    EXPECT_EQ(settings.reduceWindow, 6);
    EXPECT_EQ(settings.effect, 3);
    EXPECT_EQ(settings.colourFlag(3), 0);

    writeFile("[Orvanel Tavro SS - Settings - Advanced]\nViewport=");
    EXPECT_TRUE(loadSaver(settings));
    EXPECT_EQ(settings.viewport, 0) << "a value cut off to nothing reads as 0";
}

TEST_F(SettingsStoreTest, GarbageFilesNeverCrashTheLoad) {
    std::string binary;
    // As 131 is odd, the multiples run through all 256 byte values before they repeat, here 32
    // times: 0, 131, 6, 137 and so on. The content is the same on each run, so a failure can be
    // repeated.
    for (int i = 0; i < 8192; ++i) binary.push_back(static_cast<char>((i * 131) % 256));
    // From raw bytes to nearly valid text: bytes of every value, broken INI syntax, a megabyte
    // with no key at all, and a proper key with a megabyte of digits.
    for (const std::string& content :
         {binary, std::string("[[[[\n===\n\\\\\\\n%%%%\n@Variant(\n"), std::string(1 << 20, '9'),
          std::string("[Orvanel Tavro SS - Settings - General]\nText TotSec=") + std::string(1 << 20, '9')}) {
        writeFile(content);
        // Whether such a load succeeds is left open; what counts is that it returns and that the
        // store's flag agrees with it.
        SaverSettings settings = Sentinels();
        (void)loadSaver(settings);
    }
    // The last file holds a total of a million digits: an overflow, the load fails.
    SaverSettings settings = Sentinels();
    EXPECT_FALSE(loadSaver(settings));
    // The refused total is not stored in any form, so the sentinel is still there.
    EXPECT_EQ(settings.textIntervalSeconds, -11);
}

TEST_F(SettingsStoreTest, AFolderInPlaceOfTheFileReadsAsDefaults) {
    // Creates the settings path itself as a folder, so opening it as a file cannot give any
    // content.
    fs::create_directories(path_);
    SaverSettings settings = Sentinels();
    EXPECT_TRUE(loadSaver(settings));
    ExpectSaverDefaults(settings);
}

TEST_F(SettingsStoreTest, WhatTheDialogSavesTheSaverLoads) {
    SaverSettings edited;
    edited.textIntervalSeconds = 1800;
    // The -1 shows that a flag is stored and loaded as the number it is, not reduced to 0 or 1.
    edited.colourEnabled = {0, 1, 0, 1, 0, 1, -1};
    edited.colourIntervalSeconds = 5;
    edited.speed = 2;
    edited.viewport = 4;
    edited.effect = 8;
    edited.reduceWindow = 7;
    edited.autoRes = 1;
    ControlValues controls;
    // Matches the record above: 30 in minutes is 1800 seconds. The store is not asked to work that
    // out here.
    controls.textCount = "30";
    controls.textUnit = 1;
    controls.colourCount = "5";
    controls.colourUnit = 0;
    {
        // The block ends the service's life before the checks, so they depend on the file alone.
        IniSettingsService service(path_);
        SettingsStore store(service, edited, system_, "/opt/tavro/bin");
        EXPECT_TRUE(store.SaveAppInfo());
        EXPECT_TRUE(store.SaveGeneralSettings(controls));
        EXPECT_TRUE(store.SaveAdvancedSettings());
    }
    // The count and unit are stored as the user chose them, so the dialog can show 30 minutes
    // again instead of 1800 seconds.
    EXPECT_EQ(stored(keys::kGeneralSection, "Text Sec"), "30");
    EXPECT_EQ(stored(keys::kGeneralSection, "Text Min Idx"), "1");
    EXPECT_EQ(stored(keys::kGeneralSection, "Text TotSec"), "1800");
    EXPECT_EQ(stored(keys::kGeneralSection, "Color Sec"), "5");
    EXPECT_EQ(stored(keys::kGeneralSection, "Color Min Idx"), "0");
    EXPECT_EQ(stored(keys::kGeneralSection, "Magenta"), "-1");
    EXPECT_EQ(stored(keys::kAdvancedSection, "3D Effect"), "8");
    EXPECT_EQ(stored(keys::kAppInfoSection, "Version"), "2.0");
    EXPECT_EQ(stored(keys::kAppInfoSection, "App Path"), "/opt/tavro/bin");

    // Starting from sentinels, a key that was saved but not loaded would leave a negative number
    // behind.
    SaverSettings loaded = Sentinels();
    EXPECT_TRUE(loadSaver(loaded));
    EXPECT_EQ(loaded.textIntervalSeconds, 1800);
    EXPECT_EQ(loaded.colourEnabled, edited.colourEnabled);
    EXPECT_EQ(loaded.colourIntervalSeconds, 5);
    EXPECT_EQ(loaded.speed, 2);
    EXPECT_EQ(loaded.viewport, 4);
    EXPECT_EQ(loaded.effect, 8);
    EXPECT_EQ(loaded.reduceWindow, 7);
    EXPECT_EQ(loaded.autoRes, 1);

    // Names are written with blanks as %20, while the tests above write them with plain blanks;
    // the reader takes both spellings.
    const std::string text = fileText();
    EXPECT_NE(text.find("[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]"), std::string::npos) << text;
    EXPECT_NE(text.find("Color%20Min%20Idx=0"), std::string::npos) << text;
    EXPECT_NE(text.find("3D%20Effect=8"), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, OkWritesTheAppInfoAndOnlyTheChangedTabs) {
    // The file says 3 and the record 8, so a write of the Advanced tab would show in Speed. Hand
    // Note is a key the store does not know and must survive the save.
    writeFile("[Orvanel Tavro SS - Settings - Advanced]\nSpeed=3\nHand Note=kept\n");
    SaverSettings settings;
    settings.textIntervalSeconds = 60;
    settings.speed = 8;
    ControlValues controls;
    controls.textCount = "1";
    controls.textUnit = 1;
    {
        IniSettingsService service(path_);
        SettingsStore store(service, settings, system_);
        store.setAppPath("/usr/bin");
        // The two flags say whether the General and the Advanced tab were changed, in that order.
        EXPECT_TRUE(store.SaveChangedSettings(controls, true, false));
    }
    EXPECT_EQ(stored(keys::kGeneralSection, "Text TotSec"), "60");
    EXPECT_EQ(stored(keys::kGeneralSection, "Text Sec"), "1");
    EXPECT_EQ(stored(keys::kAdvancedSection, "Speed"), "3") << "the Advanced tab was not changed";
    EXPECT_EQ(stored(keys::kAdvancedSection, "Viewport"), "<missing>");
    EXPECT_EQ(stored(keys::kAdvancedSection, "Hand Note"), "kept");
    EXPECT_EQ(stored(keys::kAppInfoSection, "App Path"), "/usr/bin");

    // Starts again without a file, so that a missing key proves its tab was not written.
    fs::remove(path_);
    {
        IniSettingsService service(path_);
        SettingsStore store(service, settings, system_, "/usr/bin");
        // With neither tab changed, OK still stores the application record.
        EXPECT_TRUE(store.SaveChangedSettings(controls, false, false));
        EXPECT_EQ(stored(keys::kAppInfoSection, "Version"), "2.0");
        EXPECT_EQ(stored(keys::kGeneralSection, "Text TotSec"), "<missing>");
        // The same store saves again, now with the other flag: the Advanced keys are added and the
        // General ones stay absent.
        EXPECT_TRUE(store.SaveChangedSettings(controls, false, true));
        EXPECT_EQ(stored(keys::kAdvancedSection, "Speed"), "8");
        EXPECT_EQ(stored(keys::kGeneralSection, "Text TotSec"), "<missing>");
    }
}

TEST_F(SettingsStoreTest, EverySaveReportsAFileThatCannotBeWritten) {
    fs::create_directories(path_);  // a folder where the file should be
    SaverSettings settings;
    ControlValues controls;
    // One service serves all the attempts below, because it holds the values it could not write
    // until a later sync succeeds.
    IniSettingsService service(path_);
    SettingsStore store(service, settings, system_, "/usr/bin");
    EXPECT_FALSE(store.SaveAppInfo());
    EXPECT_FALSE(store.SaveGeneralSettings(controls));
    EXPECT_FALSE(store.SaveAdvancedSettings());
    EXPECT_FALSE(store.SaveChangedSettings(controls, true, true));

    // Once the way is clear, the next save also stores what the failed attempts asked for.
    fs::remove(path_);
    // Changed after the failed saves, and the next call writes the application record alone. The 0
    // found for Speed is therefore the value pending from the failed attempt, not this 5.
    settings.speed = 5;
    EXPECT_TRUE(store.SaveAppInfo());
    EXPECT_EQ(stored(keys::kAppInfoSection, "Version"), "2.0");
    EXPECT_EQ(stored(keys::kAdvancedSection, "Speed"), "0");
    // The total comes from the record, where it is 0, although the controls say 30.
    EXPECT_EQ(stored(keys::kGeneralSection, "Text TotSec"), "0");
}

TEST_F(SettingsStoreTest, TheDialogsReadersUseTheStoresNumberRules) {
    // The quotes keep the blanks around 25. The two 70000 values differ in their reader: 32 bits
    // hold the number, 16 bits do not.
    writeFile("[Orvanel Tavro SS - Settings - General]\n"
              "Text Sec=\" 25 \"\nText Min Idx=1.5\nColor TotSec=70000\nBlue=70000\n"
              "[Orvanel Tavro SS - Settings - Advanced]\nViewport=3.5\n");
    SaverSettings settings;
    IniSettingsService service(path_);
    SettingsStore store(service, settings, system_);
    // The text reader returns the stored text untouched, blanks included, with no attempt to make
    // it a number.
    EXPECT_EQ(store.ReadGeneralText("Text Sec", "30"), " 25 ");
    EXPECT_EQ(store.ReadGeneralText("Color Sec", "30"), "30");
    // Halves go to the even neighbour here too: 1.5 becomes 2, and the Viewport of 3.5 below
    // becomes 4.
    EXPECT_EQ(store.ReadGeneral16("Text Min Idx", "0"), 2);
    // The key is missing, so the caller's default, itself a text, is turned into the number.
    EXPECT_EQ(store.ReadGeneral16("Color Min Idx", "0"), 0);
    EXPECT_EQ(store.ReadGeneral32("Color TotSec", "30"), 70000);
    EXPECT_EQ(store.ReadGeneral16("Blue", "1"), std::nullopt);
    EXPECT_EQ(store.ReadAdvanced16("Viewport", "2"), 4);
    EXPECT_EQ(store.ReadAdvanced16("Auto Res", "2"), 2);
}

// The order of the writes, seen through a service that records them.
class RecordingService : public SettingsService {
public:
    // Writes and syncs go into one list, so it also shows whether a sync came before, between or
    // after the writes.
    std::vector<std::string> log;
    std::string read(std::string_view, std::string_view, std::string_view,
                     std::string_view defaultValue) override {
        // Behaves like an empty file: whatever is asked for, the default comes back.
        return std::string(defaultValue);
    }
    void write(std::string_view application, std::string_view section, std::string_view key,
               std::string_view value) override {
        // Checked here and left out of the log, because it is the same for each write.
        EXPECT_EQ(application, "Orvanel Tavro SS");
        log.push_back(std::string(section) + ":" + std::string(key) + "=" + std::string(value));
    }
    bool sync() override {
        log.push_back("sync");
        return true;
    }
};

// Runs the three partial saves one by one and then the combined one against the same expected
// lists. A key that is added, dropped or moved in a save has to be changed here as well.
TEST(SettingsStoreOrderTest, SavesWriteTheirKeysInTheirFixedOrderThenSyncOnce) {
    RecordingService service;
    testing::FakeSystemLayer system;
    SaverSettings settings;
    settings.textIntervalSeconds = 1800;
    settings.colourEnabled = {1, 0, 1, 0, 1, 0, 1};
    settings.colourIntervalSeconds = 90;
    settings.speed = 9;
    settings.reduceWindow = 1;
    settings.viewport = 2;
    settings.effect = 7;
    settings.autoRes = 0;
    ControlValues controls;
    controls.textCount = "30";
    controls.textUnit = 1;
    controls.colourCount = "90";
    controls.colourUnit = 0;
    SettingsStore store(service, settings, system, "/usr/bin");

    const std::vector<std::string> appInfo{"App General:Version=2.0", "App General:App Path=/usr/bin"};
    // Each total is followed by the count and unit it belongs to, with the seven colour flags
    // between the two intervals.
    const std::vector<std::string> general{
        "Settings - General:Text TotSec=1800", "Settings - General:Text Sec=30",
        "Settings - General:Text Min Idx=1",   "Settings - General:Blue=1",
        "Settings - General:Green=0",          "Settings - General:Red=1",
        "Settings - General:White=0",          "Settings - General:Yellow=1",
        "Settings - General:Cyan=0",           "Settings - General:Magenta=1",
        "Settings - General:Color TotSec=90",  "Settings - General:Color Sec=90",
        "Settings - General:Color Min Idx=0"};
    const std::vector<std::string> advanced{
        "Settings - Advanced:Speed=9", "Settings - Advanced:Reduce=1", "Settings - Advanced:Viewport=2",
        "Settings - Advanced:3D Effect=7", "Settings - Advanced:Auto Res=0"};
    // The first list is taken by value, so joining leaves the named lists unchanged for the later
    // comparisons.
    auto then = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> sync{"sync"};

    EXPECT_TRUE(store.SaveAppInfo());
    EXPECT_EQ(service.log, then(appInfo, sync));
    // Emptied between saves so that each comparison sees one save alone.
    service.log.clear();
    EXPECT_TRUE(store.SaveGeneralSettings(controls));
    EXPECT_EQ(service.log, then(general, sync));
    service.log.clear();
    EXPECT_TRUE(store.SaveAdvancedSettings());
    EXPECT_EQ(service.log, then(advanced, sync));
    service.log.clear();
    EXPECT_TRUE(store.SaveChangedSettings(controls, true, true));
    // The parts come in the same order as when saved singly, but with one sync at the end, not one
    // for each part. One OK thus brings the file up to date in a single step.
    EXPECT_EQ(service.log, then(then(then(appInfo, general), advanced), sync));
}

struct TotalCase {
    std::int16_t count;
    std::int16_t unit;
    // Empty when the result, or a step on the way to it, does not fit 16 bits.
    std::optional<std::int16_t> seconds;
};
void PrintTo(const TotalCase& c, std::ostream* os) { *os << c.count << " x unit " << c.unit; }

class TotalSecondsTest : public ::testing::TestWithParam<TotalCase> {};

TEST_P(TotalSecondsTest, CountTimesTheUnitInSixteenBits) {
    EXPECT_EQ(SettingsStore::TotalSeconds(GetParam().count, GetParam().unit), GetParam().seconds);
}

// Unit 0 leaves the count as it is; any other unit multiplies it by unit x 60. So 3 with unit 2 is
// 3 x 120 = 360, and -1 with unit -1 is -1 x -60 = 60. The limit lies between 546 x 60 = 32760,
// which fits, and 547 x 60 = 32820, which does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, TotalSecondsTest,
    ::testing::Values(TotalCase{30, 1, 1800}, TotalCase{5, 0, 5}, TotalCase{60, 0, 60},
                      TotalCase{1, 1, 60}, TotalCase{32767, 0, 32767}, TotalCase{-32768, 0, -32768},
                      TotalCase{546, 1, 32760}, TotalCase{547, 1, std::nullopt},
                      TotalCase{-546, 1, -32760}, TotalCase{-547, 1, std::nullopt},
                      TotalCase{3, 2, 360}, TotalCase{-1, -1, 60},
                      // unit x 60 is worked out first and overflows on its own
                      TotalCase{0, 547, std::nullopt}, TotalCase{0, 546, 0}));

struct MachineCase {
    const char* name;
    bool win95;
    std::int64_t memoryBytes;
    std::int32_t processor;
    bool lowEnd;
};
void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }

class LowEndMachineTest : public ::testing::TestWithParam<MachineCase> {};

// A machine is low-end when it runs Windows 95 and has either less than 17 units of memory or a
// 386 or 486 processor. On other systems neither counts.
TEST_P(LowEndMachineTest, OnlySmallOrOldWindows95MachinesAreLowEnd) {
    testing::FakeSystemLayer system;
    if (GetParam().win95) system.makeWin95();
    system.setMemoryBytes(GetParam().memoryBytes);
    system.setProcessorType(GetParam().processor);
    // The store needs a service to be built, but this answer comes from the system layer, so the
    // path need not exist.
    IniSettingsService unused("/nonexistent/tavro.ini");
    SaverSettings settings;
    SettingsStore store(unused, settings, system);
    EXPECT_EQ(store.IsLowEndMachine(), GetParam().lowEnd);
}

// A unit is 1000 x 1024 bytes, neither a million bytes nor a MiB. The limit of 17 units is
// 17,408,000 bytes, so a machine with 16 MiB, 16,777,216 bytes, lies below it.
constexpr std::int64_t kUnit = 1024000;
// The first two cases sit on either side of the limit, which itself is enough memory. A reported 0
// counts as small. The 64 GiB case needs 64-bit arithmetic: cut to 32 bits that size would become
// 0 and the machine would wrongly be low-end.
INSTANTIATE_TEST_SUITE_P(
    Machines, LowEndMachineTest,
    ::testing::Values(MachineCase{"Win95JustUnder17Units", true, 17 * kUnit - 1, 586, true},
                      MachineCase{"Win95At17Units", true, 17 * kUnit, 586, false},
                      MachineCase{"Win95SixteenMiB", true, 16 * 1024 * 1024, 586, true},
                      MachineCase{"Win95Big486", true, 64 * kUnit, 486, true},
                      MachineCase{"Win95Big386", true, 64 * kUnit, 386, true},
                      MachineCase{"Win95BigPentium", true, 64 * kUnit, 586, false},
                      MachineCase{"Win95NoMemoryReported", true, 0, 586, true},
                      MachineCase{"Win95BeyondTwoGiB", true, std::int64_t{64} << 30, 586, false},
                      MachineCase{"NtSmall486", false, 8 * kUnit, 486, false},
                      MachineCase{"NtModern", false, std::int64_t{16} << 30, 8664, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace tavro
