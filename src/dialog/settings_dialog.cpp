#include "dialog/settings_dialog.h"

#include <array>
#include <span>
#include <utility>
#include <vector>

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
constexpr std::int32_t kDefaultIntervalSeconds = 30;

constexpr std::array<std::string_view, 13> kGeneralKeys{
    keys::kTextTotalSeconds, keys::kTextCount,   keys::kTextUnitIndex,
    kColourNames[0],         kColourNames[1],    kColourNames[2],
    kColourNames[3],         kColourNames[4],    kColourNames[5],
    kColourNames[6],         keys::kColourTotalSeconds, keys::kColourCount,
    keys::kColourUnitIndex};
constexpr std::array<std::string_view, 5> kAdvancedKeys{
    keys::kSpeed, keys::kViewport, keys::kEffect, keys::kReduceWindow, keys::kAutoRes};

void SetRange(UpDownModel& upDown, const UnitRange& range) {
    upDown.setMin(range.min);
    upDown.setMax(range.max);
    upDown.setIncrement(range.increment);
}

std::span<const std::string_view> GeneralKeys() { return kGeneralKeys; }
std::span<const std::string_view> AdvancedKeys() { return kAdvancedKeys; }

constexpr const char* kMainTitle = "Orvanel - 3D Screen Saver";
constexpr const char* kSupportTitle = "Brightfold";
constexpr const char* kApplicationTitle = "Orvanel";
constexpr const char* kSubTitle = "Tavro Screen Saver";
constexpr const char* kVersionNumber = "2.0";
constexpr const char* kWarningTitle = "  Screen Saver Settings";

}  // namespace

const SettingsDialog::IntervalKeys SettingsDialog::kTextKeys{
    keys::kTextTotalSeconds, keys::kTextCount, keys::kTextUnitIndex};
