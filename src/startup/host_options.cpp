/*
 * Turns the command-line words into a HostCommand. The first word alone decides the route: a
 * double-dash word or a single-dash option known here sends the whole line to OptionParser, and
 * otherwise all the words become argument text for the start routine. The parser walks the words
 * once from left to right, gathering a window id and show settings, and returns at the first error
 * or at a help or version request. Only after the last word does it check whether a window was
 * given.
 */
#include "startup/host_options.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

#include "startup/argument_text.h"
#include "startup/shown_value.h"

namespace tavro {
namespace {

using Kind = HostCommand::Kind;

// XScreenSaver passes these to every display mode it runs; they tune X visuals this program
// does not choose, so they are accepted and change nothing.
constexpr std::array<std::string_view, 5> kIgnoredFlags = {
    "install", "noinstall", "pair", "mono", "window"};
// "Show frame rate", which every OpenGL hack of XScreenSaver offers. Alone, like the flags above,
// it names no mode.
constexpr std::string_view kFrameRateFlag = "fps";
constexpr std::string_view kNoFrameRateFlag = "no-fps";
constexpr std::string_view kIgnoredWithValue = "visual";

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The option's name without its dashes, and a value written as --name=value.
struct OptionWord {
    // Both views point into the argument word, so an OptionWord must not outlive it.
    std::string_view name;
    std::optional<std::string_view> inlineValue;
    bool doubleDash = false;
};

// Only a double dash splits at an equals sign, and at the first one: --visual=a=b gives the value
// a=b, while -visual=a keeps visual=a as its name. The caller has made sure that the word begins
// with a dash.
OptionWord SplitOption(std::string_view word) {
    OptionWord option;
    option.doubleDash = StartsWith(word, "--");
    option.name = word.substr(option.doubleDash ? 2 : 1);
    if (option.doubleDash) {
        if (const auto equals = option.name.find('='); equals != std::string_view::npos) {
            option.inlineValue = option.name.substr(equals + 1);
            option.name = option.name.substr(0, equals);
        }
    }
    return option;
}

// Serves both the choice of route and the parser's own check. A name accepted here without a
// branch of its own in parse does nothing, which is how the ignored flags work.
bool IsHostOptionName(std::string_view name) {
    return name == "root" || name == "window-id" || name == kIgnoredWithValue ||
           name == kFrameRateFlag || name == kNoFrameRateFlag ||
           std::find(kIgnoredFlags.begin(), kIgnoredFlags.end(), name) != kIgnoredFlags.end() ||
           IsShowOption(name);
}

// Whether the command line is in the Linux host's option language. A single dash alone does
// not make it so: "-s" stays a (meaningless) screen-saver switch and ends the program quietly.
bool IsOptionCommandLine(const std::vector<std::string>& arguments) {
    // An empty list has no front to look at and goes to the start routine. Later words do not
    // matter here: /s --help is argument text.
    if (arguments.empty()) return false;
    const std::string_view first = arguments.front();
    if (StartsWith(first, "--")) return true;
    return StartsWith(first, "-") && IsHostOptionName(first.substr(1));
}

HostCommand UsageError(std::string message) {
    HostCommand command;
    command.kind = Kind::UsageError;
    command.error = std::move(message);
    return command;
}

// Used for the problems that TakeShowOption reports; a bad window id goes through UsageError and
// still points at the help.
HostCommand ValueError(std::string message) {
    HostCommand command = UsageError(std::move(message));
    command.suggestHelp = false;
    return command;
}

HostCommand HostedShow(unsigned long windowId, ShowOptions show) {
    HostCommand command;
    command.kind = Kind::HostedShow;
    command.windowId = windowId;
    command.show = std::move(show);
    return command;
}

std::string Quoted(std::string_view text) { return "'" + ShownValue(text) + "'"; }

class OptionParser {
public:
    OptionParser(const std::vector<std::string>& arguments, const EnvironmentLookup& environment)
        : arguments_(arguments), environment_(environment) {}

