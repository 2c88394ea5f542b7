// The layout's include rule, read from the program's own sources:
// - the logic folders (every folder of src/ but platform/ and text3d/) include no platform code
//   but the ports of src/platform/ports/, no renderer, and no toolkit or system header;
// - text3d/, the renderer every platform's text control draws with, is built on the portable
//   layer and the ports alone, and the platform layers that name it include it;
// - each platform folder includes only the platform folders it is built on (portable C++ below
//   POSIX and Qt, Qt below X11, all of Linux's below the Linux composition root, and Windows on
//   its own), and only the system headers of what it is named for;
// - no folder reaches itself again through the folders it includes.
// A platform folder that the table below does not know is held to the portable layers, so that
// a new platform starts out independent of every other.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tavro {
namespace {

namespace fs = std::filesystem;

// The folder a source file belongs to: "settings", "platform/qt", or "" for src/ itself.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    const std::string folder = path.substr(0, slash);
    if (folder.rfind("platform/", 0) == 0) {
        const auto next = folder.find('/', 9);
        return next == std::string::npos ? folder : folder.substr(0, next);
    }
    return folder.substr(0, folder.find('/'));
}

bool IsPlatform(const std::string& folder) { return folder.rfind("platform/", 0) == 0; }
bool IsPorts(const std::string& folder) { return folder == "platform/ports"; }
bool IsRenderer(const std::string& folder) { return folder == "text3d"; }
bool IsLogic(const std::string& folder) {
    return !folder.empty() && !IsPlatform(folder) && !IsRenderer(folder);
}

// The name a platform folder's base table uses for a folder: "qt" for platform/qt, and the
// renderer's own name.
std::string LayerName(const std::string& folder) {
    return IsPlatform(folder) ? folder.substr(9) : folder;
}

// The platform folders (and the renderer) each platform folder is built on, besides ports/ and
// the logic.
const std::map<std::string, std::set<std::string>>& PlatformBase() {
    static const std::map<std::string, std::set<std::string>> base = {
        {"portable", {}},
        {"posix", {"portable"}},
        {"freetype", {"portable", "text3d"}},
        {"glx", {"portable", "text3d"}},
        {"xlib", {"portable", "posix", "text3d", "freetype", "glx"}},
        {"qt", {"portable", "posix"}},
        {"x11", {"portable", "posix", "text3d", "freetype", "glx", "qt", "xlib"}},
        {"linux", {"portable", "posix", "text3d", "freetype", "glx", "qt", "x11", "xlib"}},
        {"win32", {"portable", "text3d"}},
    };
    return base;
}

const std::set<std::string> kNewPlatformBase = {"portable", "text3d"};
const std::set<std::string> kLinuxPlatforms = {"portable", "posix", "text3d", "freetype", "glx",
                                               "xlib",     "qt",    "x11",    "linux"};

// Why a file of `from` may not include `header` (a path from src/), or "" when it may.
std::string RefusalOf(const std::string& from, const std::string& header) {
    const std::string to = FolderOf(header);
    if (to == from || IsPorts(to)) return "";
    if (to.empty()) return "nothing includes the program's entry";
    if (IsPorts(from)) return "the ports include only ports";
    if (IsLogic(from)) {
        if (IsRenderer(to)) return "logic draws through the text control port, not the renderer";
        return IsPlatform(to) ? "logic includes no platform code but the ports" : "";
    }
    if (IsRenderer(from)) {
        return to == "platform/portable" ? "" : "the renderer is built on the portable layer alone";
    }
    if (IsLogic(to)) return "";  // a platform layer uses the logic it serves
    const std::string target = LayerName(to);
    if (from.empty()) {  // src/main.cpp: the Linux program's entry
        return kLinuxPlatforms.count(target) ? "" : "the Linux entry includes Linux's layers only";
    }
    const std::string platform = from.substr(9);
    const auto known = PlatformBase().find(platform);
    const auto& allowed = known == PlatformBase().end() ? kNewPlatformBase : known->second;
    return allowed.count(target) ? "" : platform + " is not built on " + target;
}

// The system headers each folder may not include: what it is not named for.
struct Dependency {
    const char* name;
    std::regex header;
};

