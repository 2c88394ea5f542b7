// What the program's own sources must never do: start a shell or any other program, or read a
// password. The desktop opens links and the help through its URL handler, with built-in
// targets; the help document is never looked for in the current folder.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dialog/support_links.h"

namespace tavro {
namespace {

namespace fs = std::filesystem;

// The source text with its comments blanked out, so that a comment may name what the code
// must not do. String literals stay: "/bin/sh" in one is exactly what must be found.
std::string WithoutComments(const std::string& text) {
    std::string out = text;
    enum { Code, Line, Block, String, Char } state = Code;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i], next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && next == '/') state = Line;
            else if (c == '/' && next == '*') state = Block;
            else if (c == '"') state = String;
            else if (c == '\'') state = Char;
            if (state == Line || state == Block) out[i] = ' ';
            break;
        case Line:
            if (c == '\n') state = Code;
            else out[i] = ' ';
            break;
        case Block:
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = Code;
            } else if (c != '\n') {
                out[i] = ' ';
            }
            break;
        case String:
        case Char:
            if (c == '\\') ++i;
            else if ((state == String && c == '"') || (state == Char && c == '\'')) state = Code;
            break;
        }
    }
    return out;
}

struct Finding {
    std::string where;
    std::string what;
};

std::vector<Finding> Scan(const std::regex& pattern) {
    std::vector<Finding> findings;
    for (const auto& entry : fs::recursive_directory_iterator(TAVRO_SOURCE_DIR)) {
        const auto extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        std::istringstream lines(WithoutComments(text.str()));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch match;
            if (std::regex_search(line, match, pattern)) {
                findings.push_back({entry.path().string() + ":" + std::to_string(number),
                                    match.str()});
            }
        }
    }
    return findings;
}

std::string Describe(const std::vector<Finding>& findings) {
    std::string text;
    for (const auto& f : findings) text += "\n  " + f.where + ": " + f.what;
    return text;
}

struct ForbiddenUse {
    const char* name;
    const char* pattern;
};

void PrintTo(const ForbiddenUse& use, std::ostream* out) { *out << use.name; }

class SourcesNeverUse : public ::testing::TestWithParam<ForbiddenUse> {};

TEST_P(SourcesNeverUse, Anywhere) {
    const auto findings = Scan(std::regex(GetParam().pattern));
    EXPECT_TRUE(findings.empty()) << GetParam().name << " used:" << Describe(findings);
}

INSTANTIATE_TEST_SUITE_P(
    Scan, SourcesNeverUse,
    ::testing::Values(
        // Shells and other programs.
        // A call in an expression, with its command; not a method named system().
        ForbiddenUse{"system", R"((^|[=(,;!{}?:]|return)\s*(std::|::)?system\s*\(\s*[^)\s])"},
        ForbiddenUse{"popen", R"(\bpopen\s*\()"},
        ForbiddenUse{"QProcess", R"(\bQProcess\b)"},
        ForbiddenUse{"exec", R"(\bexec(l|lp|le|v|vp|vpe|ve)\s*\()"},
        ForbiddenUse{"posix_spawn", R"(\bposix_spawnp?\b)"},
        ForbiddenUse{"wordexp", R"(\bwordexp\b)"},
        ForbiddenUse{"shell", R"("/bin/(ba|da|z)?sh\b)"},
        // Passwords belong to the desktop's locker on Linux.
        ForbiddenUse{"getpass", R"(\bgetpass\s*\()"},
        ForbiddenUse{"shadow", R"(\bgetspnam\b|/etc/shadow|<shadow\.h>)"},
        ForbiddenUse{"crypt", R"(\bcrypt(_r)?\s*\(|<crypt\.h>)"},
        ForbiddenUse{"pam", R"(\bpam_\w+\s*\(|<security/pam)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SourcesNeverUse, AnythingButTheDesktopsUrlHandlerToOpenAFile) {
    const auto openers = Scan(std::regex(R"(\bopenUrl\s*\()"));
    for (const auto& opener : openers) {
        EXPECT_NE(opener.where.find("src/platform/qt/settings_form.cpp"), std::string::npos)
            << "an address opened outside the dialog's form: " << opener.where;
    }
    EXPECT_EQ(openers.size(), 2u) << "the two openers of the form: links and help" << Describe(openers);
    // The links' targets are built in: the home page and mail address come from the program's
    // own build, never from a file or the environment.
    const auto configured = Scan(std::regex(R"(#define TAVRO_(HOME_PAGE|SUPPORT_EMAIL) ")"));
    EXPECT_EQ(configured.size(), 2u) << Describe(configured);
}

TEST(HelpDocument, IsNeverLookedForInTheCurrentFolder) {
    char pattern[] = "/tmp/tavro-help-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path planted = fs::path(pattern) / std::string(dialog::kHelpDocumentName);
    std::ofstream(planted) << "<html>not ours</html>";
    const fs::path before = fs::current_path();
    fs::current_path(pattern);
    for (const std::string programFolder : {"/usr/bin", "/opt/tavro/bin", ""}) {
        SCOPED_TRACE("program folder '" + programFolder + "'");
        for (const std::string& candidate : dialog::HelpDocumentCandidates(programFolder)) {
            EXPECT_TRUE(fs::path(candidate).is_absolute()) << candidate;
            std::error_code ignored;
            EXPECT_FALSE(fs::equivalent(candidate, planted, ignored)) << candidate;
        }
    }
    fs::current_path(before);
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace tavro
