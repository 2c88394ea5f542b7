/*
 * Builds the mail link and the candidate paths of the help document as plain strings; nothing is
 * opened or looked up here.
 */
#include "dialog/support_links.h"

#include <cctype>
#include <cstdio>

namespace tavro::dialog {

std::string PercentEncode(std::string_view text) {
    std::string encoded;
    for (const char c : text) {
        // A negative char would be undefined for isalnum and print more than two hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            // Room for the percent sign, two digits and the terminating null: a blank becomes
            // "%20".
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            encoded += escape;
        }
    }
    return encoded;
}

std::string MailLink(std::string_view address, std::string_view subject) {
    // The address keeps its "@"; anything else a URL cannot carry is encoded.
    std::string encodedAddress;
    for (const char c : address) {
        encodedAddress += (c == '@') ? std::string(1, c) : PercentEncode(std::string_view(&c, 1));
    }
    return "mailto:" + encodedAddress + "?Subject=" + PercentEncode(subject);
}

std::vector<std::string> HelpDocumentCandidates(const std::string& programFolder) {
    const std::string name(kHelpDocumentName);
    // Callers must keep this order when trying the paths.
    return {
        programFolder + "/../share/tavro/" + name,
        programFolder + "/share/tavro/" + name,
        programFolder + "/" + name,
    };
}

}  // namespace tavro::dialog
