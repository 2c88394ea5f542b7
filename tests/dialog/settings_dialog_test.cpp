/*
 * Checks the settings dialog's logic without a window or a settings file. User actions go in
 * through SettingsDialog, and results are read back from the fake view, the settings shared with
 * the store, and the in-memory service. A typical case puts stored values into the service first
 * and then calls open(), which loads General; Advanced is read on the first visit to its tab.
 * Edits reach the settings at once but the service only on Apply or OK, so the tests look at both.
 * The last tests check the functions for the system summary, centring and links on their own.
 */
#include "dialog/settings_dialog.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "dialog/centring.h"
#include "dialog/fake_dialog_view.h"
#include "support/memory_settings_service.h"
#include "dialog/support_links.h"
#include "dialog/system_summary.h"
#include "settings/default_settings.h"
#include "support/fake_system_layer.h"

namespace tavro::dialog {
namespace {

using C = ControlId;
// These are the section names in the store; a test that puts a key under the wrong one leaves the
// dialog showing its default.
constexpr const char* kGeneral = "Settings - General";
constexpr const char* kAdvanced = "Settings - Advanced";

// One dialog on an in-memory store, loaded as the form loads it.
class DialogTest : public ::testing::Test {
protected:
    // The order of these members matters: the store is built from service, settings and system, so
    // they must be declared before it. The dialog comes last and is therefore destroyed before the
    // objects it was given.
    testing::FakeDialogView view;
    testing::MemorySettingsService service;
    testing::FakeSystemLayer system;
    SaverSettings settings;
    SettingsStore store{service, settings, system, "/opt/tavro/bin"};
    std::unique_ptr<SettingsDialog> dialog;

