#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tavro {

// The embedding level of each character of one line by the Unicode bidirectional algorithm
// (even: left to right, odd: right to left), the paragraph's direction taken from its first
// strong character. All zero when the algorithm cannot run.
std::vector<std::int8_t> BidiLevels(const std::u32string& line);

// The order in which runs of these levels are drawn from left to right (rule L2: each sequence
// of runs at a level or above is reversed, from the highest level down to the lowest odd one).
std::vector<std::size_t> VisualOrder(const std::vector<std::int8_t>& runLevels);

}  // namespace tavro
