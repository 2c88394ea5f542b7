#pragma once

#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ports/control_id.h"
#include "platform/ports/dialog_view.h"

namespace tavro::dialog {

// A value a control refuses, as a form control raises "invalid property value". The dialog's
// loaders stop where it is raised.
class InvalidPropertyValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The models below hold a control's value and raise its event themselves, inside the assignment
// that changed it, whether the assignment came from code or from the user. The view only mirrors
// the value. Which assignments raise the event is each control's own rule, written beside it.

// A read-only number box. Change is raised on every assignment of its text, even the text it
// already shows; its handler compares with the record and so marks nothing then.
class TextBoxModel {
public:
    TextBoxModel(DialogView& view, ControlId id, std::string text)
        : view_(view), id_(id), text_(std::move(text)) {}
    void onChange(std::function<void()> handler) { change_ = std::move(handler); }

    const std::string& text() const { return text_; }
    void setText(std::string text) {
        text_ = std::move(text);
        view_.showText(id_, text_);
        if (change_) change_();
    }

private:
    DialogView& view_;
    ControlId id_;
    std::string text_;
    std::function<void()> change_;
};

// A list of fixed items. Its index is -1 (nothing chosen) until code or the user chooses; an
// index outside -1 .. count-1 is refused. Click is raised when the index changes, so choosing
// the entry already chosen raises nothing.
class ListModel {
public:
    ListModel(DialogView& view, ControlId id) : view_(view), id_(id) {}
    void onClick(std::function<void()> handler) { click_ = std::move(handler); }

    // Makes the list hold exactly these items; filling it again with the same items changes
    // nothing, so a list the dialog filled early is not filled twice.
    template <typename Labels>
    void fill(const Labels& labels) {
        std::vector<std::string> items(std::begin(labels), std::end(labels));
        if (items == items_) return;
        items_ = std::move(items);
        if (index_ >= static_cast<int>(items_.size())) index_ = -1;
        view_.showItems(id_, items_);
        view_.showListIndex(id_, index_);
    }
    // The state a list starts in, as drawn on the form: its items and the entry shown, set
    // without a Click because no one chose it.
    template <typename Labels>
    void preset(const Labels& labels, int index) {
        fill(labels);
        index_ = index;
        view_.showListIndex(id_, index_);
    }
    const std::vector<std::string>& items() const { return items_; }
    int index() const { return index_; }
    // Whether the index names one of the items; -1 ("nothing chosen") names none.
    bool holds(int index) const { return index >= 0 && index < static_cast<int>(items_.size()); }

    void setIndex(int index) {
        if (index < -1 || index >= static_cast<int>(items_.size())) {
            throw InvalidPropertyValue("list index out of range");
        }
        if (index == index_) return;
        index_ = index;
        view_.showListIndex(id_, index_);
        if (click_) click_();
    }

private:
    DialogView& view_;
    ControlId id_;
    std::vector<std::string> items_;
    int index_ = -1;
    std::function<void()> click_;
};

// A check box: 0 clear, 1 checked, 2 grey; any other value is refused. Click is raised when
// the value changes. A user's click checks a box that is not checked and clears a checked one.
class CheckBoxModel {
public:
    CheckBoxModel(DialogView& view, ControlId id) : view_(view), id_(id) {}
    void onClick(std::function<void()> handler) { click_ = std::move(handler); }

    int value() const { return value_; }
    static bool accepts(int value) { return value >= 0 && value <= 2; }
    void setValue(int value) {
        if (!accepts(value)) throw InvalidPropertyValue("check box value out of range");
        if (value == value_) return;
        value_ = value;
        view_.showCheckValue(id_, value_);
        if (click_) click_();
    }
    void userClick() { setValue(value_ == 1 ? 0 : 1); }

private:
    DialogView& view_;
    ControlId id_;
    int value_ = 0;
    std::function<void()> click_;
};

// A horizontal slider with whole positions min..max; Change is raised when the position changes.
class SliderModel {
public:
    SliderModel(DialogView& view, ControlId id, int min, int max)
        : view_(view), id_(id), min_(min), max_(max), position_(min) {}
    void onChange(std::function<void()> handler) { change_ = std::move(handler); }

    int min() const { return min_; }
    int max() const { return max_; }
    int position() const { return position_; }
    bool accepts(int position) const { return position >= min_ && position <= max_; }
    void setPosition(int position) {
        if (!accepts(position)) throw InvalidPropertyValue("slider position out of range");
        if (position == position_) return;
        position_ = position;
        view_.showSliderPosition(id_, position_);
        if (change_) change_();
    }

private:
    DialogView& view_;
    ControlId id_;
    int min_, max_, position_;
    std::function<void()> change_;
};

// An array of option buttons of which one is selected. Click, with the index, is raised for
// the button that becomes selected; an index with no button is refused.
class OptionGroupModel {
public:
    OptionGroupModel(DialogView& view, std::vector<ControlId> buttons, int selected)
        : view_(view), buttons_(std::move(buttons)), selected_(selected) {}
    void onClick(std::function<void(int)> handler) { click_ = std::move(handler); }

    int selected() const { return selected_; }
    bool accepts(int index) const { return index >= 0 && index < static_cast<int>(buttons_.size()); }
    void select(int index) {
        if (!accepts(index)) {
            throw InvalidPropertyValue("no such option button");
        }
        if (index == selected_) return;
        selected_ = index;
        view_.showOptionSelected(buttons_[index]);
        if (click_) click_(index);
    }

private:
    DialogView& view_;
    std::vector<ControlId> buttons_;
    int selected_;
    std::function<void(int)> click_;
};

// The up-down beside a number box. Setting its value writes the value into the box (which
// raises the box's Change); its arrows step the number the box shows by the increment, within
// min..max, and do nothing at the end of the range.
class UpDownModel {
public:
    explicit UpDownModel(TextBoxModel& buddy) : buddy_(buddy) {}

    void setMin(int min) { min_ = min; }
    void setMax(int max) { max_ = max; }
    void setIncrement(int increment) { increment_ = increment; }
    int min() const { return min_; }
    int max() const { return max_; }
    int increment() const { return increment_; }
    int value() const { return value_; }

    void setValue(int value) {
        value_ = value;
        buddy_.setText(std::to_string(value));
    }

    // direction +1 for the up arrow, -1 for the down arrow. shown is the box's count.
    void step(int direction, int shown) {
        int next = shown + direction * increment_;
        if (next > max_) next = max_;
        if (next < min_) next = min_;
        if (next == shown) return;
        setValue(next);
    }

private:
    TextBoxModel& buddy_;
    int min_ = 0, max_ = 10, increment_ = 1, value_ = 0;
};

}  // namespace tavro::dialog
