#include "dialog/settings_dialog.h"

#include <utility>

#include "dialog/centring.h"
#include "dialog/dialog_layout.h"
#include "dialog/support_links.h"
#include "dialog/system_summary.h"
#include "settings/label_lists.h"
#include "settings/number_reading.h"
#include "settings/settings_defaults.h"
#include "settings/settings_keys.h"

namespace tavro::dialog {

namespace {

using C = ControlId;

// Range, step and first count of an interval's up-down for a unit; any unit but seconds counts
// minutes.
struct UnitRange {
    int min, max, increment;
};
constexpr UnitRange kSecondsRange{5, 60, 5};
constexpr UnitRange kMinutesRange{1, 30, 1};

constexpr const char* kMainTitle = "Orvanel - 3D Screen Saver";
constexpr const char* kSupportTitle = "Brightfold";
constexpr const char* kApplicationTitle = "Orvanel";
constexpr const char* kSubTitle = "Tavro Screen Saver";
constexpr const char* kVersionNumber = "2.0";
constexpr const char* kWarningTitle = "  Screen Saver Settings";

}  // namespace

SettingsDialog::SettingsDialog(DialogView& view, SettingsStore& store, SaverSettings& settings,
                               SystemLayer& system, DialogConfiguration configuration)
    : view_(view),
      store_(store),
      settings_(settings),
      system_(system),
      configuration_(std::move(configuration)),
      txtChgText_(view, C::txtChgText, LayoutOf(C::txtChgText).text),
      txtChgCol_(view, C::txtChgCol, LayoutOf(C::txtChgCol).text),
      udText_(txtChgText_),
      udColor_(txtChgCol_),
      cboChgText_(view, C::cboChgText),
      cboChgColor_(view, C::cboChgColor),
      colourBoxes_{CheckBoxModel(view, C::chkBlue), CheckBoxModel(view, C::chkGreen),
                   CheckBoxModel(view, C::chkRed), CheckBoxModel(view, C::chkWhite),
                   CheckBoxModel(view, C::chkYellow), CheckBoxModel(view, C::chkCyan),
                   CheckBoxModel(view, C::chkMagenta)},
      cbo3DEffect_(view, C::cbo3DEffect),
      cboScreenSiz_(view, C::cboScreenSiz),
      cboReduce_(view, C::cboReduce),
      sldSpeed_(view, C::sldSpeed, 1, 9),
      optRes_(view, {C::optRes0, C::optRes1, C::optRes2}, 0),
      textEditor_{txtChgText_, udText_, cboChgText_, settings.textIntervalSeconds},
      colourEditor_{txtChgCol_, udColor_, cboChgColor_, settings.colourIntervalSeconds} {
    wireHandlers();
}

void SettingsDialog::wireHandlers() {
    cboChgText_.onClick([this] { unitChosen(textEditor_); });
    cboChgColor_.onClick([this] { unitChosen(colourEditor_); });
    txtChgText_.onChange([this] { countChanged(textEditor_); });
    txtChgCol_.onChange([this] { countChanged(colourEditor_); });
    for (int position = 1; position <= 7; ++position) {
        colourBoxes_[position - 1].onClick([this, position] { colourBoxClicked(position); });
    }
    cbo3DEffect_.onClick([this] { listChosen(cbo3DEffect_, settings_.effect); });
    cboScreenSiz_.onClick([this] { listChosen(cboScreenSiz_, settings_.viewport); });
    cboReduce_.onClick([this] { listChosen(cboReduce_, settings_.reduceWindow); });
    sldSpeed_.onChange([this] {
        if (sldSpeed_.position() == settings_.speed) return;
        settings_.speed = static_cast<std::int16_t>(sldSpeed_.position());
        markAdvancedChanged();
    });
    optRes_.onClick([this](int index) {
        if (index == settings_.autoRes) return;
        settings_.autoRes = static_cast<std::int16_t>(index);
        markAdvancedChanged();
    });
}

// ----- The frame -----

void SettingsDialog::Form_Load() {
    const FormPlace place = CentreFormOnScreen(view_.desktopWidthTwips(), view_.desktopHeightTwips(),
                                               view_.formWidthTwips(), view_.formHeightTwips());
    view_.placeForm(place.left, place.top);
    view_.showText(C::lblMainTitle, kMainTitle);
    centreTitle();
    PrepareAboutTab();
    selectTab(Tab::General);
    LoadGeneralTab();
    advancedLoadPending_ = true;
    advancedChanged_ = false;
}

void SettingsDialog::centreTitle() {
    view_.placeLeftPixels(C::lblMainTitle,
                          CentreLabelInForm(view_.formWidthTwips(), view_.twipsPerPixelX(),
                                            view_.widthPixels(C::lblMainTitle)));
}

void SettingsDialog::centreOnTab(ControlId label) {
    view_.placeLeftTwips(label, CentreLabelOnTab(view_.widthPixels(C::SSTab),
                                                 view_.twipsPerPixelX(), view_.widthTwips(label)));
}

void SettingsDialog::selectTab(Tab tab) {
    currentTab_ = tab;
    view_.showTab(tab);
    SSTab_Click();
}

void SettingsDialog::userSelectsTab(Tab tab) {
    if (tab == currentTab_) return;
    selectTab(tab);
}

void SettingsDialog::SSTab_Click() {
    switch (currentTab_) {
        case Tab::General:
            setApplyEnabled(generalChanged_);
            break;
        case Tab::Advanced:
            if (advancedLoadPending_) {
                LoadAdvancedTab();
                setApplyEnabled(false);
                advancedLoadPending_ = false;
            } else {
                setApplyEnabled(advancedChanged_);
            }
            break;
        case Tab::Support:
            PrepareSupportTab();
            break;
        case Tab::About:
            PrepareAboutTab();
            break;
    }
}

void SettingsDialog::setApplyEnabled(bool enabled) {
    applyEnabled_ = enabled;
    view_.showEnabled(C::cmdApply, enabled);
}

void SettingsDialog::markGeneralChanged() {
    setApplyEnabled(true);
    generalChanged_ = true;
}

void SettingsDialog::markAdvancedChanged() {
    setApplyEnabled(true);
    advancedChanged_ = true;
}

void SettingsDialog::LoadGeneralTab() {
    LoadGeneralSettings();
    setApplyEnabled(false);
    generalChanged_ = false;
}

void SettingsDialog::LoadAdvancedTab() {
    LoadAdvancedSettings();
    view_.showText(C::lblInfo, BuildSystemSummary(system_));
    setApplyEnabled(false);
    advancedChanged_ = false;
}

// A save that did not reach the file keeps the tab marked and Apply on, so that nothing the user
// chose is lost and the save can be tried again.
void SettingsDialog::cmdApply_Click() {
    if (currentTab_ == Tab::General) {
        if (!(store_.SaveAppInfo() && store_.SaveGeneralSettings(*this))) return reportFailedSave();
        setApplyEnabled(false);
        generalChanged_ = false;
    } else if (currentTab_ == Tab::Advanced) {
        if (!(store_.SaveAppInfo() && store_.SaveAdvancedSettings())) return reportFailedSave();
        setApplyEnabled(false);
        advancedChanged_ = false;
    }
}

void SettingsDialog::cmdOK_Click() {
    if (!store_.SaveChangedSettings(*this, generalChanged_, advancedChanged_)) {
        return reportFailedSave();
    }
    view_.closeDialog();
}

void SettingsDialog::cmdCancel_Click() { view_.closeDialog(); }

void SettingsDialog::reportFailedSave() {
    view_.showWarning(kWarningTitle,
                      "Your settings could not be saved to the settings file\n" +
                          configuration_.settingsFile +
                          "\n\nCheck that its folder exists and that you may write to it, then "
                          "try again.");
}

void SettingsDialog::cmdHelp_Click() {
    if (view_.openHelpDocument()) return;
    view_.showWarning(kWarningTitle, "The help document " + std::string(kHelpDocumentName) +
                                         " could not be found with the program, or "
                                         "no program is set up to show it.");
}

// ----- General tab -----

bool SettingsDialog::loadInterval(IntervalEditor& editor, std::string_view totalKey,
                                  std::string_view countKey, std::string_view unitKey) {
    const auto total = store_.ReadGeneral32(totalKey, defaults::kTotalSeconds);
    if (!total) return false;
    editor.seconds = *total;
    const std::string count = store_.ReadGeneralText(countKey, defaults::kCount);
    const auto unit = store_.ReadGeneral16(unitKey, defaults::kUnitIndex);
    if (!unit) return false;
    editor.unit.addItems(kUnitLabels);
    editor.unit.setIndex(*unit);
    editor.count.setText(count);
    return true;
}

void SettingsDialog::LoadGeneralSettings() {
    try {
        if (!loadInterval(textEditor_, keys::kTextTotalSeconds, keys::kTextCount,
                          keys::kTextUnitIndex)) {
            return;
        }
        for (int position = 1; position <= 7; ++position) {
            const auto flag = store_.ReadGeneral16(kColourNames[position - 1],
                                                   defaults::kColourEnabled[position - 1]);
            if (!flag) return;
            colourBoxes_[position - 1].setValue(*flag);
            settings_.colourFlag(position) = *flag;
        }
        loadInterval(colourEditor_, keys::kColourTotalSeconds, keys::kColourCount,
                     keys::kColourUnitIndex);
    } catch (const InvalidPropertyValue&) {
        // A stored value the controls refuse ends the load where it stands.
    }
}

void SettingsDialog::RestoreGeneralDefaults() {
    cboChgText_.setIndex(0);
    txtChgText_.setText(std::string(defaults::kCount));
    settings_.textIntervalSeconds = 30;
    for (int position = 1; position <= 7; ++position) {
        colourBoxes_[position - 1].setValue(defaults::kColourEnabled[position - 1] == "1" ? 1 : 0);
    }
    cboChgColor_.setIndex(0);
    txtChgCol_.setText(std::string(defaults::kCount));
    settings_.colourIntervalSeconds = 30;
}

void SettingsDialog::cmdGenDef_Click() { RestoreGeneralDefaults(); }

void SettingsDialog::unitChosen(IntervalEditor& editor) {
    const UnitRange range = editor.unit.index() == 0 ? kSecondsRange : kMinutesRange;
    editor.upDown.setMin(range.min);
    editor.upDown.setMax(range.max);
    editor.upDown.setIncrement(range.increment);
    editor.upDown.setValue(range.min);
}

void SettingsDialog::countChanged(IntervalEditor& editor) {
    const auto count = ReadInt16(editor.count.text());
    if (!count) return;
    const auto seconds =
        SettingsStore::TotalSeconds(*count, static_cast<std::int16_t>(editor.unit.index()));
    // Only hand-edited data can overflow; the record then keeps what it held.
    if (!seconds) return;
    if (*seconds == editor.seconds) return;
    editor.seconds = *seconds;
    markGeneralChanged();
}

void SettingsDialog::colourBoxClicked(int position) {
    settings_.colourFlag(position) = static_cast<std::int16_t>(colourBoxes_[position - 1].value());
    markGeneralChanged();
    KeepOneColour();
}

void SettingsDialog::KeepOneColour() {
    int enabled = 0;
    for (int position = 1; position <= 7; ++position) {
        if (settings_.colourFlag(position) == 1) ++enabled;
    }
    if (enabled == 0) colourBoxes_[0].setValue(1);
}

// ----- Advanced tab -----

void SettingsDialog::LoadAdvancedSettings() {
    try {
        const bool lowEnd = store_.IsLowEndMachine();
        const auto speed = store_.ReadAdvanced16(keys::kSpeed, defaults::kSpeed);
        if (!speed) return;
        settings_.speed = *speed;
        sldSpeed_.setPosition(*speed);

        cboScreenSiz_.addItems(kSizeLabels);
        const auto viewport = store_.ReadAdvanced16(
            keys::kViewport, lowEnd ? defaults::kDialogViewportLowEnd : defaults::kDialogViewport);
        if (!viewport) return;
        settings_.viewport = *viewport;
        cboScreenSiz_.setIndex(*viewport);

        cbo3DEffect_.addItems(kEffectLabels);
        const auto effect = store_.ReadAdvanced16(keys::kEffect, defaults::kEffect);
        if (!effect) return;
        settings_.effect = *effect;
        cbo3DEffect_.setIndex(*effect);

        cboReduce_.addItems(kReduceWindowLabels);
        const auto reduce = store_.ReadAdvanced16(keys::kReduceWindow, defaults::kReduceWindow);
        if (!reduce) return;
        settings_.reduceWindow = *reduce;
        cboReduce_.setIndex(*reduce);

        const auto autoRes = store_.ReadAdvanced16(
            keys::kAutoRes, lowEnd ? defaults::kDialogAutoResLowEnd : defaults::kDialogAutoRes);
        if (!autoRes) return;
        settings_.autoRes = *autoRes;
        optRes_.select(*autoRes);
    } catch (const InvalidPropertyValue&) {
        // As on the General tab: a value the controls refuse ends the load there.
    }
}

void SettingsDialog::RestoreAdvancedDefaults() {
    sldSpeed_.setPosition(9);
    cboReduce_.setIndex(1);
    cboScreenSiz_.setIndex(2);
    cbo3DEffect_.setIndex(7);
    optRes_.select(0);
    if (store_.IsLowEndMachine()) {
        cboScreenSiz_.setIndex(0);
        optRes_.select(2);
    }
}

void SettingsDialog::cmdAdvDef_Click() { RestoreAdvancedDefaults(); }

void SettingsDialog::listChosen(const ListModel& list, std::int16_t& field) {
    if (list.index() == field) return;
    field = static_cast<std::int16_t>(list.index());
    markAdvancedChanged();
}

// ----- Information tabs -----

void SettingsDialog::PrepareSupportTab() {
    view_.showText(C::lblTitle, kSupportTitle);
    centreOnTab(C::lblTitle);
    setApplyEnabled(false);
}

void SettingsDialog::PrepareAboutTab() {
    view_.showText(C::lblApplication, kApplicationTitle);
    centreOnTab(C::lblApplication);
    view_.showText(C::lblSubTitle, kSubTitle);
    centreOnTab(C::lblSubTitle);
    view_.showText(C::lblVersion, std::string("Version ") + kVersionNumber + " for Windows 95/98");
    setApplyEnabled(false);
}

void SettingsDialog::lblWeb_Click() { view_.openAddress(configuration_.homePage); }

void SettingsDialog::lblEmail_Click() { view_.openAddress(MailLink(configuration_.supportEmail)); }

// ----- User edits -----

ListModel& SettingsDialog::list(ControlId id) {
    switch (id) {
        case C::cboChgText: return cboChgText_;
        case C::cboChgColor: return cboChgColor_;
        case C::cbo3DEffect: return cbo3DEffect_;
        case C::cboScreenSiz: return cboScreenSiz_;
        case C::cboReduce: return cboReduce_;
        default: throw std::invalid_argument("not a list");
    }
}

CheckBoxModel& SettingsDialog::checkBox(ControlId id) {
    for (int i = 0; i < 7; ++i) {
        if (kColourBoxes[i] == id) return colourBoxes_[i];
    }
    throw std::invalid_argument("not a colour box");
}

void SettingsDialog::userChoosesItem(ControlId id, int index) { list(id).setIndex(index); }

void SettingsDialog::userClicksCheckBox(ControlId id) { checkBox(id).userClick(); }

void SettingsDialog::userMovesSlider(int position) { sldSpeed_.setPosition(position); }

void SettingsDialog::userSelectsOption(int index) { optRes_.select(index); }

void SettingsDialog::userStepsUpDown(ControlId id, int direction) {
    IntervalEditor& editor = id == C::udText ? textEditor_ : colourEditor_;
    const auto shown = ReadInt16(editor.count.text());
    editor.upDown.step(direction, shown.value_or(0));
}

// ----- State -----

const std::string& SettingsDialog::countText(ControlId box) const {
    return box == C::txtChgText ? txtChgText_.text() : txtChgCol_.text();
}

int SettingsDialog::listIndex(ControlId id) const {
    return const_cast<SettingsDialog*>(this)->list(id).index();
}

int SettingsDialog::checkValue(ControlId id) const {
    return const_cast<SettingsDialog*>(this)->checkBox(id).value();
}

const UpDownModel& SettingsDialog::upDown(ControlId id) const {
    return id == C::udText ? udText_ : udColor_;
}

std::int16_t SettingsDialog::textUnitIndex() const {
    return static_cast<std::int16_t>(cboChgText_.index());
}

std::int16_t SettingsDialog::colourUnitIndex() const {
    return static_cast<std::int16_t>(cboChgColor_.index());
}

}  // namespace tavro::dialog
