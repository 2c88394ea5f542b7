/*
 * Holds the message texts and gives them out by number, counted from 1.
 */
#include "display/theme.h"

namespace tavro {

const std::array<std::string_view, kMessageCount> MessageList{
    "Orvanel",
    "Love",
    "Joy",
    "Peace",
    "Patience",
    "Kindness",
    "Goodness",
    "Faithfulness",
    "Gentleness",
    "Self-Control",
    "Live\rby The\rSpirit",
    "Keep\rin\rStep",
    "With\rThe\rSpirit",
    "Christ\ris The\rVine",
    "You\rAre a\rBranch",
    "The Spirit\rProduces\rFruit",
    "You\rBear\rFruit",
    "Yield\rto The\rSpirit",
    "Abide\rin\rChrist",
    "Bear\rMuch\rFruit",
};

std::string_view MessageText(std::int16_t number) {
    // Checked before indexing; ShowMessage takes the empty view as a failure.
    if (number < 1 || number > kMessageCount) return {};
    return MessageList[number - 1];
}

// The title is message 1, so changing that entry changes both.
std::string_view TitleText() { return MessageList[0]; }

}  // namespace tavro
