// The whole saver logic without a display: a settings file on disk, read by the real INI
// service and the real store, through set-up to frames, message and colour changes and the
// slow-down, against the recording control.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "display/theme.h"
#include "engine_rig.h"
#include "platform/posix/ini_settings_service.h"
#include "settings/settings_store.h"
#include "support/fake_system_layer.h"

namespace tavro::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

class SaverLogicEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavro-display-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        path_ = (root_ / "tavro.ini").string();
    }
    void TearDown() override { fs::remove_all(root_); }

    void writeSettingsFile(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

    // A rig whose settings load is the real store over the real INI file.
    std::unique_ptr<EngineRig> rigOverFile() {
        service_ = std::make_unique<IniSettingsService>(path_);
        auto rig = std::make_unique<EngineRig>();
        store_ = std::make_unique<SettingsStore>(*service_, rig->settings, system_);
        rig->random = ScriptedRandom(UniformDraws(5000));
        rig->load = [this] { return store_->LoadSaverSettings(); };
        return rig;
    }

    fs::path root_;
    std::string path_;
    FakeSystemLayer system_;
    std::unique_ptr<IniSettingsService> service_;
    std::unique_ptr<SettingsStore> store_;
};

TEST_F(SaverLogicEndToEnd, HandEditedFileDrivesTheWholeShow) {
    writeSettingsFile(
        "[Orvanel Tavro SS - Settings - General]\n"
        "Text TotSec=5\n"
        "Blue=1\nGreen=0\nRed=1\nWhite=0\nYellow=0\nCyan=0\nMagenta=0\n"
        "Color TotSec=20\n"
        "[Orvanel Tavro SS - Settings - Advanced]\n"
        "Speed=7\nViewport=3\n3D Effect=0\nReduce=5\nAuto Res=1\n");
    auto rig = rigOverFile();
    rig->timeOfDay.set(23, 30);
    rig->setUp();
    ASSERT_FALSE(rig->state.setupFailed);

    // 1280 x 720 lowered to 800 x 600, and 80% of that in twips, centred.
    EXPECT_THAT(rig->resolution.changes, ElementsAre(std::pair{800, 600}));
    EXPECT_EQ(rig->state.savedWidth, 1280);
    EXPECT_TRUE(rig->state.resolutionChanged);
    EXPECT_EQ(rig->control.integer(property::Width), 9600);
    EXPECT_EQ(rig->control.integer(property::Height), 7200);
    EXPECT_EQ(rig->control.integer(property::Left), 1200);
    EXPECT_EQ(rig->control.integer(property::Top), 900);
    EXPECT_EQ(rig->control.text(), "Orvanel");
    EXPECT_EQ(rig->control.integer(property::TextColor), 0xFF0000);
    EXPECT_EQ(rig->tmrText.intervalMs(), 1000);
    EXPECT_EQ(rig->tmrColor.intervalMs(), 3000);
    EXPECT_TRUE(rig->trmReduce.enabled());
    EXPECT_EQ(rig->state.frameDelayMs, 50);
    rig->control.clearLog();

    // 70 seconds of the run loop at 50 ms a frame.
    std::vector<std::string> texts;
    std::vector<std::int32_t> colours;
    double lowest = 0, highest = -100;
    std::uint32_t slowedAt = 0;
    const std::uint32_t start = rig->clock.nowMs();
    while (rig->clock.nowMs() - start < 70000) {
        rig->runPass();
        for (const auto& access : rig->control.accesses()) {
            ASSERT_TRUE(access.succeeded);
            ASSERT_NE(access.name, property::AngleY);
            ASSERT_NE(access.name, property::AngleZ);
            if (access.isWrite() && access.name == property::Text)
                texts.push_back(std::get<std::string>(access.value));
            if (access.isWrite() && access.name == property::TextColor)
                colours.push_back(std::get<std::int32_t>(access.value));
        }
        rig->control.clearLog();
        const double z = rig->control.number(property::PositionZ);
        lowest = std::min(lowest, z);
        highest = std::max(highest, z);
        if (!slowedAt && rig->state.frameDelayMs == 1000) slowedAt = rig->clock.nowMs() - start;
    }
    ASSERT_FALSE(rig->state.setupFailed);

    // A message every 5 s, in order; a colour every 21 s, Blue and Red in turn after Blue.
    ASSERT_GE(texts.size(), 11u);
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], MessageText(static_cast<std::int16_t>(i + 2)));
    EXPECT_THAT(colours, ElementsAre(0x0000FF, 0xFF0000, 0x0000FF));
    // Effect 0: X only, between about -8.3 and -3.7 once the text has come into range.
    EXPECT_GT(rig->control.number(property::AngleX), 0.0);
    EXPECT_LT(lowest, -8.0);
    EXPECT_GE(lowest, -8.3 - 1e-9);
    // 23:30 lies in "11PM - 7AM": the first slow-down check, after a minute, slows the frames.
    EXPECT_GE(slowedAt, 60000u);
    EXPECT_LT(slowedAt, 61100u);
}

TEST_F(SaverLogicEndToEnd, NoFileRunsWithTheSaversDefaults) {
    auto rig = rigOverFile();
    rig->setUp();
    ASSERT_FALSE(rig->state.setupFailed);
    EXPECT_EQ(rig->control.integer(property::Width), 11520);  // 60% of 19200 twips
    EXPECT_TRUE(rig->resolution.changes.empty());
    EXPECT_EQ(rig->control.integer(property::TextColor), 0xFF0000);
    EXPECT_TRUE(rig->state.colourWithMessage);
    EXPECT_EQ(rig->state.frameDelayMs, 1);
    EXPECT_EQ(rig->state.zoomMin, -10);
    EXPECT_TRUE(rig->trmReduce.enabled());
    EXPECT_EQ(rig->tmrText.intervalMs(), 4000);

    rig->clock.advance(30000);
    rig->control.clearLog();
    rig->engine.MessageTimerTick();
    EXPECT_THAT(rig->control.trace(), ElementsAre("w:TextColor", "w:Text"));
    EXPECT_EQ(rig->control.text(), "Love");
    EXPECT_NE(rig->control.integer(property::TextColor), 0xFF0000);
}

TEST_F(SaverLogicEndToEnd, BadValuesInTheFile) {
    // A speed that is not a number reads as 0 and runs at the default speed, not a zero delay.
    writeSettingsFile("[Orvanel Tavro SS - Settings - Advanced]\nSpeed=abc\n3D Effect=12\nViewport=-1\n");
    auto lenient = rigOverFile();
    lenient->setUp();
    ASSERT_FALSE(lenient->state.setupFailed);
    EXPECT_EQ(lenient->state.frameDelayMs, 1);
    EXPECT_EQ(lenient->state.zoomMax, -1);
    EXPECT_EQ(lenient->control.integer(property::Width), 11520);

    // A number too large for its field fails the load: no show at all.
    writeSettingsFile("[Orvanel Tavro SS - Settings - Advanced]\nSpeed=99999\n");
    auto failing = rigOverFile();
    failing->setUp();
    EXPECT_TRUE(failing->state.setupFailed);
    EXPECT_TRUE(failing->control.accesses().empty());
    EXPECT_FALSE(failing->tmrText.enabled());
}

}  // namespace
}  // namespace tavro::testing