    // Values a test wants loaded must be in the service before this call, because Form_Load reads
    // General here. A second call replaces the dialog but keeps the view, the settings and the
    // service as they are.
    SettingsDialog& open() {
        dialog = std::make_unique<SettingsDialog>(
            view, store, settings, system,
            DialogConfiguration{"https://www.example.com/tavro", "support@example.com",
                                "the settings file\n/home/u/.config/tavro/tavro.ini",
                                "Check that you may write there."});
        dialog->Form_Load();
        return *dialog;
    }
    // Called before open(), so that the dialog meets the small machine from its first load.
    void makeLowEnd() {
        system.makeWin95();
        system.setMemoryBytes(16 * 1024 * 1024);
    }
    // One digit per colour in the order Blue, Green, Red, White, Yellow, Cyan, Magenta. The
    // default "1110111" therefore has White off and the other six on.
    std::string colours() const {
        std::string flags;
        for (auto flag : settings.colourEnabled) flags += std::to_string(flag);
        return flags;
    }
    // Same order as colours(), but read from the dialog's check boxes, so comparing the two shows
    // whether boxes and settings agree. It needs open() first, as the dialog pointer is null until
    // then.
    std::string boxes() const {
        std::string values;
        for (ControlId box : kColourBoxes) values += std::to_string(dialog->checkValue(box));
        return values;
    }
};

TEST_F(DialogTest, FreshLoadShowsTheDefaultsUnchangedAndLeavesAdvancedUnread) {
    SettingsDialog& d = open();
    EXPECT_EQ(d.countText(C::txtChgText), "30");
    EXPECT_EQ(d.countText(C::txtChgCol), "30");
    EXPECT_EQ(d.listIndex(C::cboChgText), 0);
    EXPECT_EQ(d.listIndex(C::cboChgColor), 0);
    EXPECT_EQ(view.items[C::cboChgText], (std::vector<std::string>{"second(s)", "minutes(s)"}));
    EXPECT_EQ(boxes(), "1110111");
    EXPECT_EQ(colours(), "1110111");
    EXPECT_EQ(settings.textIntervalSeconds, 30);
    EXPECT_EQ(settings.colourIntervalSeconds, 30);
    EXPECT_FALSE(d.generalChanged());
    EXPECT_FALSE(d.advancedChanged());
    EXPECT_TRUE(d.advancedLoadPending());
    EXPECT_FALSE(view.enabled[C::cmdApply]);
    EXPECT_EQ(view.tab, Tab::General);
    EXPECT_EQ(service.sectionsRead.count(kAdvanced), 0u);
    // Speed is 9 once Advanced has loaded its default, so 0 here shows that nothing has touched
    // the Advanced settings yet.
    EXPECT_EQ(settings.speed, 0);
    EXPECT_TRUE(view.items[C::cbo3DEffect].empty());
}

TEST_F(DialogTest, UnitListsShowSecondsBeforeAnyLoad) {
    // Built directly, without open(), so that Form_Load does not run and what the view holds comes
    // from the constructor alone.
    SettingsDialog d(view, store, settings, system, DialogConfiguration{});
    for (ControlId unit : {C::cboChgText, C::cboChgColor}) {
        EXPECT_EQ(view.items[unit], (std::vector<std::string>{"second(s)", "minutes(s)"}));
        EXPECT_EQ(view.listIndexes[unit], 0);
    }
    EXPECT_EQ(d.upDown(C::udText).max(), 60);
    EXPECT_TRUE(service.sectionsRead.empty());
    EXPECT_FALSE(d.generalChanged()) << "nobody chose the unit shown";
}

TEST_F(DialogTest, LoadPlacesTheFormAndCentresTheTitles) {
    open();
    // With the fake desktop this is (19200 - 6060) / 2 = 6570 across and (10800 - 5124) / 2 = 2838
    // down.
    EXPECT_EQ(view.formLeft, (1280 * 15 - 6060) / 2);
    EXPECT_EQ(view.formTop, (720 * 15 - 5124) / 2);
    const int titleWidth = static_cast<int>(view.texts[C::lblMainTitle].size()) * 7;
    // The form is 6060 twips wide at 15 twips per pixel, which gives the 404 pixels used here. The
    // main title is centred on the form in pixels, the subtitle below on the tab in twips.
    EXPECT_EQ(view.leftPixels[C::lblMainTitle], (404 - titleWidth) / 2);
    EXPECT_EQ(view.texts[C::lblVersion], "Version 2.0 for Windows 95/98");
    // The tab is 385 * 15 = 5775 twips and the 18-character subtitle 1890, so the left edge is
    // 3885 / 2 = 1942 after integer division.
    EXPECT_EQ(view.leftTwips[C::lblSubTitle], (385 * 15 - 18 * 7 * 15) / 2);
}

TEST_F(DialogTest, StoredIntervalsLoadAsCountAndUnit) {
    // Three keys describe one interval and must agree: 30 in unit 1 (minutes) is 1800 seconds. The
    // colour interval leaves its unit out, and 45 is then taken as seconds.
    service.put(kGeneral, "Text TotSec", "1800");
    service.put(kGeneral, "Text Sec", "30");
    service.put(kGeneral, "Text Min Idx", "1");
    service.put(kGeneral, "Color Sec", "45");
    service.put(kGeneral, "Color TotSec", "45");
    SettingsDialog& d = open();
    EXPECT_EQ(d.listIndex(C::cboChgText), 1);
    EXPECT_EQ(d.countText(C::txtChgText), "30");
    EXPECT_EQ(settings.textIntervalSeconds, 1800);
    // The upper limit follows the loaded unit: 30 for minutes, 60 for seconds.
    EXPECT_EQ(d.upDown(C::udText).max(), 30);
    EXPECT_EQ(d.countText(C::txtChgCol), "45");
    EXPECT_EQ(settings.colourIntervalSeconds, 45);
    EXPECT_FALSE(d.generalChanged());
}

TEST_F(DialogTest, ChoosingAUnitResetsTheCount) {
    SettingsDialog& d = open();
    d.userChoosesItem(C::cboChgText, 1);
    // The old count of 30 is not carried over to the new unit. Minutes start at 1, so the interval
    // becomes 60 seconds; going back to seconds starts at 5.
    EXPECT_EQ(d.countText(C::txtChgText), "1");
    EXPECT_EQ(settings.textIntervalSeconds, 60);
    EXPECT_TRUE(d.generalChanged());
    EXPECT_TRUE(view.enabled[C::cmdApply]);
    d.userChoosesItem(C::cboChgText, 0);
    EXPECT_EQ(d.countText(C::txtChgText), "5");
    EXPECT_EQ(settings.textIntervalSeconds, 5);
    // The entry already chosen raises nothing: the count stays.
    d.userStepsUpDown(C::udText, +1);
    d.userChoosesItem(C::cboChgText, 0);
    // The step took the count from 5 to 10. Had choosing the same entry again reset it, 5 would be
    // shown.
    EXPECT_EQ(d.countText(C::txtChgText), "10");
}

TEST_F(DialogTest, UpDownStepsByTheUnitsIncrementWithinItsRange) {
    SettingsDialog& d = open();
    // From 30 in steps of 5, the sixth step reaches 60 and the other four must leave it there.
    for (int i = 0; i < 10; ++i) d.userStepsUpDown(C::udColor, +1);
    EXPECT_EQ(d.countText(C::txtChgCol), "60");
    EXPECT_EQ(settings.colourIntervalSeconds, 60);
    d.userStepsUpDown(C::udColor, -1);
    EXPECT_EQ(d.countText(C::txtChgCol), "55");
    d.userChoosesItem(C::cboChgColor, 1);
    // Forty steps are more than the range from 1 to 30 needs, so both loops run into a limit and
    // show that the count stops instead of wrapping round.
    for (int i = 0; i < 40; ++i) d.userStepsUpDown(C::udColor, +1);
    EXPECT_EQ(d.countText(C::txtChgCol), "30");
    EXPECT_EQ(settings.colourIntervalSeconds, 1800);
    for (int i = 0; i < 40; ++i) d.userStepsUpDown(C::udColor, -1);
    EXPECT_EQ(d.countText(C::txtChgCol), "1");
    EXPECT_EQ(settings.colourIntervalSeconds, 60);
}

TEST_F(DialogTest, GeneralDefaultsMarkOnlyWhatDiffers) {
    SettingsDialog& d = open();
    // Get Defaults marks the tab by comparing values, not because the button was pressed.
    d.cmdGenDef_Click();
    EXPECT_FALSE(d.generalChanged()) << "every value already held its default";
    EXPECT_FALSE(view.enabled[C::cmdApply]);

    d.userChoosesItem(C::cboChgText, 1);
    d.userClicksCheckBox(C::chkWhite);
    d.userClicksCheckBox(C::chkRed);
    // Applying clears the mark, so the one checked after the next Get Defaults can only come from
    // that button. It also stores unit 1, which the last check expects to find still there.
    d.cmdApply_Click();
    ASSERT_FALSE(d.generalChanged());
    d.cmdGenDef_Click();
    EXPECT_TRUE(d.generalChanged());
    EXPECT_EQ(d.listIndex(C::cboChgText), 0);
    EXPECT_EQ(d.countText(C::txtChgText), "30");
    EXPECT_EQ(settings.textIntervalSeconds, 30);
    EXPECT_EQ(colours(), "1110111");
    EXPECT_EQ(boxes(), "1110111");
    EXPECT_EQ(service.get(kGeneral, "Text Min Idx"), "1") << "defaults are not saved by themselves";
}

TEST_F(DialogTest, KeepOneColourChecksBlueWhenTheLastColourIsCleared) {
    SettingsDialog& d = open();
    // White is off from the start, so clearing these five leaves Magenta as the last colour.
    for (ControlId box : {C::chkBlue, C::chkGreen, C::chkRed, C::chkYellow, C::chkCyan}) {
        d.userClicksCheckBox(box);
    }
    EXPECT_EQ(colours(), "0000001");
    // Clearing Magenta would leave no colour, so Blue is ticked in its place, in the settings and
    // the view as well as in the dialog.
    d.userClicksCheckBox(C::chkMagenta);
    EXPECT_EQ(colours(), "1000000");
    EXPECT_EQ(boxes(), "1000000");
    EXPECT_EQ(view.checkValues[C::chkBlue], 1);
    EXPECT_TRUE(d.generalChanged());
    // Blue alone cannot be cleared.
    d.userClicksCheckBox(C::chkBlue);
    EXPECT_EQ(boxes(), "1000000");
    EXPECT_EQ(colours(), "1000000");
}

TEST_F(DialogTest, StoredDataWithoutColoursLoadsSevenClearBoxes) {
    for (const char* name : {"Blue", "Green", "Red", "White", "Yellow", "Cyan", "Magenta"}) {
        service.put(kGeneral, name, "0");
    }
    SettingsDialog& d = open();
    // The rule that keeps one colour applies to the user's clicks and not to loading: seven stored
    // zeros are shown as they are, and the tab is not marked as changed.
    EXPECT_EQ(boxes(), "0000000");
    EXPECT_EQ(colours(), "0000000");
    EXPECT_FALSE(d.generalChanged());
}

// A file of valid choices that all differ from the defaults, with one value damaged: the
// damaged setting shows its default, every other one loads, and saves leave the damaged value
// as stored until the user replaces it.
struct RefusedValue {
    const char* key;
    const char* value;
    // An interval is spread over three keys, so one bad value among them keeps all three; a colour
    // or an Advanced setting keeps just its own key.
    std::vector<const char*> keptKeys;  // the keys of the setting that could not be shown
};

class RefusedValueTest : public DialogTest, public ::testing::WithParamInterface<RefusedValue> {
protected:
    void storeChoices() {
        // The first entry spells out std::pair so that the element type can be deduced; the braced
        // entries after it are converted to that type.
        for (auto [key, value] : {std::pair{"Text TotSec", "120"}, {"Text Sec", "2"},
                                  {"Text Min Idx", "1"}, {"Red", "0"}, {"White", "1"},
                                  {"Cyan", "0"}, {"Color TotSec", "45"}, {"Color Sec", "45"}}) {
            service.put(kGeneral, key, value);
        }
        for (auto [key, value] : {std::pair{"Speed", "4"}, {"Viewport", "3"}, {"3D Effect", "5"},
                                  {"Reduce", "4"}, {"Auto Res", "1"}}) {
            service.put(kAdvanced, key, value);
        }
        // Written last, so that the damaged value replaces the valid one stored above under the
        // same key.
        service.put(IsAdvanced() ? kAdvanced : kGeneral, GetParam().key, GetParam().value);
    }
    // Chooses the section for the damaged key. A new Advanced key used in the cases must be added
    // to this list, or its value would be put under General. The comparison goes through
    // std::string because two char pointers would compare addresses.
    bool IsAdvanced() const {
        for (const char* key : {"Speed", "Viewport", "3D Effect", "Reduce", "Auto Res"}) {
            if (std::string(GetParam().key) == key) return true;
        }
        return false;
    }
    // True for a key whose stored value is expected to be refused, which is when the tests look
    // for the default instead of the stored choice.
    bool kept(const std::string& key) const {
        for (const char* k : GetParam().keptKeys) {
            if (key == k) return true;
        }
        return false;
    }
};

TEST_P(RefusedValueTest, ShowsTheDefaultThereLoadsTheRestAndSavesKeepTheStoredValue) {
    storeChoices();
    // A copy taken before the dialog exists, so the values after saving can be compared with what
    // was stored at the start.
    const testing::MemorySettingsService before = service;
    SettingsDialog& d = open();
    // Without this visit the Advanced settings would not be loaded, and neither their values nor
    // their kept keys could be checked.
    d.userSelectsTab(Tab::Advanced);
    EXPECT_FALSE(d.generalChanged());
    EXPECT_FALSE(d.advancedChanged());
    EXPECT_TRUE(view.warnings.empty());
    const auto shows = [&](const char* key, const std::string& stored, const std::string& fallback) {
        return kept(key) ? fallback : stored;
    };
    EXPECT_EQ(d.countText(C::txtChgText), shows("Text Sec", "2", "30"));
    EXPECT_EQ(d.listIndex(C::cboChgText), kept("Text Min Idx") ? 0 : 1);
    EXPECT_EQ(settings.textIntervalSeconds, kept("Text TotSec") ? 30 : 120);
    // The stored choices turn Red and Cyan off and White on, which changes the default "1110111"
    // to "1101101". A damaged Red or Cyan shows its default instead, so its digit goes back to 1.
    std::string expectedBoxes = "1101101";
    if (kept("Red")) expectedBoxes[2] = '1';
    if (kept("Cyan")) expectedBoxes[5] = '1';
    EXPECT_EQ(boxes(), expectedBoxes);
    EXPECT_EQ(colours(), expectedBoxes);
    EXPECT_EQ(d.countText(C::txtChgCol), shows("Color Sec", "45", "30"));
    EXPECT_EQ(d.sliderPosition(), kept("Speed") ? 9 : 4);
    EXPECT_EQ(d.listIndex(C::cboScreenSiz), kept("Viewport") ? 2 : 3);
    EXPECT_EQ(d.listIndex(C::cbo3DEffect), kept("3D Effect") ? 7 : 5);
    EXPECT_EQ(d.listIndex(C::cboReduce), kept("Reduce") ? 1 : 4);
    EXPECT_EQ(d.selectedResolution(), kept("Auto Res") ? 0 : 1);
    EXPECT_EQ(d.keptKeys().size(), GetParam().keptKeys.size());

    // An edit elsewhere on each tab, then Apply on each and OK: the damaged value stays stored,
    // but for a colour, which the click on Yellow saves as shown with the others.
    d.userChoosesItem(C::cboReduce, 6);
    d.cmdApply_Click();
    // Apply worked on the Advanced tab that was showing; the General edit below is left for OK to
    // save.
    d.userSelectsTab(Tab::General);
    d.userClicksCheckBox(C::chkYellow);
    d.cmdOK_Click();
    const char* section = IsAdvanced() ? kAdvanced : kGeneral;
    for (const char* key : GetParam().keptKeys) {
        if (std::string(key) == "Reduce") continue;  // the user's own choice, below
        // The seven colours are saved together as shown, so the click on Yellow also replaces a
        // damaged Red such as "3" with "1".
        if (std::string(key) == "Red" || std::string(key) == "Cyan") {
            EXPECT_EQ(service.get(section, key), "1") << key << " shown ticked";
            continue;
        }
        EXPECT_EQ(service.get(section, key), before.get(section, key)) << key;
    }
    EXPECT_EQ(service.get(kGeneral, "Yellow"), "0");
    EXPECT_EQ(service.get(kAdvanced, "Reduce"), "6");
    // Reduce was edited on the same tab, so this shows that saving one Advanced setting neither
    // alters a valid neighbour nor overwrites a damaged one.
    EXPECT_EQ(service.get(kAdvanced, "3D Effect"), kept("3D Effect") ? before.get(kAdvanced, "3D Effect") : "5");
}

TEST_P(RefusedValueTest, GetDefaultsWorksAndThenEveryKeyIsSaved) {
    storeChoices();
    SettingsDialog& d = open();
    d.userSelectsTab(Tab::Advanced);
    d.cmdAdvDef_Click();
    // Holds in each case, because at most one Advanced setting is damaged and shown as its
    // default; the others still differ.
    EXPECT_TRUE(d.advancedChanged()) << "the stored values differ from the defaults";
    d.cmdApply_Click();
    d.userSelectsTab(Tab::General);
    d.cmdGenDef_Click();
    EXPECT_TRUE(d.generalChanged());
    d.cmdApply_Click();
    // Get Defaults counts as a choice even where the default was already on show. A damaged Speed
    // is shown as 9 and set to 9 again, yet the stored "12" must now give way to "9".
    EXPECT_TRUE(d.keptKeys().empty());
    EXPECT_EQ(service.get(kAdvanced, "Speed"), "9");
    EXPECT_EQ(service.get(kAdvanced, "Viewport"), "2");
    EXPECT_EQ(service.get(kAdvanced, "3D Effect"), "7");
    EXPECT_EQ(service.get(kAdvanced, "Reduce"), "1");
    EXPECT_EQ(service.get(kAdvanced, "Auto Res"), "0");
    EXPECT_EQ(service.get(kGeneral, "Text TotSec"), "30");
    EXPECT_EQ(service.get(kGeneral, "Text Min Idx"), "0");
    EXPECT_EQ(service.get(kGeneral, "Red"), "1");
    EXPECT_EQ(service.get(kGeneral, "Cyan"), "1");
    EXPECT_EQ(service.get(kGeneral, "Color Sec"), "30");
}

// The values lie just outside or far outside what a control can show: the unit list has entries 0
// and 1, Viewport 0 to 4, Reduce 0 to 7. 99999999999 does not even fit a 32-bit integer, so
// reading the number has to cope with overflow as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedValueTest,
    ::testing::Values(
        RefusedValue{"Text Min Idx", "2", {"Text TotSec", "Text Sec", "Text Min Idx"}},
        RefusedValue{"Text Min Idx", "-1", {"Text TotSec", "Text Sec", "Text Min Idx"}},
        RefusedValue{"Text TotSec", "99999999999", {"Text TotSec", "Text Sec", "Text Min Idx"}},
        RefusedValue{"Red", "3", {"Red"}},
        RefusedValue{"Cyan", "40000", {"Cyan"}},
        RefusedValue{"Color Min Idx", "7", {"Color TotSec", "Color Sec", "Color Min Idx"}},
        RefusedValue{"Speed", "12", {"Speed"}},
        RefusedValue{"Speed", "99999", {"Speed"}},
        RefusedValue{"Viewport", "7", {"Viewport"}},
        RefusedValue{"3D Effect", "-1", {"3D Effect"}},
        RefusedValue{"Reduce", "8", {"Reduce"}},
        RefusedValue{"Auto Res", "3", {"Auto Res"}}),
    [](const ::testing::TestParamInfo<RefusedValue>& test) {
        std::string name;
        for (const char c : std::string(test.param.key)) {
            // Test names may hold letters and digits but no spaces, so "3D Effect" becomes
            // "3DEffect". The cast is needed because isalnum is undefined for negative char
            // values.
            if (std::isalnum(static_cast<unsigned char>(c))) name += c;
        }
        // The index keeps names unique when a key occurs twice, as in TextMinIdx_0 and
        // TextMinIdx_1.
        return name + "_" + std::to_string(test.index);
    });

// A colour value no box can show loads as the box's default; once the user edits the colours,
// the file enables exactly the boxes shown ticked, so it never ends with no colour at all.
TEST_F(DialogTest, AColourShownTickedIsSavedEnabledOnceTheColoursAreEdited) {
    service.put(kGeneral, "Yellow", "-1");
    SettingsDialog& d = open();
    EXPECT_EQ(boxes(), "1110111");
    // White is already off, so unticking these five leaves Yellow alone, the box whose tick comes
    // from the default and not from the file.
    for (ControlId box : {C::chkBlue, C::chkGreen, C::chkRed, C::chkCyan, C::chkMagenta}) {
        d.userClicksCheckBox(box);
    }
    EXPECT_EQ(boxes(), "0000100");
    d.cmdApply_Click();
    std::string saved;
    for (const char* name : {"Blue", "Green", "Red", "White", "Yellow", "Cyan", "Magenta"}) {
        saved += service.get(kGeneral, name);
    }
    // Yellow must be stored as 1 here. Had its "-1" been kept, the file would hold no valid
    // enabled colour.
    EXPECT_EQ(saved, "0000100");
}

// The count box decides the seconds: a stored count that does not give the stored total would
// replace, at the first save, an interval the user never saw.
TEST_F(DialogTest, AnIntervalWhoseCountDisagreesIsShownAsTheDefaultAndKept) {
    // The counts are text that is no number, a number that gives 7 seconds instead of 40, a string
    // of 3,145,728 digits, and an empty string.
    for (const std::string& count : std::vector<std::string>{"abc", "7", std::string(3 << 20, '4'), ""}) {
        // Shortened so that a failure does not print the three million digits.
        SCOPED_TRACE(count.substr(0, 8));
        // Assigned in place, so the store goes on using the same service object while the keys
        // saved in the previous round are gone.
        service = testing::MemorySettingsService{};
        service.put(kGeneral, "Color TotSec", "40");
        service.put(kGeneral, "Color Sec", count);
        SettingsDialog& d = open();
        EXPECT_EQ(d.countText(C::txtChgCol), "30");
        EXPECT_EQ(settings.colourIntervalSeconds, 30);
        // An edit to the other interval gives OK something to save in the same section. Text goes
        // from 30 to 35, while the colour keys must come through untouched.
        d.userStepsUpDown(C::udText, 1);
        d.cmdOK_Click();
        EXPECT_EQ(service.get(kGeneral, "Color TotSec"), "40");
        EXPECT_EQ(service.get(kGeneral, "Color Sec"), count);
        EXPECT_EQ(service.get(kGeneral, "Text TotSec"), "35");
    }
}

TEST_F(DialogTest, ReplacingAKeptValueSavesTheUsersChoice) {
    service.put(kAdvanced, "Speed", "12");
    service.put(kGeneral, "Text Min Idx", "5");
    SettingsDialog& d = open();
    // The refused unit 5 was shown as seconds, so choosing minutes is a real change. It releases
    // the whole interval, and unit 1 is saved with its 60 seconds.
    d.userChoosesItem(C::cboChgText, 1);
    d.cmdApply_Click();
    EXPECT_EQ(service.get(kGeneral, "Text Min Idx"), "1");
    EXPECT_EQ(service.get(kGeneral, "Text TotSec"), "60");
    d.userSelectsTab(Tab::Advanced);
    d.userMovesSlider(3);
    d.cmdApply_Click();
    EXPECT_EQ(service.get(kAdvanced, "Speed"), "3");
    EXPECT_TRUE(d.keptKeys().empty());
}

TEST_F(DialogTest, FirstVisitToAdvancedLoadsItWithoutMarkingIt) {
    // Two settings are stored and three are not, so one visit shows both loaded values and
    // defaults.
    service.put(kAdvanced, "Speed", "4");
    service.put(kAdvanced, "3D Effect", "2");
    SettingsDialog& d = open();
    d.userSelectsTab(Tab::Advanced);
    EXPECT_FALSE(d.advancedLoadPending());
    EXPECT_FALSE(d.advancedChanged());
    EXPECT_FALSE(view.enabled[C::cmdApply]);
    EXPECT_EQ(d.sliderPosition(), 4);
    EXPECT_EQ(settings.speed, 4);
    EXPECT_EQ(d.listIndex(C::cbo3DEffect), 2);
    EXPECT_EQ(d.listIndex(C::cboScreenSiz), 2);
    EXPECT_EQ(d.listIndex(C::cboReduce), 1);
    EXPECT_EQ(d.selectedResolution(), 0);
    EXPECT_EQ(view.items[C::cboReduce].size(), 8u);
    EXPECT_EQ(view.items[C::cbo3DEffect].size(), 9u);
    EXPECT_EQ(view.items[C::cboScreenSiz].size(), 5u);
    EXPECT_EQ(view.texts[C::lblInfo].substr(0, 15), "V5.0  (Build 21");
}

TEST_F(DialogTest, AdvancedEditsMarkOnlyRealChanges) {
    SettingsDialog& d = open();
    d.userSelectsTab(Tab::Advanced);
    d.userChoosesItem(C::cboReduce, 1);  // already chosen
    // The slider already stands at 9, so this move, like the choice before it, changes nothing.
    d.userMovesSlider(9);
    EXPECT_FALSE(d.advancedChanged());
    d.userSelectsOption(2);
    d.userSelectsOption(0);
    EXPECT_TRUE(d.advancedChanged()) << "choosing back does not unmark the tab";
    EXPECT_EQ(settings.autoRes, 0);
    d.userMovesSlider(3);
    d.userChoosesItem(C::cboScreenSiz, 4);
    EXPECT_EQ(settings.speed, 3);
    EXPECT_EQ(settings.viewport, 4);
    // Apply clears the mark and saves 0 for Auto Res, the option the user came back to.
    d.cmdApply_Click();
    EXPECT_EQ(service.get(kAdvanced, "Auto Res"), "0");
    EXPECT_EQ(service.get(kAdvanced, "Speed"), "3");
    EXPECT_FALSE(d.advancedChanged());
}

TEST_F(DialogTest, AdvancedDefaults) {
    service.put(kAdvanced, "Auto Res", "1");
    SettingsDialog& d = open();
    d.userSelectsTab(Tab::Advanced);
    d.cmdAdvDef_Click();
    // Auto Res is the one setting that differs here, and one is enough to mark the tab. After
    // Apply all values are equal, so the second press marks nothing.
    EXPECT_TRUE(d.advancedChanged());
    EXPECT_EQ(settings.autoRes, 0);
    EXPECT_EQ(d.selectedResolution(), 0);
    d.cmdApply_Click();
    d.cmdAdvDef_Click();
    EXPECT_FALSE(d.advancedChanged()) << "all five already held their defaults";
}

// A host's panel offers DialogDefaultSettings as its defaults: they must be what this dialog
// shows on a fresh machine.
TEST_F(DialogTest, FreshLoadOfBothTabsShowsTheDefaultsAShowStartsFrom) {
    SettingsDialog& d = open();
    // Visiting the tab fills the Advanced fields of settings; until then they do not hold the
    // dialog's defaults and the comparison would fail.
    d.userSelectsTab(Tab::Advanced);
    const SaverSettings defaults = DialogDefaultSettings();
    EXPECT_EQ(settings.textIntervalSeconds, defaults.textIntervalSeconds);
    EXPECT_EQ(settings.colourIntervalSeconds, defaults.colourIntervalSeconds);
    EXPECT_EQ(settings.colourEnabled, defaults.colourEnabled);
    EXPECT_EQ(settings.speed, defaults.speed);
    EXPECT_EQ(settings.viewport, defaults.viewport);
    EXPECT_EQ(settings.effect, defaults.effect);
    EXPECT_EQ(settings.reduceWindow, defaults.reduceWindow);
    EXPECT_EQ(settings.autoRes, defaults.autoRes);
}

TEST_F(DialogTest, LowEndMachineGetsTheLighterAdvancedDefaults) {
    makeLowEnd();
    SettingsDialog& d = open();
    d.userSelectsTab(Tab::Advanced);
    // On this machine the defaults are Viewport 0 and Auto Res 2, where the ordinary fake system
    // gets 2 and 0. Speed, effect and Reduce have the same defaults on both.
    EXPECT_EQ(d.listIndex(C::cboScreenSiz), 0);
    EXPECT_EQ(d.selectedResolution(), 2);
    // Both settings are moved off their defaults first, so that Get Defaults has something to
    // restore.
    d.userChoosesItem(C::cboScreenSiz, 3);
    d.userSelectsOption(1);
    d.cmdAdvDef_Click();
    EXPECT_EQ(settings.viewport, 0);
    EXPECT_EQ(settings.autoRes, 2);
    EXPECT_EQ(settings.speed, 9);
    EXPECT_EQ(settings.effect, 7);
    EXPECT_EQ(settings.reduceWindow, 1);
}

TEST_F(DialogTest, InformationTabsDisableApplyAndKeepPendingChanges) {
    SettingsDialog& d = open();
    d.userClicksCheckBox(C::chkWhite);
    for (Tab info : {Tab::Support, Tab::About}) {
        d.userSelectsTab(info);
        EXPECT_FALSE(view.enabled[C::cmdApply]);
        d.userSelectsTab(Tab::General);
        // The pending change turns Apply on again on returning to General, without a new edit.
        EXPECT_TRUE(view.enabled[C::cmdApply]);
    }
    d.userSelectsTab(Tab::Support);
    EXPECT_EQ(view.texts[C::lblTitle], "Brightfold");
    // The ten-character title is 1050 twips wide, so the left edge is (5775 - 1050) / 2 = 2362.
    EXPECT_EQ(view.leftTwips[C::lblTitle], (385 * 15 - 10 * 7 * 15) / 2);
    // The click is sent although the button is disabled, so the handler itself has to check the
    // tab.
    d.cmdApply_Click();
    EXPECT_EQ(service.sectionsWritten.count(kGeneral), 0u) << "Apply does nothing on Support";
    EXPECT_TRUE(d.generalChanged());
}

TEST_F(DialogTest, FailedSavesAreReportedAndLoseNothing) {
    SettingsDialog& d = open();
    d.userClicksCheckBox(C::chkWhite);
    // From here on the service reports failure when it is asked to write its data out.
    service.syncFails = true;
    d.cmdApply_Click();
    ASSERT_EQ(view.warnings.size(), 1u);
    EXPECT_NE(view.warnings[0].find("the settings file\n/home/u/.config/tavro/tavro.ini"),
              std::string::npos);
    EXPECT_NE(view.warnings[0].find("Check that you may write there."), std::string::npos);
    // The mark has to survive a failed save; otherwise the next OK would find nothing to save and
    // close without storing the change.
    EXPECT_TRUE(d.generalChanged());
    EXPECT_TRUE(view.enabled[C::cmdApply]);
    d.cmdOK_Click();
    EXPECT_EQ(view.warnings.size(), 2u);
    EXPECT_EQ(view.closed, 0) << "OK keeps the dialog open when the save failed";
    // The same change is saved on the retry with no further edit, and only then does the dialog
    // close.
    service.syncFails = false;
    d.cmdOK_Click();
    EXPECT_EQ(view.closed, 1);
    EXPECT_EQ(service.get(kGeneral, "White"), "1");
}

TEST_F(DialogTest, HelpThatCannotBeFoundIsReported) {
    SettingsDialog& d = open();
    // The help document is available at first, so no warning may appear; the second click meets
    // the failure.
    d.cmdHelp_Click();
    EXPECT_TRUE(view.warnings.empty());
    view.helpAvailable = false;
    d.cmdHelp_Click();
    ASSERT_EQ(view.warnings.size(), 1u);
    EXPECT_NE(view.warnings[0].find("tavroscr.html"), std::string::npos);
}

TEST_F(DialogTest, LinksOpenTheHomePageAndAMailWithItsSubject) {
    SettingsDialog& d = open();
    d.lblWeb_Click();
    d.lblEmail_Click();
    EXPECT_EQ(view.openedAddresses,
              (std::vector<std::string>{"https://www.example.com/tavro",
                                        "mailto:support@example.com?Subject=Tavro%20Screen%20Saver"}));
}

TEST(SystemSummaryTest, FormatsTheFourLines) {
    SummaryFacts facts{4, 10, 1998, "", 33554432, 800, 600, 16};
    // The memory figure is bytes divided by 1,024,000 with the fraction cut off: 33554432 gives
    // 32.768 and so 32.
    EXPECT_EQ(FormatSystemSummary(facts),
              "V4.10  (Build 1998)\r\n32 MB Ram\r\n800x600 resolution\r\n16 bit color");
    // The service pack text brings its own leading space, as it is joined straight to the build
    // number. The 16 GB size needs 64-bit arithmetic from the start, hence the cast on the first
    // factor.
    facts = {4, 0, 1381, " Service Pack 6", std::int64_t{16} * 1024 * 1024 * 1024, 1920, 1080, 32};
    EXPECT_EQ(FormatSystemSummary(facts),
              "V4.0  (Build 1381 Service Pack 6)\r\n16777 MB Ram\r\n1920x1080 resolution\r\n"
              "Unknown color");
}

TEST(SystemSummaryTest, NamesTheColourDepths) {
    const std::pair<int, const char*> cases[] = {{4, "16 color"},      {8, "256 color"},
                                                 {16, "16 bit color"}, {24, "24 bit color"},
                                                 {15, "Unknown color"}, {32, "Unknown color"}};
    // A depth is named on an exact match, so 15 is not rounded up to 16.
    for (const auto& [bits, name] : cases) EXPECT_EQ(ColourDepthName(bits), name) << bits;
    SummaryFacts facts;
    facts.totalPhysicalBytes = 67108864;
    // 67108864 / 1,024,000 is 65.536, shown as 65 and neither 64 nor 66.
    EXPECT_NE(FormatSystemSummary(facts).find("\r\n65 MB Ram\r\n"), std::string::npos);
}

TEST(SystemSummaryTest, AsksTheProbes) {
    testing::FakeSystemLayer system;
    system.version = {148, 6, 1, 0, kPlatformWin32NT, "-18-amd64"};
    // Memory and screen size are not set here; 8388 MB and 1280x720 are what the fake system
    // answers by itself.
    system.colourBits = 24;
    EXPECT_EQ(BuildSystemSummary(system),
              "V6.1  (Build 0-18-amd64)\r\n8388 MB Ram\r\n1280x720 resolution\r\n24 bit color");
}

TEST(CentringTest, RoundsThenHalvesTowardZero) {
    EXPECT_EQ(CentreFormOnScreen(19200, 10800, 6060, 5124).left, 6570);
    EXPECT_EQ(CentreFormOnScreen(19200, 10800, 6060, 5124).top, 2838);
    // The form is wider than the screen: -61 / 2 is -30.5, cut toward zero to -30 where rounding
    // down would give -31.
    EXPECT_EQ(CentreFormOnScreen(6000, 5000, 6061, 5124).left, -30);
    EXPECT_EQ(CentreLabelInForm(6060, 15, 171), 116);
    EXPECT_EQ(CentreLabelInForm(6060, 12, 171), 167);  // 505 - 171 = 334
    // 384.8 * 15 is 5772, and (5772 - 1500) / 2 = 2136. Rounding the width to 385 before
    // multiplying would give 2137.
    EXPECT_EQ(CentreLabelOnTab(384.8, 15, 1500), 2136);
}

TEST(SupportLinksTest, EncodesWhatAUrlCannotCarry) {
    // The plus sign in the address is encoded, while the dots and the @ stay as they are.
    EXPECT_EQ(MailLink("a.b+c@example.com"), "mailto:a.b%2Bc@example.com?Subject=Tavro%20Screen%20Saver");
    EXPECT_EQ(PercentEncode("a b&c"), "a%20b%26c");
}

TEST(SupportLinksTest, HelpIsLookedForOnlyWithTheProgram) {
    const auto candidates = HelpDocumentCandidates("/usr/bin");
    EXPECT_EQ(candidates.front(), "/usr/bin/../share/tavro/tavroscr.html");
    for (const std::string& path : candidates) {
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(path.rfind("/usr/bin/", 0), 0u) << path;
    }
}

}  // namespace
}  // namespace tavro::dialog
