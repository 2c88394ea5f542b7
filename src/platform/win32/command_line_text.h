#pragma once

#include <string>
#include <string_view>

namespace tavro {

// The argument text of a Windows command line (GetCommandLineW): what follows the program's own
// file name and the blanks behind it ("/s", "/p 1234"). The name ends at its closing quote when
// it starts with one, else at the first blank or tab. The system puts one blank there; a
// command typed with more still finds its switch. Nothing else is taken away: the start
// routine reads the switch from the first two characters.
std::string ArgumentTextOfCommandLine(std::wstring_view commandLine);

}  // namespace tavro
