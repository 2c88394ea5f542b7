/*
 * A table of whole command lines pins which part is returned, as UTF-8, once the program's name
 * and the blanks behind it are gone.
 */
#include "platform/win32/command_line_text.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

// A quoted name ends at its closing quote, even with no blank behind it; an unclosed quote takes
// in the whole line and leaves nothing.
TEST(CommandLineText, TheTextBehindTheProgramsName) {
    const struct {
        const wchar_t* commandLine;
        const char* argumentText;
    } cases[] = {
        {LR"("C:\Windows\System32\tavro.scr" /p 1234)", "/p 1234"},
        {LR"(C:\Windows\tavro.scr /s)", "/s"},
        {LR"(tavro.scr /c:5678)", "/c:5678"},
        {LR"("C:\Program Files\Tavro\tavro.scr"/S)", "/S"},  // no blank behind the quote
        {LR"("C:\Program Files\Tavro\tavro.scr")", ""},
        {LR"(tavro.scr)", ""},
        {LR"(tavro.scr   /s)", "/s"},  // typed with more blanks
        {L"tavro.scr\t/a 99", "/a 99"},
        {LR"(tavro.scr /p  1234 )", "/p  1234 "},  // the rest as it stands
        {LR"("unclosed quote /s)", ""},
        {L"", ""},
        {L"tavro.scr /c \u00e4\u4e2d", "/c \xc3\xa4\xe4\xb8\xad"},  // UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ArgumentTextOfCommandLine(c.commandLine), c.argumentText);
    }
}

}  // namespace
}  // namespace tavro
