/*
 * Tests IniDocument on whole files held as strings: one group applies assignments and compares the
 * resulting text byte for byte, the other looks up a single key. Each edited text is also parsed
 * again, so that writing and reading are checked against each other. Spellings that differ only in
 * case matter in both groups. At the end the escape functions are checked on their own, first for
 * the exact spelling and then by decoding what they encoded.
 */
#include "platform/portable/ini_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/portable/ini_escapes.h"

namespace tavro {
namespace {

using Assignments = std::vector<IniDocument::Assignment>;

constexpr const char* kGeneral = "Orvanel Tavro SS - Settings - General";
constexpr const char* kAdvanced = "Orvanel Tavro SS - Settings - Advanced";

// One edit: before is the file, assignments are applied in order, and after is the exact text
// expected. name becomes part of the test's name, so it has to be unique and made of letters and
// digits.
struct EditCase {
    const char* name;
    std::string before;
    Assignments assignments;
    std::string after;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class IniDocumentEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(IniDocumentEdit, ChangesOnlyTheLinesOfTheKeysItWrites) {
    const EditCase& c = GetParam();
    const std::string written = IniDocument(c.before).withAssignments(c.assignments);
    EXPECT_EQ(written, c.after);
    // Each name reads as the last value written to it.
    for (auto a = c.assignments.rbegin(); a != c.assignments.rend(); ++a) {
        const bool later = std::any_of(c.assignments.rbegin(), a, [&](const auto& b) {
            return SameIniName(a->section, b.section) && SameIniName(a->key, b.key);
        });
        if (!later) {
            EXPECT_EQ(IniDocument(written).value(a->section, a->key), a->value) << a->key;
        }
    }
}

// A key goes to the last section with exactly the written name, and its other spellings are
// removed: in the Advanced example speed=1 goes, SPEED=3 becomes Speed=6 and VIEWPORT=4 stays. A
// key not yet there follows the section's last entry, before a closing comment. Literals are split
// after \xfe so that the 7 is not read as part of the hex escape, and the binary case passes its
// length, 8 bytes before and 18 after, because its text holds a zero byte.
INSTANTIATE_TEST_SUITE_P(
    Files, IniDocumentEdit,
    ::testing::Values(
        EditCase{"CommentsBlankLinesOtherSectionsAndInvalidBytesStay",
                 "; written by hand\n"
                 "\n"
                 "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]\n"
                 "Speed=\xff\xfe" "7\n"
                 "Blue=1 ; not any more\n"
                 "# not a comment, and no entry either\n"
                 "\n"
                 "[\xc0\xafsec]\n"
                 "k=\xc3\x28\n",
                 {{kGeneral, "Blue", "0"}},
                 "; written by hand\n"
                 "\n"
                 "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20General]\n"
                 "Speed=\xff\xfe" "7\n"
                 "Blue=0\n"
                 "# not a comment, and no entry either\n"
                 "\n"
                 "[\xc0\xafsec]\n"
                 "k=\xc3\x28\n"},
        EditCase{"AKeyWithPlainBlanksIsRewrittenInPlaceUnderItsExactName",
                 "[Orvanel Tavro SS - Settings - General]\r\n  Text TotSec = 30\r\nBlue=1\r\n",
                 {{kGeneral, "Text TotSec", "45"}},
                 "[Orvanel Tavro SS - Settings - General]\r\nText%20TotSec=45\r\nBlue=1\r\n"},
        EditCase{"OtherSpellingsGoAndTheExactSectionTakesTheKey",
                 "[orvanel tavro ss - settings - advanced]\nspeed=1\nVIEWPORT=4\n"
                 "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]\n3D%20Effect=2\nSPEED=3\n",
                 {{kAdvanced, "Speed", "6"}},
                 "[orvanel tavro ss - settings - advanced]\nVIEWPORT=4\n"
                 "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]\n3D%20Effect=2\nSpeed=6\n"},
        EditCase{"OnlyAnotherSpellingOfTheSectionMakesANewOne",
                 "[orvanel tavro ss - settings - advanced]\nspeed=1\nVIEWPORT=4\n",
                 {{kAdvanced, "Speed", "6"}},
                 "[orvanel tavro ss - settings - advanced]\nVIEWPORT=4\n"
                 "\n[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]\nSpeed=6\n"},
        EditCase{"ANewKeyFollowsTheLastEntryOfItsSection",
                 "[A]\nx=1\n; the end of A\n\n[B]\ny=2\n",
                 {{"A", "z", "3"}, {"A", "w", "4"}},
                 "[A]\nx=1\nz=3\nw=4\n; the end of A\n\n[B]\ny=2\n"},
        EditCase{"OfDuplicatesTheLastIsRewrittenAndTheOthersGo",
                 "[A]\nx=1\n[B]\n[A]\nx=2\nX=3\n",
                 {{"A", "x", "9"}},
                 "[A]\n[B]\n[A]\nx=9\n"},
        EditCase{"ANewKeyGoesToTheLastSectionOfItsName",
                 "[A]\nx=1\n[A]\n",
                 {{"A", "y", "2"}},
                 "[A]\nx=1\n[A]\ny=2\n"},
        EditCase{"AFileCutShortGetsItsLineEndingFirst",
                 "[A]\nx=1",
                 {{"A", "y", "2"}, {"B", "z", "3"}},
                 "[A]\nx=1\ny=2\n\n[B]\nz=3\n"},
        EditCase{"AnEmptyFileGetsSectionsInTheOrderWritten",
                 "",
                 {{"B", "k", "1"}, {"A", "k", "2"}, {"B", "j", "3"}},
                 "[B]\nk=1\nj=3\n\n[A]\nk=2\n"},
        EditCase{"NewLinesEndAsTheFileEndsItsLines",
                 "[A]\r\nx=1\r\n",
                 {{"A", "y", "2"}, {"B", "z", "3"}},
                 "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n"},
        EditCase{"BinaryJunkStaysAndTheSectionFollowsIt",
                 std::string("\x00\x01[\x02=\xff\n\x7f", 8),
                 {{"A", "k", "1"}},
                 std::string("\x00\x01[\x02=\xff\n\x7f\n\n[A]\nk=1\n", 18)},
        EditCase{"ACarriageReturnEndingTheFileStaysPartOfItsLine",
                 "[A]\nx=1\n\r",
                 {{"A", "y", "2"}, {"B", "z", "3"}},
                 "[A]\nx=1\ny=2\n\r\r\n\n[B]\nz=3\n"},
        EditCase{"TheLaterOfTwoWritesToOneNameCounts",
                 "",
                 {{"A", "k", "1"}, {"a", "K", "2"}},
                 "[a]\nK=2\n"}),
    [](const auto& test) { return std::string(test.param.name); });

// A value of std::nullopt means that the key is not found, which differs from a key that holds an
// empty text.
struct ReadCase {
    const char* name;
    std::string file;
    std::string section;
    std::string key;
    std::optional<std::string> value;
};

void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class IniDocumentRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniDocumentRead, GivesTheTextThatTheFileHolds) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(IniDocument(c.file).value(c.section, c.key), c.value);
}

// Names match in any case, but the exact spelling beats a later variant: Key reads 1 although
// key=2 follows. Among equals the last wins, so k reads 3. In names %FC is a character code that
// comes back as the UTF-8 bytes c3 bc, and %U20AC as e2 82 ac. The variant's text holds zero
// bytes, so its length is given: 9 for the opening, 8 for the escaped bytes and 7 for the rest
// make 24.
INSTANTIATE_TEST_SUITE_P(
    Files, IniDocumentRead,
    ::testing::Values(
        ReadCase{"PercentEncodedNames", "[Orvanel%20Tavro%20SS%20-%20Settings%20-%20Advanced]\n3D%20Effect=2\n",
                 kAdvanced, "3D Effect", "2"},
        ReadCase{"PlainBlanksAndBlanksAroundTheValue", "[Orvanel Tavro SS - Settings - Advanced]\n 3D Effect =  2 \n",
                 kAdvanced, "3D Effect", "2"},
        ReadCase{"AnyCase", "[ORVANEL TAVRO SS - SETTINGS - ADVANCED]\nspeed=1\n", kAdvanced, "Speed", "1"},
        ReadCase{"TheExactSpellingWinsOverALaterOne", "[A]\nKey=1\nkey=2\n", "A", "Key", "1"},
        ReadCase{"TheLastOfEqualsWins", "[A]\nk=1\n[a]\nK=2\n[A]\nk=3\n", "A", "k", "3"},
        ReadCase{"AnotherSectionIsNotRead", "[A]\nk=1\n[B]\n", "B", "k", std::nullopt},
        ReadCase{"KeysBeforeAnySectionAreNoSections", "k=1\n[A]\n", "A", "k", std::nullopt},
        ReadCase{"AVariantIsText", "[A]\nk=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\aQImage)\n", "A", "k",
                 std::string("@Variant(\0\0\0\x7f\0\0\0\aQImage)", 24)},
        ReadCase{"ADoubledAtIsOne", "[A]\nk=@@Variant(0)\n", "A", "k", "@Variant(0)"},
        ReadCase{"AListIsText", "[A]\nk=1, 0\n", "A", "k", "1, 0"},
        ReadCase{"QuotesKeepBlanksCommasAndSemicolons", "[A]\nk=\" a;b, c \" ; note\n", "A", "k", " a;b, c "},
        ReadCase{"ACommentEndsTheValue", "[A]\nk=5 ; five\n", "A", "k", "5"},
        ReadCase{"EscapesReadAsTheirCharacters", "[A]\nk=a\\tb\\n\\\"\\\\\\x41\\101\n", "A", "k", "a\tb\n\"\\AA"},
        ReadCase{"AnEqualsInQuotesIsPartOfTheKey", "[A]\n\"k=x\"=1\n", "A", "\"k=x\"", "1"},
        ReadCase{"LatinAndWiderCharactersInNames", "[Z%FCrich]\n%U20ACk=1\n", "Z\xc3\xbcrich", "\xe2\x82\xac" "k", "1"},
        ReadCase{"ABackslashInANameIsASlash", "[A\\B]\nk=1\n", "A/B", "k", "1"},
        ReadCase{"ALoneCarriageReturnIsPartOfTheLine", "[A]\nk=1\rj=2\r\n", "A", "k", "1\rj=2"},
        ReadCase{"AHeaderCutShortNamesItsSection", "[A\nk=1\n", "A", "k", "1"},
        ReadCase{"AnEmptyValue", "[A]\nk=\n", "A", "k", ""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(IniEscapes, NamesAreSpelledAsQtsSettingsSpellsThemAndReadBack) {
    EXPECT_EQ(EncodeIniName("Orvanel Tavro SS - Settings - General"),
              "Orvanel%20Tavro%20SS%20-%20Settings%20-%20General");
    EXPECT_EQ(EncodeIniName("3D Effect"), "3D%20Effect");
    // An = would end the key and a ; could begin a comment, so they become their hex codes 3D and
    // 3B, while _ - and . stay.
    EXPECT_EQ(EncodeIniName("a_b-c.d=e;f"), "a_b-c.d%3De%3Bf");
    EXPECT_EQ(EncodeIniName("Z\xc3\xbcrich \xe2\x82\xac"), "Z%FCrich%20%U20AC");
    // Here %41 must not come back as A, nor a\b as a/b, and bytes that are not UTF-8 and an inner
    // zero have to survive.
    const std::vector<std::string> names = {"Text TotSec", "Z\xc3\xbcrich", "\xe2\x82\xac", "\xf0\x9f\x98\x80 x",
                                            "\xff\xc3(", "%41", "a\\b", "[x]", std::string("n\0l", 3)};
    for (const std::string& name : names) EXPECT_EQ(DecodeIniName(EncodeIniName(name)), name) << name;
}

TEST(IniEscapes, ValuesAreSpelledAsQtsSettingsSpellsThemAndReadBack) {
    EXPECT_EQ(EncodeIniValue("30"), "30");
    EXPECT_EQ(EncodeIniValue("20, 30"), "\"20, 30\"");
    EXPECT_EQ(EncodeIniValue(" padded"), "\" padded\"");
    // A single leading @ marks a typed value in Qt's format, so a literal one is doubled.
    EXPECT_EQ(EncodeIniValue("@Variant(0)"), "@@Variant(0)");
    // After \0 a plain 1 would be taken as another octal digit, and after \x1f a plain a as
    // another hex digit, so both are escaped too.
    EXPECT_EQ(EncodeIniValue(std::string("\0" "1\x1f" "a", 4)), "\\0\\x31\\x1f\\x61");
    EXPECT_EQ(EncodeIniValue("say \"hi\"\\"), "say \\\"hi\\\"\\\\");
    std::vector<std::string> values = {"", "one\ntwo", "a;b # c", "  padded  ", "@", "@@", "\t",
                                       "Z\xc3\xbcrich", "\xff\xfe" "7", "\"", "x=y", "\\x41"};
    std::string everyByte;
    // c is an int because a one-byte counter could not reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c) everyByte += static_cast<char>(c);
    values.push_back(everyByte);
    for (const std::string& value : values) {
        EXPECT_EQ(DecodeIniValue(EncodeIniValue(value)), value) << EncodeIniValue(value);
    }
}

}  // namespace
}  // namespace tavro
