#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ports/control_id.h"

namespace tavro::dialog {

// What the dialog's logic asks of the form that shows it. The logic owns the controls' values;
// the view only mirrors them and reports real user edits back. Nothing the view is told to show
// may come back as an edit.
class DialogView {
public:
    virtual ~DialogView() = default;

    // Caption of a label, frame or button, or the text of a number box.
    virtual void showText(ControlId control, std::string_view text) = 0;
    virtual void showItems(ControlId list, const std::vector<std::string>& items) = 0;
    virtual void showListIndex(ControlId list, int index) = 0;  // -1: nothing selected
    virtual void showCheckValue(ControlId box, int value) = 0;  // 0 clear, 1 checked, 2 grey
    virtual void showSliderPosition(ControlId slider, int position) = 0;
    virtual void showOptionSelected(ControlId option) = 0;
    virtual void showEnabled(ControlId control, bool enabled) = 0;
    virtual void showTab(Tab tab) = 0;

    // Places: a label's Left in pixels of the form, or in twips of the tab control's area.
    virtual void placeLeftPixels(ControlId control, int left) = 0;
    virtual void placeLeftTwips(ControlId control, int left) = 0;
    virtual void placeForm(int leftTwips, int topTwips) = 0;

    // Measures, in the units the centring routines use.
    virtual int widthPixels(ControlId control) = 0;
    virtual int widthTwips(ControlId control) = 0;
    virtual double twipsPerPixelX() = 0;
    virtual double twipsPerPixelY() = 0;
    virtual int desktopWidthTwips() = 0;
    virtual int desktopHeightTwips() = 0;
    virtual int formWidthTwips() = 0;
    virtual int formHeightTwips() = 0;

    // The desktop's handler for an address (web page, mail); false when none took it.
    virtual bool openAddress(const std::string& address) = 0;
    // Opens the help document that lies with the program; false when there is none.
    virtual bool openHelpDocument() = 0;
    virtual void showWarning(const std::string& title, const std::string& text) = 0;
    virtual void closeDialog() = 0;
};

}  // namespace tavro::dialog
