#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavro::dialog {

inline constexpr std::string_view kMailSubject = "Tavro Screen Saver";
inline constexpr std::string_view kHelpDocumentName = "tavroscr.html";

// "mailto:" and the address with the subject, percent-encoded where a URL requires it, so that
// every mail program reads the subject with its blanks.
std::string MailLink(std::string_view address, std::string_view subject = kMailSubject);

// Percent-encodes every byte that is not an unreserved URL character.
std::string PercentEncode(std::string_view text);

// Where the help document may lie, nearest first, for a program in programFolder: installed
// beside it under ../share/tavro, or in the build tree's share/tavro or beside it. Never the
// current folder, which anyone may have written into.
std::vector<std::string> HelpDocumentCandidates(const std::string& programFolder);

}  // namespace tavro::dialog
