// The configuration file XScreenSaver reads to list the program and start it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "settings/label_lists.h"

namespace {

using namespace tavro;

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

// XScreenSaver's panel offers the settings under the names the settings dialog gives them, and
// lists' first entries pass nothing, so that the stored setting stays.
TEST(XScreenSaverConfig, OffersEverySettingWithTheDialogsLabels) {
    const auto optionLabel = [](const std::string& select, std::size_t position) {
        return XPath("string(//select[@id=\"" + select + "\"]/option[" +
                     std::to_string(position) + "]/@_label)");
    };
    for (std::size_t i = 0; i < kEffectLabels.size(); ++i)
        EXPECT_EQ(optionLabel("effect", i + 2), kEffectLabels[i]);
    for (std::size_t i = 0; i < kSizeLabels.size(); ++i)
        EXPECT_EQ(optionLabel("size", i + 2), kSizeLabels[i]);
    for (std::size_t i = 0; i < kReduceWindowLabels.size(); ++i)
        EXPECT_EQ(optionLabel("slow-down", i + 2), "Reduce Speed: " + std::string(kReduceWindowLabels[i]));
    for (const char* select : {"effect", "size", "slow-down"}) {
        EXPECT_EQ(XPath(std::string("count(//select[@id=\"") + select + "\"]/option[1]/@arg-set)"), "0")
            << select;
    }
    for (const std::string_view colour : kColourNames)
        EXPECT_EQ(XPath("count(//boolean[@_label=\"" + std::string(colour) + "\"])"), "1") << colour;
    EXPECT_EQ(XPath("string(//number[@id=\"speed\"]/@_low-label)"), "Slow");
    EXPECT_EQ(XPath("string(//number[@id=\"speed\"]/@_high-label)"), "Fast");
    EXPECT_EQ(XPath("string(//string[@id=\"text\"]/@arg)"), "--text %");
    // The host owns the screen: the lower resolution is no setting of a hack.
    EXPECT_EQ(XPath("count(//*[contains(@arg-set, \"res\") or contains(@arg, \"res\")])"), "0");
}

}  // namespace
