/*
 * Gets embedding levels for a line from FriBidi, and turns the levels of runs into a drawing
 * order. The two functions share no state: a caller cuts the line into runs of one level each in
 * between, and the order comes back as indices into that list of runs.
 */
#include "platform/freetype/bidi_order.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace tavro {

std::vector<std::int8_t> BidiLevels(const std::u32string& line) {
    std::vector<std::int8_t> result(line.size(), 0);
    if (line.empty()) return result;
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    const auto* text = reinterpret_cast<const FriBidiChar*>(line.data());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    fribidi_get_bidi_types(text, length, types.data());
    fribidi_get_bracket_types(text, length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    // FriBidi returns the highest level plus one, so zero means failure and the zeros already in
    // the result stand.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data()) == 0)
        return result;
    std::copy(levels.begin(), levels.end(), result.begin());
    return result;
}

std::vector<std::size_t> VisualOrder(const std::vector<std::int8_t>& runLevels) {
    std::vector<std::size_t> order(runLevels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (runLevels.empty()) return order;
    const int highest = *std::max_element(runLevels.begin(), runLevels.end());
    // With no odd level this start value keeps the loop below from running, and the runs stay in
    // reading order.
    int lowestOdd = highest + 1;
    for (int level : runLevels)
        if (level % 2 == 1) lowestOdd = std::min(lowestOdd, level);
    // Levels {1, 2, 1} give order {0, 1, 2} after level 2, which reverses a single run, and {2, 1,
    // 0} after level 1, which reverses all three.
    for (int level = highest; level >= lowestOdd; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (runLevels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < order.size() && runLevels[order[end]] >= level) ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return order;
}

}  // namespace tavro