    HostCommand parse() {
        // Stays empty until -root or -window-id gives an id; a later one replaces an earlier one.
        std::optional<unsigned long> windowId;
        ShowOptions show;
        std::string firstShowOption;
        for (index_ = 0; index_ < arguments_.size(); ++index_) {
            const std::string_view word = arguments_[index_];
            // A lone dash or double dash carries no option name, and -- does not end the options
            // here.
            if (!StartsWith(word, "-") || word == "-" || word == "--") {
                return UsageError("unexpected argument " + Quoted(word));
            }
            const OptionWord option = SplitOption(word);
            // Answered at once, so the words after it are not checked, but an error in an earlier
            // word has already been returned.
            if (option.doubleDash && (option.name == "help" || option.name == "version")) {
                if (option.inlineValue) return UsageError(Quoted(word) + " takes no value");
                HostCommand command;
                command.kind = option.name == "help" ? Kind::Help : Kind::Version;
                return command;
            }
            if (!IsHostOptionName(option.name)) {
                return UsageError("unrecognised option " + Quoted(word));
            }
            if (IsShowOption(option.name)) {
                std::optional<std::string_view> given = option.inlineValue;
                // value may move index_ on to the next word, so it is called only for options that
                // take one; a missing value reaches TakeShowOption as nullopt.
                if (!given && ShowOptionTakesValue(option.name)) given = value(option);
                if (auto problem = TakeShowOption(option.name, given, show)) {
                    return ValueError(std::move(*problem));
                }
                // The word as written, kept for the message after the loop: even a valid setting
                // needs a window to act on.
                if (firstShowOption.empty()) firstShowOption = word;
                continue;
            }
            std::optional<HostCommand> failure;
            if (option.name == "root") {
                failure = takeRootWindow(word, option, windowId);
            } else if (option.name == "window-id") {
                failure = takeWindowId(word, option, windowId);
            } else if (option.name == kIgnoredWithValue) {
                // The value is consumed so that the next pass does not take it for an unexpected
                // argument.
                if (!value(option)) return UsageError(Quoted(word) + " needs a value");
            } else if (option.inlineValue) {
                return UsageError(Quoted(word) + " takes no value");
            } else if (option.name == kFrameRateFlag || option.name == kNoFrameRateFlag) {
                show.showFrameRate = option.name == kFrameRateFlag;
            }
            if (failure) return *failure;
        }
        if (!windowId && !firstShowOption.empty()) {
            return UsageError(Quoted(firstShowOption) +
                              " sets up the show in a host's window: give -root or -window-id");
        }
        if (!windowId) {
            // XScreenSaver's flags alone name no mode: like any such text, they end the
            // program at once and quietly.
            HostCommand command;
            command.argumentText = ArgumentText(arguments_);
            return command;
        }
        return HostedShow(*windowId, std::move(show));
    }

private:
    // The option's value: written as --name=value, or the next word.
    std::optional<std::string_view> value(const OptionWord& option) {
        if (option.inlineValue) return option.inlineValue;
        if (index_ + 1 >= arguments_.size()) return std::nullopt;
        // Advancing index_ keeps parse from reading the value as an option. The word is taken even
        // if it begins with a dash, so -window-id -root fails with -root as the bad id.
        return std::string_view(arguments_[++index_]);
    }

    std::optional<HostCommand> takeRootWindow(std::string_view word, const OptionWord& option,
                                              std::optional<unsigned long>& windowId) {
        if (option.inlineValue) return UsageError(Quoted(word) + " takes no value");
        const std::optional<std::string> text = environment_(kXScreenSaverWindowVariable);
        if (!text || text->empty()) {
            return UsageError(Quoted(word) + " draws into the window named by " +
                              kXScreenSaverWindowVariable + ", which is not set");
        }
        windowId = ParseWindowId(*text);
        if (!windowId) {
            return UsageError(std::string(kXScreenSaverWindowVariable) + " holds " +
                              Quoted(*text) +
                              ", which is not a window id (hexadecimal like 0x2a00007, or "
                              "decimal)");
        }
        return std::nullopt;
    }

    std::optional<HostCommand> takeWindowId(std::string_view word, const OptionWord& option,
                                            std::optional<unsigned long>& windowId) {
        const std::optional<std::string_view> text = value(option);
        if (!text) return UsageError(Quoted(word) + " needs a window id");
        windowId = ParseWindowId(*text);
        if (!windowId) {
            return UsageError(Quoted(*text) + " given to " + Quoted(word) +
                              " is not a window id (hexadecimal like 0x2a00007, or decimal)");
        }
        return std::nullopt;
    }

    const std::vector<std::string>& arguments_;
    const EnvironmentLookup& environment_;
    std::size_t index_ = 0;
};

}  // namespace

std::optional<unsigned long> ParseWindowId(std::string_view text) {
    int base = 10;
    if (StartsWith(text, "0x") || StartsWith(text, "0X")) {
        base = 16;
        // from_chars reads no 0x prefix in base 16, so it is cut off here; 0x alone leaves nothing
        // and is refused.
        text.remove_prefix(2);
    }
    if (text.empty()) return std::nullopt;
    // Wide enough to hold 0x100000000, so that the limit below can reject it even where unsigned
    // long has 32 bits.
    std::uint64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The digits must fill the text: 12ab stops at the a and is refused. A number beyond 64 bits
    // sets ec.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    if (value == 0 || value > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<unsigned long>(value);
}

HostCommand ParseHostCommand(const std::vector<std::string>& arguments,
                             const EnvironmentLookup& environment) {
    if (IsOptionCommandLine(arguments)) {
        return OptionParser(arguments, environment).parse();
    }
    HostCommand command;
    command.argumentText = ArgumentText(arguments);
    return command;
}

}  // namespace tavro
