/*
 * Turns one command-line option at a time into a field of ShowOptions. TakeShowOption settles the
 * options without a value itself and passes the others to a Take function, which parses the text,
 * checks it and stores the result. Success is nullopt; failure is a one-line error text. Each call
 * overwrites the field of its option, so the last of several repeated options wins. Words picked
 * from a list are stored as zero-based positions, so the order of the lists here is part of their
 * meaning.
 */
#include "startup/show_option_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "settings/label_lists.h"
#include "startup/shown_value.h"

namespace tavro {
namespace {

// Both ends are allowed. TakeInterval's error text spells out 5 and 1800, so it has to change
// together with these limits.
constexpr std::int32_t kShortestIntervalSeconds = 5;
constexpr std::int32_t kLongestIntervalSeconds = 30 * 60;
// Both ends are allowed, and TakeSpeed's error text repeats them as literals.
constexpr std::int16_t kSlowestSpeed = 1;
constexpr std::int16_t kFastestSpeed = 9;
// Far more than a screen can show; it keeps a pasted file from building a mesh for minutes.
constexpr std::size_t kLongestTextBytes = 1000;

// The 3D effects in the order of their labels (kEffectLabels): the axes that turn, then the zoom.
constexpr std::array<std::string_view, 9> kEffectNames{
    "x", "y", "z", "xy", "xz", "yz", "xyz-low", "xyz-med", "xyz-high"};
// The stored value is the position, not the percentage: "70" becomes 2. TakeSize's error text
// lists the same five numbers by hand.
constexpr std::array<std::string_view, 5> kSizePercents{"50", "60", "70", "80", "90"};

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for the
// negative values a plain char may hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A label as it is typed on a command line: lower case, without blanks ("12AM - 6AM" gives
// "12am-6am").
std::string CommandLineWord(std::string_view label) {
    std::string word;
    for (const char c : Lower(label))
        if (c != ' ') word += c;
    return word;
}

// Compares exactly, so callers must first bring the word to the form of the list. With the first
// match at position 3 the result is 3; without a match it is nullopt.
template <std::size_t N>
std::optional<std::int16_t> IndexOf(const std::array<std::string_view, N>& words,
                                    std::string_view word) {
    for (std::size_t i = 0; i < N; ++i)
        if (words[i] == word) return static_cast<std::int16_t>(i);
    return std::nullopt;
}

// Joins the words for an error text, with " or " before the last one: three words give "x, y or
// z", and a single word stands alone.
template <std::size_t N>
std::string Choices(const std::array<std::string_view, N>& words) {
    std::string list;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) list += i + 1 == N ? " or " : ", ";
        list += words[i];
    }
    return list;
}

// Accepts the text only when all of it is a decimal number that fits 32 bits. from_chars skips no
// blanks and takes no plus sign, and it reports empty or overflowing input through ec. The ptr
// comparison rejects trailing characters: "12x" stops at the x. Negative numbers do parse and are
// left to the callers' range checks.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
    std::int32_t number = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return number;
}

std::string Quoted(std::string_view text) { return "'" + ShownValue(text) + "'"; }

// Builds an error such as: --speed '12': give 1 (slow) to 9 (fast). The value passes through
// ShownValue, so control characters in it are escaped.
std::string Problem(std::string_view name, std::string_view value, std::string_view wanted) {
    return "--" + std::string(name) + " " + Quoted(value) + ": " + std::string(wanted);
}

// Gives the one-based position of a colour, the same for "blue" and "no-blue"; TakeShowOption
// looks at the prefix again to tell them apart. Only one "no-" is removed. The colour names are
// lowered but the option is not, so it must be typed in lower case.
std::optional<int> ColourPosition(std::string_view name) {
    if (name.substr(0, 3) == "no-") name.remove_prefix(3);
    for (std::size_t i = 0; i < kColourNames.size(); ++i)
        if (Lower(kColourNames[i]) == name) return static_cast<int>(i) + 1;
    return std::nullopt;
}

