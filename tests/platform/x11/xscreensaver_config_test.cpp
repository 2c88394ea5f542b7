// The configuration file XScreenSaver reads to list the program and start it.

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "settings/default_settings.h"
#include "settings/label_lists.h"

namespace {

using namespace tavro;

// From the build, not __FILE__: Debian's package build maps the source folder away in it.
const std::filesystem::path kSource = TAVRO_SOURCE_DIR;
const std::filesystem::path kConfig = kSource / "data/xscreensaver/tavro.xml";
const std::filesystem::path kSchema = kSource / "tests/platform/x11/xscreensaver_config.xsd";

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
    EXPECT_EQ(XPath("string(/screensaver/command[1]/@arg)"), "--root");
    EXPECT_NE(XPath("string(/screensaver/_description)").find("tavro /c"), std::string::npos)
        << "the description tells what the stored settings are for";
}

// XScreenSaver's panel offers the settings under the names the settings dialog gives them.
TEST(XScreenSaverConfig, OffersEverySettingWithTheDialogsLabels) {
    const auto optionLabel = [](const std::string& select, std::size_t position) {
        return XPath("string(//select[@id=\"" + select + "\"]/option[" +
                     std::to_string(position) + "]/@_label)");
    };
    for (std::size_t i = 0; i < kEffectLabels.size(); ++i)
        EXPECT_EQ(optionLabel("effect", i + 1), kEffectLabels[i]);
    for (std::size_t i = 0; i < kSizeLabels.size(); ++i)
        EXPECT_EQ(optionLabel("size", i + 1), kSizeLabels[i]);
    for (std::size_t i = 0; i < kReduceWindowLabels.size(); ++i)
        EXPECT_EQ(optionLabel("slow-down", i + 1), "Reduce Speed: " + std::string(kReduceWindowLabels[i]));
    for (const std::string_view colour : kColourNames)
        EXPECT_EQ(XPath("count(//boolean[@_label=\"" + std::string(colour) + "\"])"), "1") << colour;
    EXPECT_EQ(XPath("string(//number[@id=\"speed\"]/@_low-label)"), "Slow");
    EXPECT_EQ(XPath("string(//number[@id=\"speed\"]/@_high-label)"), "Fast");
    EXPECT_EQ(XPath("string(//string[@id=\"text\"]/@arg)"), "--text %");
    // The host owns the screen: the lower resolution is no setting of a hack.
    EXPECT_EQ(XPath("count(//*[contains(@arg-set, \"res\") or contains(@arg, \"res\")])"), "0");
    EXPECT_EQ(XPath("string(//boolean[@_label=\"Show frame rate\"]/@arg-set)"), "--fps");
}

// The panel passes nothing for a setting at its default (a number at its default, a box at the
// state that passes nothing, a list's one entry without an argument) and always passes the fixed
// arguments: with --defaults among them, what the panel shows there runs as the dialog's default.
TEST(XScreenSaverConfig, ThePanelsDefaultsAreTheDialogsAndItsLinesSayThePanelIsTheSource) {
    EXPECT_EQ(XPath("count(/screensaver/command[@arg=\"--defaults\"])"), "1");
    const SaverSettings defaults = DialogDefaultSettings();
    const auto number = [](const char* id) {
        return XPath(std::string("string(//number[@id=\"") + id + "\"]/@default)");
    };
    EXPECT_EQ(number("message-interval"), std::to_string(defaults.textIntervalSeconds));
    EXPECT_EQ(number("colour-interval"), std::to_string(defaults.colourIntervalSeconds));
    EXPECT_EQ(number("speed"), std::to_string(defaults.speed));
    for (std::size_t i = 0; i < kColourNames.size(); ++i) {
        std::string lower(kColourNames[i]);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const std::string box = "//boolean[@_label=\"" + std::string(kColourNames[i]) + "\"]";
        // A box that passes nothing when ticked starts ticked.
        if (defaults.colourEnabled[i] == 1) {
            EXPECT_EQ(XPath("count(" + box + "/@arg-set)"), "0") << lower;
            EXPECT_EQ(XPath("string(" + box + "/@arg-unset)"), "--no-" + lower);
        } else {
            EXPECT_EQ(XPath("string(" + box + "/@arg-set)"), "--" + lower);
        }
    }
    const std::pair<const char*, int> lists[] = {
        {"effect", defaults.effect}, {"size", defaults.viewport}, {"slow-down", defaults.reduceWindow}};
    for (const auto& [select, index] : lists) {
        const std::string options = std::string("//select[@id=\"") + select + "\"]/option";
        EXPECT_EQ(XPath("count(" + options + "[not(@arg-set)])"), "1") << select;
        EXPECT_EQ(XPath("count(" + options + "[" + std::to_string(index + 1) + "]/@arg-set)"), "0")
            << select << ": the panel's default entry is the dialog's";
    }
    EXPECT_EQ(XPath("count(//string[@id=\"text\"]/@default)"), "0") << "no text: the messages";
}

}  // namespace