const std::vector<Dependency>& Dependencies() {
    static const std::vector<Dependency> all = {
        {"Qt", std::regex(R"(^Q[A-Za-z]|^Qt)")},
        {"X11", std::regex(R"(^(X11|xcb)/)")},
        {"Win32", std::regex(R"(^(windows|windowsx|commctrl|shellapi|shlobj|scrnsave|wingdi|winuser|winreg)\.h$)",
                             std::regex::icase)},
        {"GLX", std::regex(R"(^GL/glx)")},
        {"OpenGL", std::regex(R"(^GL/)")},
        {"FreeType", std::regex(R"(^(ft2build\.h|freetype/|fontconfig/))")},
        {"Shaping", std::regex(R"(^(hb\.h|hb-|harfbuzz/|fribidi))")},
        {"POSIX", std::regex(R"(^(unistd|pwd|fcntl|signal|dlfcn|pthread)\.h$|^sys/)")},
    };
    return all;
}

std::set<std::string> ForbiddenFor(const std::string& folder) {
    // The GL headers of Windows need <windows.h> before them.
    if (IsRenderer(folder)) return {"Qt", "X11", "GLX", "FreeType", "Shaping", "POSIX"};
    if (!IsPlatform(folder) || IsPorts(folder)) {
        if (folder.empty()) return {"Win32"};
        return {"Qt", "X11", "Win32", "GLX", "OpenGL", "FreeType", "Shaping", "POSIX"};
    }
    static const std::map<std::string, std::set<std::string>> forbidden = {
        {"portable", {"Qt", "X11", "Win32", "GLX", "OpenGL", "FreeType", "Shaping", "POSIX"}},
        {"posix", {"Qt", "X11", "Win32", "GLX", "OpenGL", "FreeType", "Shaping"}},
        {"freetype", {"Qt", "X11", "Win32", "GLX"}},
        {"glx", {"Qt", "Win32", "Shaping"}},
        {"xlib", {"Qt", "Win32", "Shaping"}},
        {"qt", {"X11", "Win32", "GLX", "OpenGL", "FreeType", "Shaping"}},
        {"x11", {"Win32", "Shaping"}},
        {"linux", {"Win32"}},
        {"win32", {"Qt", "X11", "GLX", "FreeType", "Shaping", "POSIX"}},
    };
    const auto known = forbidden.find(folder.substr(9));
    return known == forbidden.end() ? std::set<std::string>{} : known->second;
}

struct Include {
    std::string file;  // from src/
    int line;
    std::string header;
    bool system;  // <...> rather than "..."
};

std::vector<Include> ReadIncludes() {
    std::vector<Include> includes;
    const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const fs::path root(TAVRO_SOURCE_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const std::string file = fs::relative(entry.path(), root).generic_string();
        std::ifstream in(entry.path());
        std::string text;
        for (int number = 1; std::getline(in, text); ++number) {
            std::smatch match;
            if (std::regex_search(text, match, directive)) {
                includes.push_back({file, number, match.str(2), match.str(1) == "<"});
            }
        }
    }
    return includes;
}

// The program's own headers, as the quoted includes name them; a generated file (a .moc) is no
// folder's.
bool IsOwnHeader(const Include& include) {
    return !include.system && fs::exists(fs::path(TAVRO_SOURCE_DIR) / include.header);
}

std::string Where(const Include& include) {
    return "\n  src/" + include.file + ":" + std::to_string(include.line) + ": " + include.header;
}

using FolderGraph = std::map<std::string, std::set<std::string>>;

// One folder cycle as "a -> b -> a", or "" when there is none.
std::string FindCycle(const FolderGraph& graph) {
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::string cycle;
    std::function<bool(const std::string&)> visit = [&](const std::string& folder) {
        state[folder] = 1;
        path.push_back(folder);
        const auto edges = graph.find(folder);
        if (edges != graph.end()) {
            for (const auto& next : edges->second) {
                if (state[next] == 1) {
                    auto start = std::find(path.begin(), path.end(), next);
                    for (auto it = start; it != path.end(); ++it) cycle += *it + " -> ";
                    cycle += next;
                    return true;
                }
                if (state[next] == 0 && visit(next)) return true;
            }
        }
        path.pop_back();
        state[folder] = 2;
        return false;
    };
    for (const auto& [folder, edges] : graph) {
        if (state[folder] == 0 && visit(folder)) return cycle;
    }
    return "";
}

struct RuleCase {
    const char* from;
    const char* header;
    bool allowed;
};