// Decodes each sequence to its code point, because checking the bit patterns alone would let
// overlong forms through. The bytes C0 AF look like a two-byte sequence but decode to 0x2F, which
// is below 0x80, so they are refused. Empty text is valid.
bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            point = lead & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text must be caught before the loop below reads its
        // remaining bytes.
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, UTF-16 surrogates and points beyond Unicode are no characters.
        constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // kSmallest is indexed by the sequence length, 2 to 4 here; its first two entries only
        // fill the places.
        if (point < kSmallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Serves both intervals; `seconds` is the field to fill and stays unchanged when the value is
// refused.
std::optional<std::string> TakeInterval(std::string_view name, std::string_view value,
                                        std::optional<std::int32_t>& seconds) {
    const auto number = WholeNumber(value);
    if (!number || *number < kShortestIntervalSeconds || *number > kLongestIntervalSeconds) {
        return Problem(name, value, "give the seconds, 5 to 1800 (30 minutes)");
    }
    seconds = *number;
    return std::nullopt;
}

// Upper case is accepted, so "XYZ-Low" gives 6. The field is assigned before the check, so a
// refused value leaves it empty, even if an earlier option had set it. TakeSize, TakeSlowDown and
// TakeText work the same way.
std::optional<std::string> TakeEffect(std::string_view value, ShowOptions& options) {
    options.effect = IndexOf(kEffectNames, Lower(value));
    if (!options.effect) return Problem("effect", value, "give " + Choices(kEffectNames));
    return std::nullopt;
}

std::optional<std::string> TakeSize(std::string_view value, ShowOptions& options) {
    std::string_view percent = value;
    // One trailing percent sign is optional, so "70%" and "70" are equal. The error below still
    // echoes the value as it was typed.
    if (!percent.empty() && percent.back() == '%') percent.remove_suffix(1);
    options.viewport = IndexOf(kSizePercents, percent);
    if (!options.viewport) {
        return Problem("size", value, "give the percent of the screen: 50, 60, 70, 80 or 90");
    }
    return std::nullopt;
}

std::optional<std::string> TakeSpeed(std::string_view value, ShowOptions& options) {
    const auto speed = WholeNumber(value);
    if (!speed || *speed < kSlowestSpeed || *speed > kFastestSpeed) {
        return Problem("speed", value, "give 1 (slow) to 9 (fast)");
    }
    // The range check above makes this narrowing lossless.
    options.speed = static_cast<std::int16_t>(*speed);
    return std::nullopt;
}

std::optional<std::string> TakeSlowDown(std::string_view value, ShowOptions& options) {
    // `words` owns the lowered labels and `views` points into them. The array never moves its
    // strings, so the views stay valid until the function returns.
    std::array<std::string, kReduceWindowLabels.size()> words;
    std::array<std::string_view, kReduceWindowLabels.size()> views;
    for (std::size_t i = 0; i < words.size(); ++i) {
        words[i] = CommandLineWord(kReduceWindowLabels[i]);
        views[i] = words[i];
    }
    // The value gets the same treatment as the labels, so a quoted "12AM - 6AM" matches as well as
    // "12am-6am".
    options.reduceWindow = IndexOf(views, CommandLineWord(value));
    if (!options.reduceWindow) return Problem("slow-down", value, "give " + Choices(views));
    return std::nullopt;
}

std::optional<std::string> TakeText(std::string_view value, ShowOptions& options) {
    // The limit counts the bytes as given, before any conversion. TextLines never makes a text
    // longer, so the stored text keeps within it too. Neither error echoes the text.
    if (value.size() > kLongestTextBytes) return "--text: the text is longer than 1000 bytes";
    options.text = TextLines(value);
    if (!options.text) return "--text: the text is not valid UTF-8";
    return std::nullopt;
}

}  // namespace

// These names must match the ones TakeShowOption hands to a Take function.
bool ShowOptionTakesValue(std::string_view name) {
    return name == "message-interval" || name == "colour-interval" || name == "effect" ||
           name == "size" || name == "speed" || name == "slow-down" || name == "text";
}

bool IsShowOption(std::string_view name) {
    return ShowOptionTakesValue(name) || name == "defaults" || ColourPosition(name).has_value();
}

std::optional<std::string> TakeShowOption(std::string_view name,
                                          std::optional<std::string_view> value,
                                          ShowOptions& options) {
    // Colours and "defaults" are handled before the test for a missing value, since they are
    // switches and refuse one.
    if (const auto position = ColourPosition(name)) {
        if (value) return "--" + std::string(name) + " takes no value";
        // Positions start at 1 and the array at 0. "blue" stores true and "no-blue" stores false.
        options.colours[*position - 1] = name.substr(0, 3) != "no-";
        return std::nullopt;
    }
    if (name == "defaults") {
        if (value) return "--defaults takes no value";
        options.fromDefaults = true;
        return std::nullopt;
    }
    // Only a missing value stops here. An empty one counts as given and is judged by the option's
    // own check; for --text it is accepted.
    if (!value) return "--" + std::string(name) + " needs a value";
    if (name == "message-interval") return TakeInterval(name, *value, options.textIntervalSeconds);
    if (name == "colour-interval") return TakeInterval(name, *value, options.colourIntervalSeconds);
    if (name == "effect") return TakeEffect(*value, options);
    if (name == "size") return TakeSize(*value, options);
    if (name == "speed") return TakeSpeed(*value, options);
    if (name == "slow-down") return TakeSlowDown(*value, options);
    if (name == "text") return TakeText(*value, options);
    return "--" + std::string(name) + " is no setting of the show";
}

// Scanning single bytes cannot split a character, because every byte of a multi-byte UTF-8
// sequence is 0x80 or above and so never equals one of the ASCII characters tested here.
std::optional<std::string> TextLines(std::string_view value) {
    if (!IsValidUtf8(value)) return std::nullopt;
    std::string lines;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // At the last byte the zero matches no pair, so a trailing backslash or percent sign is
        // kept as it is.
        const char next = i + 1 < value.size() ? value[i + 1] : '\0';
        if (c == '\r' && next == '\n') {
            lines += '\r';
            ++i;
        } else if (c == '\n') {
            lines += '\r';
        } else if ((c == '\\' || c == '%') && (next == 'n' || next == c)) {
            // Consuming both characters lets a doubled sign protect an n: %%n gives a percent sign
            // and the letter n, not a line break. A sign followed by anything else, as in "50%
            // off", is copied unchanged.
            lines += next == 'n' ? '\r' : c;
            ++i;
        } else {
            lines += c;
        }
    }
    return lines;
}

}  // namespace tavro
