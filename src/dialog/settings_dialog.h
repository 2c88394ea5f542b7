#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/ports/control_id.h"
#include "dialog/control_models.h"
#include "platform/ports/dialog_view.h"
#include "platform/ports/system_layer.h"
#include "settings/general_control_values.h"
#include "settings/kept_keys.h"
#include "settings/saver_settings.h"
#include "settings/settings_store.h"

namespace tavro::dialog {

// The two addresses of the Support tab, and where the settings are kept, for the message of a
// failed save: the place as the platform names it ("the settings file" and its path, or "the
// registry key" and its name) and what the user can check there.
struct DialogConfiguration {
    std::string homePage;
    std::string supportEmail;
    std::string settingsPlace;
    std::string saveAdvice;
};

// The settings dialog frmSettings: its controls' values, its changed flags and every handler.
// The form that shows it calls the event methods for real user actions only; everything the
// logic sets reaches the form through DialogView.
class SettingsDialog : public GeneralControlValues {
public:
    SettingsDialog(DialogView& view, SettingsStore& store, SaverSettings& settings,
                   SystemLayer& system, DialogConfiguration configuration);
    SettingsDialog(const SettingsDialog&) = delete;
    SettingsDialog& operator=(const SettingsDialog&) = delete;

    // Form events.
    void Form_Load();
    void SSTab_Click();
    void cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdGenDef_Click();
    void cmdAdvDef_Click();
    void lblWeb_Click();
    void lblEmail_Click();

    // Real user edits, as the form reports them.
    void userSelectsTab(Tab tab);
    void userChoosesItem(ControlId list, int index);
    void userClicksCheckBox(ControlId box);
    void userMovesSlider(int position);
    void userSelectsOption(int index);
    void userStepsUpDown(ControlId upDown, int direction);

    // State, for the form and for tests.
    bool generalChanged() const { return generalChanged_; }
    bool advancedChanged() const { return advancedChanged_; }
    bool advancedLoadPending() const { return advancedLoadPending_; }
    bool applyEnabled() const { return applyEnabled_; }
    Tab currentTab() const { return currentTab_; }
    const std::string& countText(ControlId box) const;
    int listIndex(ControlId list) const;
    int checkValue(ControlId box) const;
    int sliderPosition() const { return sldSpeed_.position(); }
    int selectedResolution() const { return optRes_.selected(); }
    const UpDownModel& upDown(ControlId upDown) const;
    // Stored values that the next save leaves alone (see KeptKeys).
    const KeptKeys& keptKeys() const { return kept_; }

    // GeneralControlValues: what the General save writes for the counts and units.
    std::string textCountText() const override { return txtChgText_.text(); }
    std::int16_t textUnitIndex() const override;
    std::string colourCountText() const override { return txtChgCol_.text(); }
    std::int16_t colourUnitIndex() const override;

private:
    // An interval editor of the General tab: number box, up-down, unit list and its record field.
    struct IntervalEditor {
        TextBoxModel& count;
        UpDownModel& upDown;
        ListModel& unit;
        std::int32_t& seconds;
    };

    void wireHandlers();
    void selectTab(Tab tab);
    void setApplyEnabled(bool enabled);
    // The keys name what the edit replaced; none for an edit of the whole tab.
    void markGeneralChanged(std::initializer_list<std::string_view> editedKeys = {});
    void markAdvancedChanged(std::string_view editedKey = {});
    bool releaseKept(std::span<const std::string_view> tabKeys);

    void LoadGeneralTab();
    void LoadAdvancedTab();
    void LoadGeneralSettings();
    void LoadAdvancedSettings();
    void RestoreGeneralDefaults();
    void RestoreAdvancedDefaults();
    void PrepareSupportTab();
    void PrepareAboutTab();
    void centreTitle();
    void centreOnTab(ControlId label);

    void unitChosen(IntervalEditor& editor);
    void countChanged(IntervalEditor& editor);
    void colourBoxClicked(int position);
    void KeepOneColour();
    void listChosen(const ListModel& list, std::int16_t& field, std::string_view key);

    // The three keys of one interval: its total in seconds, the count shown and the unit.
    struct IntervalKeys {
        std::string_view total, count, unit;
    };
    static const IntervalKeys kTextKeys;
    static const IntervalKeys kColourKeys;
    void loadInterval(IntervalEditor& editor, const IntervalKeys& names);
    void restoreInterval(IntervalEditor& editor);
    static bool CountGives(const std::string& count, std::int16_t unit, std::int32_t total);
    void reportFailedSave();

    ListModel& list(ControlId id);
    CheckBoxModel& checkBox(ControlId id);

    DialogView& view_;
    SettingsStore& store_;
    SaverSettings& settings_;
    SystemLayer& system_;
    DialogConfiguration configuration_;

    bool generalChanged_ = false;
    bool advancedChanged_ = false;
    bool advancedLoadPending_ = false;
    bool applyEnabled_ = true;
    KeptKeys kept_;
    Tab currentTab_ = Tab::General;

    TextBoxModel txtChgText_;
    TextBoxModel txtChgCol_;
    UpDownModel udText_;
    UpDownModel udColor_;
    ListModel cboChgText_;
    ListModel cboChgColor_;
    CheckBoxModel colourBoxes_[7];
    ListModel cbo3DEffect_;
    ListModel cboScreenSiz_;
    ListModel cboReduce_;
    SliderModel sldSpeed_;
    OptionGroupModel optRes_;

    IntervalEditor textEditor_;
    IntervalEditor colourEditor_;
};

}  // namespace tavro::dialog
