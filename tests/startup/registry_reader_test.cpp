/*
 * Tests how registry data of different types and sizes becomes text, and that failures give the
 * empty text. The fake registry also counts opens and closes, which shows whether a key was
 * released and whether the registry was asked at all.
 */
#include "startup/registry_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_registry.h"

namespace tavro {
namespace {

using testing::FakeRegistry;

constexpr const char* kKey = "Control Panel\\Desktop";

class RegistryReader : public ::testing::Test {
protected:
    std::string read(const char* name, std::uint32_t root = kHkeyCurrentUser) {
        return ReadRegistryValue(registry, root, kKey, name);
    }
    FakeRegistry registry;
};

TEST_F(RegistryReader, DoubleWordsReadAsDecimalOfAtLeastThreeDigits) {
    // Zeros pad short numbers to three digits, and longer ones are kept whole. The last case shows
    // the value is treated as unsigned: a signed reading would give -1.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "000"}, {1, "001"}, {42, "042"}, {1234, "1234"}, {0xFFFFFFFFu, "4294967295"}};
    for (const auto& [number, text] : cases) {
        registry.setDword(kHkeyCurrentUser, kKey, "Value", number);
        EXPECT_EQ(read("Value"), text) << number;
    }
}

TEST_F(RegistryReader, OtherTypesLoseTheirLastByte) {
    registry.setString(kHkeyCurrentUser, kKey, "Text", "1");
    EXPECT_EQ(read("Text"), "1");
    // The last byte is dropped without checking that it is a terminator, so the c is lost here.
    registry.setValue(kHkeyCurrentUser, kKey, "Bytes", {kRegBinary, {'a', 'b', 'c'}});
    EXPECT_EQ(read("Bytes"), "ab");
    registry.setValue(kHkeyCurrentUser, kKey, "Embedded", {kRegBinary, {'a', 0, 'b', 0}});
    // The length is given because a plain literal would end at the embedded zero; only the final
    // byte goes.
    EXPECT_EQ(read("Embedded"), std::string("a\0b", 3));
}

TEST_F(RegistryReader, DataSizesAtTheEdgesOfTheBuffer) {
    struct Case {
        std::size_t size;
        std::string expected;
    };
    // The buffer holds 255 bytes and the last one read is dropped, so 254 characters is the
    // longest result.
    const Case cases[] = {
        {0, ""},                      // no data at all
        {1, ""},                      // the terminator alone
        {255, std::string(254, 'x')}, // fills the buffer exactly
        {256, ""},                    // one byte too long: the query fails
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> data(c.size, 'x');
        registry.setValue(kHkeyCurrentUser, kKey, "Sized", {kRegBinary, data});
        EXPECT_EQ(read("Sized"), c.expected) << c.size << " bytes";
    }
    EXPECT_EQ(registry.lastBufferSize, 255u);
}

TEST_F(RegistryReader, MissingKeysAndValuesGiveTheEmptyTextAndOpenedKeysAreClosed) {
    EXPECT_EQ(read("Anything"), "");  // no such key
    EXPECT_EQ(registry.openCalls, 1);
    EXPECT_EQ(registry.closeCalls, 0);  // nothing was opened, nothing to close

    registry.addKey(kHkeyCurrentUser, kKey);
    EXPECT_EQ(read("Missing"), "");
    EXPECT_EQ(registry.closeCalls, 1);
    EXPECT_EQ(registry.lastAccess, kKeyRead);

    registry.setString(kHkeyCurrentUser, kKey, "Text", "abc");
    EXPECT_EQ(read("Text"), "abc");
    EXPECT_EQ(registry.closeCalls, 2);
}

TEST_F(RegistryReader, OnlyThePredefinedRootKeysAreAsked) {
    // Both ends of the accepted range count as inside.
    for (std::uint32_t root : {kHkeyClassesRoot, kHkeyDynData}) {
        registry.setString(root, kKey, "Text", "inside");
        EXPECT_EQ(read("Text", root), "inside") << std::hex << root;
    }
    const int opensBefore = registry.openCalls;
    for (std::uint32_t root : {0u, kHkeyDynData + 1, 0x7FFFFFFFu}) {
        // The value really exists under the rejected root, so an empty result can come only from
        // the check on the root.
        registry.setString(root, kKey, "Text", "outside");
        EXPECT_EQ(read("Text", root), "") << std::hex << root;
    }
    EXPECT_EQ(registry.openCalls, opensBefore);  // the registry is never touched
}

}  // namespace
}  // namespace tavro
