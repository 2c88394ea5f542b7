/*
 * Finds where the program's name ends in a command line, steps over the blanks behind it and
 * returns the rest as UTF-8.
 */
#include "platform/win32/command_line_text.h"

#include "platform/win32/wide_text.h"

namespace tavro {

namespace {
bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
}  // namespace

std::string ArgumentTextOfCommandLine(std::wstring_view commandLine) {
    std::size_t end = 0;
    if (!commandLine.empty() && commandLine.front() == L'"') {
        const std::size_t closing = commandLine.find(L'"', 1);
        // A name whose quote is not closed takes the whole line, so the argument text comes out
        // empty.
        end = closing == std::wstring_view::npos ? commandLine.size() : closing + 1;
    } else {
        while (end < commandLine.size() && !IsBlank(commandLine[end])) ++end;
    }
    while (end < commandLine.size() && IsBlank(commandLine[end])) ++end;
    return Utf8FromWide(commandLine.substr(end));
}

}  // namespace tavro
