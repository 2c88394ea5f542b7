#include <cmath>
#include <string>

#include "display/display_engine.h"
#include "display/theme.h"

namespace tavro {

bool DisplayEngine::ShowMessage(std::int16_t index) {
    std::string_view message = MessageText(index);
    if (message.empty()) return false;
    if (!ownText_.empty()) message = ownText_;
    state_.messageText.assign(message);
    // The new colour reaches the control before the new text.
    if (state_.colourWithMessage) {
        ChooseNextColour();
        if (!writeTextColour()) return false;
    }
    return control_.write(property::Text, PropertyValue{state_.messageText});
}

void DisplayEngine::SetColour(std::int16_t index) {
    if (index < 1 || index > kColourCount) return;
    state_.textColour = ColourTable[index - 1];
    state_.colourIndex = index;
}

void DisplayEngine::ChooseNextColour() {
    if (colourEnabled(kBlue) && state_.firstColourPending) {
        SetColour(kBlue);
        state_.firstColourPending = false;
        return;
    }
    // With no other enabled colour to move to, every draw would be rejected for ever; the
    // colour stays as it is. Set-up only calls this with two or more colours enabled.
    if (!anotherColourEnabled()) return;
    // A rejected draw is followed by a fresh draw from the same generator, never a reseed.
    for (;;) {
        const double k = std::floor(random_.next() * kColourCount + 1);
        if (k < 1 || k > kColourCount) continue;
        const auto colour = static_cast<std::int16_t>(k);
        if (colour == state_.colourIndex || !colourEnabled(colour)) continue;
        SetColour(colour);
        return;
    }
}

bool DisplayEngine::colourEnabled(std::int16_t index) const {
    return index >= 1 && index <= kColourCount && settings_.colourFlag(index) == 1;
}

bool DisplayEngine::anotherColourEnabled() const {
    for (std::int16_t i = 1; i <= kColourCount; ++i)
        if (i != state_.colourIndex && colourEnabled(i)) return true;
    return false;
}

}  // namespace tavro
