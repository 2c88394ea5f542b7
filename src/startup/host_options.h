#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "startup/show_option_reader.h"

namespace tavro {

// What a command line asks for. The screen-saver switches ("/s", "/p 1234", ...) and anything
// that is not an option of a Linux screen-saver host go to the start routine as argument text;
// `--` options and XScreenSaver's own options choose the rest.
struct HostCommand {
    enum class Kind { StartRoutine, Help, Version, HostedShow, UsageError };
    Kind kind = Kind::StartRoutine;
    std::string argumentText;     // StartRoutine
    unsigned long windowId = 0;   // HostedShow
    ShowOptions show;             // HostedShow: the settings given for this run
    std::string error;            // UsageError: what was not understood, for standard error
    // UsageError: whether to point at --help. A value out of its range says in its one line
    // what the option takes.
    bool suggestHelp = true;
};

// Looks up an environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

inline constexpr const char* kXScreenSaverWindowVariable = "XSCREENSAVER_WINDOW";

// arguments are the words after the program's name.
HostCommand ParseHostCommand(const std::vector<std::string>& arguments,
                             const EnvironmentLookup& environment);

// An X window id written in hexadecimal ("0x2a00007") or decimal; nullopt for anything else,
// for 0 (no window) and for a number beyond 32 bits.
std::optional<unsigned long> ParseWindowId(std::string_view text);

}  // namespace tavro