const SettingsDialog::IntervalKeys SettingsDialog::kColourKeys{
    keys::kColourTotalSeconds, keys::kColourCount, keys::kColourUnitIndex};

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
    // As drawn: both intervals read "30" "second(s)" before anything is loaded, with the
    // seconds' range on their arrows.
    for (IntervalEditor* editor : {&textEditor_, &colourEditor_}) {
        editor->unit.preset(kUnitLabels, 0);
        SetRange(editor->upDown, kSecondsRange);
    }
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
    cbo3DEffect_.onClick([this] { listChosen(cbo3DEffect_, settings_.effect, keys::kEffect); });
    cboScreenSiz_.onClick(
        [this] { listChosen(cboScreenSiz_, settings_.viewport, keys::kViewport); });
    cboReduce_.onClick(
        [this] { listChosen(cboReduce_, settings_.reduceWindow, keys::kReduceWindow); });
    sldSpeed_.onChange([this] {
        if (sldSpeed_.position() == settings_.speed) return;
        settings_.speed = static_cast<std::int16_t>(sldSpeed_.position());
        markAdvancedChanged(keys::kSpeed);
    });
    optRes_.onClick([this](int index) {
        if (index == settings_.autoRes) return;
        settings_.autoRes = static_cast<std::int16_t>(index);
        markAdvancedChanged(keys::kAutoRes);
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

// An edit replaces what was stored under its keys, so a key kept at load is written again.
void SettingsDialog::markGeneralChanged(std::initializer_list<std::string_view> editedKeys) {
    for (std::string_view key : editedKeys) kept_.erase(key);
    setApplyEnabled(true);
    generalChanged_ = true;
}

void SettingsDialog::markAdvancedChanged(std::string_view editedKey) {
    kept_.erase(editedKey);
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
        if (!(store_.SaveAppInfo() && store_.SaveGeneralSettings(*this, kept_))) return reportFailedSave();
        setApplyEnabled(false);
        generalChanged_ = false;
    } else if (currentTab_ == Tab::Advanced) {
        if (!(store_.SaveAppInfo() && store_.SaveAdvancedSettings(kept_))) return reportFailedSave();
        setApplyEnabled(false);
        advancedChanged_ = false;
    }
}

void SettingsDialog::cmdOK_Click() {
    if (!store_.SaveChangedSettings(*this, generalChanged_, advancedChanged_, kept_)) {
        return reportFailedSave();
    }
    view_.closeDialog();
}

void SettingsDialog::cmdCancel_Click() { view_.closeDialog(); }

// The service's own account of the failure says what to do better than the general advice.
void SettingsDialog::reportFailedSave() {
    const std::string reason = store_.saveFailure();
    view_.showWarning(kWarningTitle, "Your settings could not be saved to " +
                                         configuration_.settingsPlace + "\n\n" +
                                         (reason.empty() ? configuration_.saveAdvice : reason));
}

void SettingsDialog::cmdHelp_Click() {
    if (view_.openHelpDocument()) return;
    view_.showWarning(kWarningTitle, "The help document " + std::string(kHelpDocumentName) +
                                         " could not be found with the program, or "
                                         "no program is set up to show it.");
}

// ----- General tab -----

// The count box decides the seconds the moment it is filled, so a stored count that does not
// read back as the stored total (a damaged or hand-edited count) would replace an interval the
// user never saw: such an interval is shown as the default and kept, like a refused value.
bool SettingsDialog::CountGives(const std::string& count, std::int16_t unit, std::int32_t total) {
    const auto number = ReadInt16(count);
    if (!number) return false;
    const auto seconds = SettingsStore::TotalSeconds(*number, unit);
    return seconds && *seconds == total;
}

// Every key is read, even after one that its control refuses: that control keeps its default,
// the key is kept out of saves (kept_) until the user replaces it, and the keys after it load as
// usual. So the dialog shows every valid stored choice and loses none it could not show.
void SettingsDialog::loadInterval(IntervalEditor& editor, const IntervalKeys& names) {
    const auto total = store_.ReadGeneral32(names.total, defaults::kTotalSeconds);
    const std::string count = store_.ReadGeneralText(names.count, defaults::kCount);
    const auto unit = store_.ReadGeneral16(names.unit, defaults::kUnitIndex);
    editor.unit.fill(kUnitLabels);
    if (total && unit && editor.unit.holds(*unit) && CountGives(count, *unit, *total)) {
        editor.seconds = *total;
        editor.unit.setIndex(*unit);
        editor.count.setText(count);
        return;
    }
    // Count, unit and total are one setting: none of them is shown or saved alone.
    restoreInterval(editor);
    kept_.insert({names.total, names.count, names.unit});
}

void SettingsDialog::restoreInterval(IntervalEditor& editor) {
    editor.unit.setIndex(0);
    editor.count.setText(std::string(defaults::kCount));
    editor.seconds = kDefaultIntervalSeconds;
}

void SettingsDialog::LoadGeneralSettings() {
    loadInterval(textEditor_, kTextKeys);
    std::vector<std::string_view> refusedColours;
    for (int position = 1; position <= 7; ++position) {
        const std::string_view name = kColourNames[position - 1];
        const std::string_view fallback = defaults::kColourEnabled[position - 1];
        auto flag = store_.ReadGeneral16(name, fallback);
        const bool refused = !flag || !CheckBoxModel::accepts(*flag);
        if (refused) flag = ReadInt16(fallback);
        colourBoxes_[position - 1].setValue(*flag);
        settings_.colourFlag(position) = *flag;
        if (refused) refusedColours.push_back(name);
    }
    // Kept only now: each box's own Click above counts as an edit and releases the colours.
    for (std::string_view name : refusedColours) kept_.insert(name);
    loadInterval(colourEditor_, kColourKeys);
}

// Defaults replace whatever was stored, kept keys too: afterwards every key of the tab is
// written, and the tab counts as changed when the file still held something else.
void SettingsDialog::RestoreGeneralDefaults() {
    restoreInterval(textEditor_);
    for (int position = 1; position <= 7; ++position) {
        colourBoxes_[position - 1].setValue(defaults::kColourEnabled[position - 1] == "1" ? 1 : 0);
    }
    restoreInterval(colourEditor_);
    if (releaseKept(GeneralKeys())) markGeneralChanged();
}

void SettingsDialog::cmdGenDef_Click() { RestoreGeneralDefaults(); }

void SettingsDialog::unitChosen(IntervalEditor& editor) {
    const UnitRange& range = editor.unit.index() == 0 ? kSecondsRange : kMinutesRange;
    SetRange(editor.upDown, range);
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
    const IntervalKeys& names = &editor == &textEditor_ ? kTextKeys : kColourKeys;
    markGeneralChanged({names.total, names.count, names.unit});
}

// The colours are one choice: once the user changes a box, every box is saved as shown, so a
// colour kept from the file (a value no box can show) never stands in for one shown ticked.
void SettingsDialog::colourBoxClicked(int position) {
    settings_.colourFlag(position) = static_cast<std::int16_t>(colourBoxes_[position - 1].value());
    markGeneralChanged({});
    for (std::string_view name : kColourNames) kept_.erase(name);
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
    const bool lowEnd = store_.IsLowEndMachine();
    // The lists are filled before any key is read, so that every list holds its items whatever
    // the file says, and "Get Defaults" always finds the entries it selects.
    cboScreenSiz_.fill(kSizeLabels);
    cbo3DEffect_.fill(kEffectLabels);
    cboReduce_.fill(kReduceWindowLabels);

    // As on the General tab: a value the control refuses leaves the default there, and the key
    // is kept out of saves until the user replaces it. The field is set before its control, so
    // the control's event finds nothing changed.
    auto load = [this](std::string_view key, std::string_view fallback, std::int16_t& field,
                       auto accepts, auto show) {
        auto value = store_.ReadAdvanced16(key, fallback);
        const bool refused = !value || !accepts(*value);
        if (refused) value = ReadInt16(fallback);
        field = *value;
        show(*value);
        if (refused) kept_.insert(key);
    };
    auto list = [&](ListModel& model, std::string_view key, std::string_view fallback,
                    std::int16_t& field) {
        load(key, fallback, field, [&](int i) { return model.holds(i); },
             [&](int i) { model.setIndex(i); });
    };
    load(keys::kSpeed, defaults::kSpeed, settings_.speed,
         [this](int p) { return sldSpeed_.accepts(p); }, [this](int p) { sldSpeed_.setPosition(p); });
    list(cboScreenSiz_, keys::kViewport,
         lowEnd ? defaults::kDialogViewportLowEnd : defaults::kDialogViewport, settings_.viewport);
    list(cbo3DEffect_, keys::kEffect, defaults::kEffect, settings_.effect);
    list(cboReduce_, keys::kReduceWindow, defaults::kReduceWindow, settings_.reduceWindow);
    load(keys::kAutoRes, lowEnd ? defaults::kDialogAutoResLowEnd : defaults::kDialogAutoRes,
         settings_.autoRes, [this](int i) { return optRes_.accepts(i); },
         [this](int i) { optRes_.select(i); });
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
    if (releaseKept(AdvancedKeys())) markAdvancedChanged();
}

bool SettingsDialog::releaseKept(std::span<const std::string_view> tabKeys) {
    bool released = false;
    for (std::string_view key : tabKeys) released = kept_.erase(key) > 0 || released;
    return released;
}

void SettingsDialog::cmdAdvDef_Click() { RestoreAdvancedDefaults(); }

void SettingsDialog::listChosen(const ListModel& list, std::int16_t& field,
                                std::string_view key) {
    if (list.index() == field) return;
    field = static_cast<std::int16_t>(list.index());
    markAdvancedChanged(key);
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
