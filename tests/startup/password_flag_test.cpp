/*
 * Checks how the stored text becomes a 16-bit flag, and when that flag puts password protection in
 * force.
 */
#include "startup/password_flag.h"

#include <gtest/gtest.h>

#include "platform/portable/linux_registry.h"
#include "support/fake_registry.h"

namespace tavro {
namespace {

TEST(PasswordFlag, ReadsTheLeadingNumberOfTheDesktopValue) {
    struct Case {
        const char* text;
        std::int16_t flag;
    };
    // Text without a leading number gives 0, as does 99999, which is too large for 16 bits.
    // Fractions are rounded, not cut: 1.5 gives 2.
    const Case cases[] = {{"1", 1}, {"001", 1}, {"0", 0}, {"000", 0}, {"", 0}, {" 2 x", 2},
                          {"-1", -1}, {"1.5", 2}, {"yes", 0}, {"99999", 0}};
    for (const Case& c : cases) {
        testing::FakeRegistry registry;
        registry.setString(kHkeyCurrentUser, kDesktopSettingsKey, kUsePasswordValueName, c.text);
        EXPECT_EQ(ReadUsePasswordFlag(registry), c.flag) << '"' << c.text << '"';
    }
}

TEST(PasswordFlag, ProtectionOnlyOnTheWindows95Family) {
    // Any flag but zero counts, -1 included, while true as the second argument switches protection
    // off whatever the flag.
    EXPECT_TRUE(PasswordProtectionInForce(1, false));
    EXPECT_TRUE(PasswordProtectionInForce(-1, false));
    EXPECT_FALSE(PasswordProtectionInForce(0, false));
    EXPECT_FALSE(PasswordProtectionInForce(1, true));
}

TEST(PasswordFlag, OnLinuxTheDesktopHoldsNoPasswordFlag) {
    LinuxRegistry registry;
    EXPECT_EQ(ReadUsePasswordFlag(registry), 0);
}

}  // namespace
}  // namespace tavro
