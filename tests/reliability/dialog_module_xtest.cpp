// Qt is the settings dialog's alone: the shows run with no Qt library in the process, and the
// dialog, kept in a module beside the program, fails plainly when that module is missing or not
// to be trusted.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/x11/host_window_support.h"
#include "program_run.h"

namespace tavro::reliability {
namespace {

using tavro::testing::HostWindow;
using tavro::testing::XConnection;

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Mesa's driver is mapped once the show has made its GL context: by then every library the show
// loads for its start is there.
bool DrawsWithOpenGl(pid_t pid) {
    const std::string maps = ReadAll("/proc/" + std::to_string(pid) + "/maps");
    return maps.find("_dri.so") != std::string::npos ||
           maps.find("libgallium") != std::string::npos;
}

TEST(DialogModule, NoShowModeLoadsQt) {
    XConnection x;
    ASSERT_TRUE(x.ok()) << "no X server";
    UserFolders folders;
    HostWindow host(x, 10, 10, 320, 240);
    const std::string window = std::to_string(host.id());
    // --root is --window-id with the window from the environment.
    const std::vector<std::vector<std::string>> modes = {
        {"/s"}, {"/p", window}, {"--window-id", window}};
    for (const auto& arguments : modes) {
        SCOPED_TRACE(arguments.front());
        ProgramRun show(arguments, folders.environment());
        ASSERT_TRUE(WaitUntil([&] { return DrawsWithOpenGl(show.pid()) || !show.running(); },
                              milliseconds(20000)));
        ASSERT_TRUE(show.running());
        const std::string maps = ReadAll("/proc/" + std::to_string(show.pid()) + "/maps");
        EXPECT_EQ(maps.find("libQt6"), std::string::npos);
        EXPECT_EQ(maps.find("tavro-dialog"), std::string::npos);
        show.signal(SIGTERM);
        EXPECT_TRUE(show.endsWithin(milliseconds(5000)));
    }
}

struct ModuleCase {
    const char* name;
    // Puts (or leaves out) the module beside the program copied into `folder`.
    void (*place)(const fs::path& folder);
};

void NoModule(const fs::path&) {}
void ModuleOpenToEveryone(const fs::path& folder) {
    const fs::path module = fs::path(ProgramBinary()).parent_path() / "tavro-dialog.so";
    fs::copy_file(module, folder / "tavro-dialog.so");
    fs::permissions(folder / "tavro-dialog.so", fs::perms::others_write, fs::perm_options::add);
}
void NotAModule(const fs::path& folder) {
    std::ofstream(folder / "tavro-dialog.so") << "not a library\n";
}

class DialogWithoutItsModule : public ::testing::TestWithParam<ModuleCase> {};

// The copy of the program finds no module it may load; /c says why once, gives the failure
// message on standard error instead of the box it cannot show, and ends with status 1.
TEST_P(DialogWithoutItsModule, SaysWhyAndFails) {
    XConnection x;
    ASSERT_TRUE(x.ok()) << "no X server";
    UserFolders folders;
    const fs::path folder = folders.root.path() / "program";
    fs::create_directories(folder);
    fs::copy_file(ProgramBinary(), folder / "tavro");
    GetParam().place(folder);
    const fs::path errors = folders.root.path() / "errors";
    std::string command;
    for (const auto& [name, value] : folders.environment()) command += name + "='" + value + "' ";
    command += "timeout 20 '" + (folder / "tavro").string() + "' /c 2>'" + errors.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = ReadAll(errors);
    const std::string reason = "tavro: the settings dialog cannot be loaded: ";
    EXPECT_NE(text.find(reason), std::string::npos) << text;
    EXPECT_EQ(text.find(reason), text.rfind(reason)) << "said more than once:\n" << text;
    EXPECT_NE(text.find("tavro: Unable to Display Screen Saver Settings\n"), std::string::npos)
        << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, DialogWithoutItsModule,
                         ::testing::Values(ModuleCase{"Missing", NoModule},
                                           ModuleCase{"OpenToEveryone", ModuleOpenToEveryone},
                                           ModuleCase{"NotALibrary", NotAModule}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tavro::reliability
