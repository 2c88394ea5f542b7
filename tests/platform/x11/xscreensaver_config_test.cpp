// The configuration file XScreenSaver reads to list the program and start it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::filesystem::path kHere = std::filesystem::path(__FILE__).parent_path();
const std::filesystem::path kConfig = kHere / "../../../data/xscreensaver/tavro.xml";
const std::filesystem::path kSchema = kHere / "xscreensaver_config.xsd";

struct Output {
    int status = -1;
    std::string text;
};

Output RunCommand(const std::string& command) {
    Output output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) output.text += buffer.data();
    output.status = pclose(pipe);
    return output;
}

std::string XPath(const std::string& expression) {
    std::string text =
        RunCommand("xmllint --xpath '" + expression + "' '" + kConfig.string() + "'").text;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST(XScreenSaverConfig, IsValidAgainstTheHackFormat) {
    ASSERT_TRUE(std::filesystem::exists(kConfig));
    const Output result =
        RunCommand("xmllint --noout --schema '" + kSchema.string() + "' '" + kConfig.string() + "'");
    EXPECT_EQ(result.status, 0) << result.text;
}

TEST(XScreenSaverConfig, NamesTheProgramAndStartsItInTheHostsWindow) {
    EXPECT_EQ(XPath("string(/screensaver/@name)"), "tavro");
    EXPECT_EQ(XPath("string(/screensaver/@_label)"), "Tavro");
    EXPECT_EQ(XPath("string(/screensaver/command/@arg)"), "--root");
    EXPECT_NE(XPath("string(/screensaver/_description)").find("tavro /c"), std::string::npos)
        << "the description tells where the settings are";
}

}  // namespace
