/*
 * Stands in for the dialog's window in tests: the show and place calls write what they are given
 * into public fields, which a test reads afterwards. Text and measures are linked, because a
 * label's width comes from the text last shown for it, so the logic has to show a label before it
 * measures it. The field helpAvailable works the other way round: a test sets it to choose the
 * answer the logic gets.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/ports/dialog_view.h"

namespace tavro::testing {

// A DialogView that remembers what the logic showed and answers measures with fixed numbers:
// 15 twips per pixel, a 1280 x 720 desktop, and labels 7 pixels wide per character.
class FakeDialogView : public dialog::DialogView {
public:
    using ControlId = dialog::ControlId;

    std::map<ControlId, std::string> texts;
    std::map<ControlId, std::vector<std::string>> items;
    std::map<ControlId, int> listIndexes, checkValues, leftPixels, leftTwips;
    std::map<ControlId, bool> enabled;
    ControlId selectedOption = ControlId::optRes0;
    int sliderPosition = 0;
    dialog::Tab tab = dialog::Tab::General;
    // Minus one stands until placeForm runs, so a test can tell a form that was placed from one
    // that was not.
    int formLeft = -1, formTop = -1;
    std::vector<std::string> openedAddresses;
    std::vector<std::string> warnings;
    bool helpAvailable = true;
    int helpOpened = 0;
    int closed = 0;

    void showText(ControlId id, std::string_view text) override { texts[id] = std::string(text); }
    void showItems(ControlId id, const std::vector<std::string>& list) override { items[id] = list; }
    void showListIndex(ControlId id, int index) override { listIndexes[id] = index; }
    void showCheckValue(ControlId id, int value) override { checkValues[id] = value; }
    void showSliderPosition(ControlId, int position) override { sliderPosition = position; }
    void showOptionSelected(ControlId id) override { selectedOption = id; }
    void showEnabled(ControlId id, bool on) override { enabled[id] = on; }
    void showTab(dialog::Tab shown) override { tab = shown; }
    void placeLeftPixels(ControlId id, int left) override { leftPixels[id] = left; }
    void placeLeftTwips(ControlId id, int left) override { leftTwips[id] = left; }
    void placeForm(int left, int top) override {
        formLeft = left;
        formTop = top;
    }
    int widthPixels(ControlId id) override {
        if (id == ControlId::SSTab) return 385;
        // The lookup adds an empty text for a label not shown yet, which gives it width 0. An
        // 18-character label is 126 pixels wide, or 1890 twips through widthTwips.
        return static_cast<int>(texts[id].size()) * 7;
    }
    int widthTwips(ControlId id) override { return widthPixels(id) * 15; }
    double twipsPerPixelX() override { return 15.0; }
    double twipsPerPixelY() override { return 15.0; }
    int desktopWidthTwips() override { return 1280 * 15; }
    int desktopHeightTwips() override { return 720 * 15; }
    int formWidthTwips() override { return 6060; }
    int formHeightTwips() override { return 5124; }
    bool openAddress(const std::string& address) override {
        openedAddresses.push_back(address);
        return true;
    }
    bool openHelpDocument() override {
        // Counted before the answer is given, so a request that fails counts too.
        ++helpOpened;
        return helpAvailable;
    }
    void showWarning(const std::string&, const std::string& text) override {
        warnings.push_back(text);
    }
    void closeDialog() override { ++closed; }
};

}  // namespace tavro::testing