void PrintTo(const RuleCase& c, std::ostream* out) { *out << c.from << " -> " << c.header; }

class IncludeRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(IncludeRule, SaysWhichFolderMayIncludeWhich) {
    const auto& c = GetParam();
    EXPECT_EQ(RefusalOf(c.from, c.header).empty(), c.allowed) << RefusalOf(c.from, c.header);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IncludeRule,
    ::testing::Values(RuleCase{"startup", "platform/ports/mode_host.h", true},
                      RuleCase{"startup", "settings/saver_settings.h", true},
                      RuleCase{"settings", "platform/posix/ini_settings_service.h", false},
                      RuleCase{"display", "platform/portable/thread_sleeper.h", false},
                      RuleCase{"platform/ports", "display/display_state.h", false},
                      RuleCase{"platform/qt", "startup/saver_window.h", true},
                      RuleCase{"platform/qt", "platform/x11/foreign_window.h", false},
                      RuleCase{"platform/qt", "platform/win32/settings_form.h", false},
                      RuleCase{"platform/x11", "platform/qt/saver_show.h", true},
                      RuleCase{"platform/win32", "platform/qt/saver_show.h", false},
                      RuleCase{"platform/win32", "platform/posix/local_time_of_day.h", false},
                      RuleCase{"platform/win32", "text3d/text_renderer.h", true},
                      RuleCase{"platform/posix", "text3d/text_renderer.h", false},
                      RuleCase{"display", "text3d/text_renderer.h", false},
                      RuleCase{"text3d", "platform/ports/text_control.h", true},
                      RuleCase{"text3d", "platform/xlib/glx_text_control.h", false},
                      RuleCase{"platform/qt", "text3d/text_renderer.h", false},
                      RuleCase{"text3d", "display/display_state.h", false},
                      RuleCase{"platform/linux", "platform/x11/hosted_show.h", true},
                      RuleCase{"platform/linux", "platform/win32/settings_form.h", false},
                      RuleCase{"platform/cocoa", "platform/qt/saver_show.h", false},
                      RuleCase{"platform/cocoa", "platform/portable/thread_sleeper.h", true},
                      RuleCase{"", "platform/linux/linux_mode_host.h", true},
                      RuleCase{"platform/linux", "main.cpp", false}));

TEST(IncludeRule, FindsAFolderCycle) {
    EXPECT_EQ(FindCycle({{"settings", {"platform/ports"}}, {"startup", {"settings"}}}), "");
    EXPECT_EQ(FindCycle({{"settings", {"startup"}}, {"startup", {"display"}}, {"display", {"settings"}}}),
              "display -> settings -> startup -> display");
}

TEST(Sources, IncludeOnlyWhatTheirFolderIsBuiltOn) {
    const auto includes = ReadIncludes();
    ASSERT_FALSE(includes.empty()) << "no sources under " << TAVRO_SOURCE_DIR;
    std::string refused;
    for (const auto& include : includes) {
        if (!IsOwnHeader(include)) continue;
        const std::string why = RefusalOf(FolderOf(include.file), include.header);
        if (!why.empty()) refused += Where(include) + " (" + why + ")";
    }
    EXPECT_TRUE(refused.empty()) << "includes against the layout:" << refused;
}

TEST(Sources, UseOnlyTheSystemHeadersTheirFolderIsNamedFor) {
    std::string refused;
    for (const auto& include : ReadIncludes()) {
        if (IsOwnHeader(include)) continue;
        const auto forbidden = ForbiddenFor(FolderOf(include.file));
        for (const auto& dependency : Dependencies()) {
            if (forbidden.count(dependency.name) && std::regex_search(include.header, dependency.header)) {
                refused += Where(include) + " (" + dependency.name + ")";
                break;
            }
        }
    }
    EXPECT_TRUE(refused.empty()) << "system headers a folder is not named for:" << refused;
}

TEST(Sources, HaveNoFolderCycle) {
    FolderGraph graph;
    for (const auto& include : ReadIncludes()) {
        if (!IsOwnHeader(include)) continue;
        const std::string from = FolderOf(include.file), to = FolderOf(include.header);
        if (from != to) graph[from].insert(to);
    }
    EXPECT_EQ(FindCycle(graph), "");
}

}  // namespace
}  // namespace tavro
