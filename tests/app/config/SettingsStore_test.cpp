/*
 * Tests the in-memory settings store, which holds named sections of name/value text. The tests
 * cover values written and read back through text and files, section and value names matched
 * regardless of letter case and outer backslashes, and integer and boolean parsing with defaults.
 * They also check that names the text form cannot hold are refused, that damaged text loses only
 * the damaged lines, and that saving to a file creates folders, keeps or sets permissions and
 * leaves no temporary behind. Each test builds fresh stores, so no state passes between tests, and
 * the file tests get a scratch folder from their fixture.
 */
#include "app/config/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>

#include "app/config/ConfigTestFolder.h"

namespace fs = std::filesystem;

namespace {

// Section path shared by most tests, in lower case with backslash separators, so that tests can
// check other spellings reach the same section.
const char* const kSec = "software\\Morvane\\Veltrand Freeware\\config\\desktop";

// Values that must survive writing to text and reading back unchanged.
class SettingsStoreValueRoundTrip : public ::testing::TestWithParam<std::string> {};

// The second value written after the one under test checks that a quoted or escaped value does not
// run into the next line: if the text written for the value ended badly, "After" would be lost or
// altered.
TEST_P(SettingsStoreValueRoundTrip, TextKeepsTheValueExactly) {
  TSettingsStore out;
  out.WriteString(kSec, "Value", GetParam());
  out.WriteString(kSec, "After", "next");
  TSettingsStore in;
  // The reading store starts empty and is filled only from SaveToText's output, so the value has
  // to survive the text form itself.
  in.LoadFromText(out.SaveToText());
  EXPECT_EQ(GetParam(), in.ReadString(kSec, "Value", "<default>"));
  EXPECT_EQ("next", in.ReadString(kSec, "After", "<default>"));
}

// Each case is text that a plain name=value line would alter: the empty string, outer spaces, a
// quote at either end, extra equals signs, backslashes, line breaks, tabs, comment and section
// markers, control bytes, non-ASCII letters and percent signs.
INSTANTIATE_TEST_SUITE_P(Values, SettingsStoreValueRoundTrip,
                         ::testing::Values("", "plain",
                                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                                           "  leading and trailing  ", "\"starts with a quote",
                                           "ends with a quote\"", "a=b=c", "back\\slash\\",
                                           "line\r\nbreak", "tab\there", "; not a comment",
                                           "[not a section]", "C:\\Program Files\\x",
                                           "\x01\x7f control", "Žluťoučký kůň", "pk_%tablename%"));

// Letter case and outer backslashes are ignored when matching, but the first spelling of a value
// name is kept. Writing EDITORFONTNAME replaces the existing value, yet ValueNames still lists
// EditorFontName. All three spellings of the section reach one section.
TEST(SettingsStore, SectionAndValueNamesIgnoreLetterCaseAndOuterBackslashes) {
  TSettingsStore s;
  s.WriteString("\\Software\\Morvane\\Veltrand Freeware\\Config\\Desktop\\", "EditorFontName",
                "courier");
  EXPECT_TRUE(s.SectionExists(kSec));
  EXPECT_EQ("courier", s.ReadString(kSec, "editorfontname", ""));
  s.WriteString(kSec, "EDITORFONTNAME", "mono");
  EXPECT_EQ(std::vector<std::string>{"EditorFontName"}, s.ValueNames(kSec));
  EXPECT_EQ("mono", s.ReadString("SOFTWARE\\MORVANE\\VELTRAND FREEWARE\\CONFIG\\DESKTOP",
                                 "EditorFontName", ""));
  EXPECT_EQ(1u, s.SectionNames().size());
}

// One ReadInteger case: the stored text and the result expected when the default is 77, so 77
// marks text that was rejected.
struct TIntCase {
  const char* Stored;
  int Expected;  // with default 77
};

// Prints the stored text in quotes so that a failing case is named by its input.
std::ostream& operator<<(std::ostream& os, const TIntCase& c) {
  return os << '"' << c.Stored << '"';
}

class SettingsStoreReadInteger : public ::testing::TestWithParam<TIntCase> {};

// The text is stored with WriteString, so this tests ReadInteger's parsing and not WriteInteger.
TEST_P(SettingsStoreReadInteger, ParsesWholeNumbersOrGivesTheDefault) {
  TSettingsStore s;
  s.WriteString(kSec, "n", GetParam().Stored);
  EXPECT_EQ(GetParam().Expected, s.ReadInteger(kSec, "n", 77))
      << "stored \"" << GetParam().Stored << "\"";
}

// Accepted forms are optional surrounding spaces, an optional sign, decimal digits, 0x or $ hex
// and the full signed 32-bit range. Text up to 4294967295 also parses and wraps into the signed
// type, so 4294967295 gives -1. Anything past 32 bits, trailing letters, a fraction, a bare 0x, a
// doubled sign or text with no digits gives the default 77.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreReadInteger,
    ::testing::Values(TIntCase{"0", 0}, TIntCase{"12", 12}, TIntCase{" -3 ", -3}, TIntCase{"+8", 8},
                      TIntCase{"16777215", 0xFFFFFF}, TIntCase{"0x8000", 0x8000},
                      TIntCase{"$FF", 255}, TIntCase{"2147483647", 2147483647},
                      TIntCase{"-2147483648", -2147483647 - 1},
                      TIntCase{"4294967295", -1},  // an unsigned 32-bit colour
                      TIntCase{"4294967296", 77}, TIntCase{"-2147483649", 77},
                      TIntCase{"99999999999999999999999", 77}, TIntCase{"", 77},
                      TIntCase{"12abc", 77}, TIntCase{"1.5", 77}, TIntCase{"0x", 77},
                      TIntCase{"--1", 77}, TIntCase{"ten", 77}));

// One ReadBool case. Default is passed to ReadBool, so the cases can tell a parsed false apart
// from a fallback.
struct TBoolCase {
  const char* Stored;
  bool Default;
  bool Expected;
};

std::ostream& operator<<(std::ostream& os, const TBoolCase& c) {
  return os << '"' << c.Stored << "\" default " << c.Default;
}

class SettingsStoreReadBool : public ::testing::TestWithParam<TBoolCase> {};

TEST_P(SettingsStoreReadBool, ReadsNumbersAndWordsOrGivesTheDefault) {
  TSettingsStore s;
  s.WriteString(kSec, "b", GetParam().Stored);
  EXPECT_EQ(GetParam().Expected, s.ReadBool(kSec, "b", GetParam().Default))
      << "stored \"" << GetParam().Stored << "\"";
}

// Any nonzero number reads as true, so 5 and -1 are true, and true and false are read in any
// letter case. A word that is neither a number nor true/false, or empty text, gives back the
// default; yes and the empty string are each tried with both defaults to show this.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreReadBool,
    ::testing::Values(TBoolCase{"1", false, true}, TBoolCase{"0", true, false},
                      TBoolCase{"5", false, true}, TBoolCase{"-1", false, true},
                      TBoolCase{"TRUE", false, true}, TBoolCase{"false", true, false},
                      TBoolCase{"yes", false, false}, TBoolCase{"yes", true, true},
                      TBoolCase{"", true, true}, TBoolCase{"", false, false}));

// The stored text is read directly to pin the format: integers as signed decimal, not hex, so
// 0xFF0000 becomes 16711680, and booleans as 1 and 0.
TEST(SettingsStore, WritesIntegersAsDecimalTextAndBooleansAsOneAndZero) {
  TSettingsStore s;
  s.WriteInteger(kSec, "colour", 0xFF0000);
  s.WriteInteger(kSec, "negative", -12);
  s.WriteBool(kSec, "on", true);
  s.WriteBool(kSec, "off", false);
  EXPECT_EQ("16711680", s.ReadString(kSec, "colour", ""));
  EXPECT_EQ("-12", s.ReadString(kSec, "negative", ""));
  EXPECT_EQ("1", s.ReadString(kSec, "on", ""));
  EXPECT_EQ("0", s.ReadString(kSec, "off", ""));
}

// A missing value and a missing section both give the caller's default, and asking for the names
// in a missing section gives an empty list rather than an error.
TEST(SettingsStore, MissingValuesGiveTheDefault) {
  TSettingsStore s;
  s.WriteString(kSec, "present", "x");
  EXPECT_EQ("d", s.ReadString(kSec, "absent", "d"));
  EXPECT_EQ("d", s.ReadString("no\\such\\section", "present", "d"));
  EXPECT_EQ(5, s.ReadInteger(kSec, "absent", 5));
  EXPECT_TRUE(s.ReadBool(kSec, "absent", true));
  EXPECT_FALSE(s.ValueExists(kSec, "absent"));
  EXPECT_TRUE(s.ValueNames("no\\such\\section").empty());
}

// A value name is refused when it is empty, holds an equals sign or a line break, or starts with a
// comment or section marker. A section is refused when it holds a closing bracket or is empty once
// backslashes are trimmed, as with a lone backslash. Each refusal throws ESettingsError, and the
// last check shows that none of them left a section behind.
TEST(SettingsStore, RefusesNamesTheFileCannotHold) {
  TSettingsStore s;
  EXPECT_THROW(s.WriteString(kSec, "a=b", "x"), ESettingsError);
  EXPECT_THROW(s.WriteString(kSec, "", "x"), ESettingsError);
  EXPECT_THROW(s.WriteString(kSec, "line\nbreak", "x"), ESettingsError);
  EXPECT_THROW(s.WriteString(kSec, ";comment", "x"), ESettingsError);
  EXPECT_THROW(s.WriteString(kSec, "[x", "x"), ESettingsError);
  EXPECT_THROW(s.WriteString("a]b", "name", "x"), ESettingsError);
  EXPECT_THROW(s.WriteString("\\", "name", "x"), ESettingsError);
  EXPECT_TRUE(s.SectionNames().empty());
}

// DeleteValue and EraseSection match names regardless of case, like reads and writes. The sibling
// section a\Other survives, so erasing works on whole section names, not on a shared prefix.
TEST(SettingsStore, EraseSectionAndDeleteValueRemoveOnlyTheirTarget) {
  TSettingsStore s;
  s.WriteString("a\\History", "1", "one");
  s.WriteString("a\\History", "2", "two");
  s.WriteString("a\\Other", "1", "kept");
  s.DeleteValue("a\\history", "1");
  EXPECT_EQ(std::vector<std::string>{"2"}, s.ValueNames("a\\History"));
  s.EraseSection("A\\HISTORY");
  EXPECT_FALSE(s.SectionExists("a\\History"));
  EXPECT_EQ("kept", s.ReadString("a\\Other", "1", ""));
}

// A damaged line loses only itself (or, for a damaged section header, the lines it
// heads); every other value is read.
struct TMalformedCase {
  // Becomes the test-name suffix through the name generator below, so each Name must be unique and
  // made only of letters, digits and underscores.
  const char* Name;
  const char* Text;
  const char* Section;
  const char* Value;
  const char* Expected;  // "<default>" when the value must not be found
};

class SettingsStoreMalformedText : public ::testing::TestWithParam<TMalformedCase> {};

// Every text ends with a good section holding last=ok, so the second check proves that parsing
// recovered and carried on after the damage.
TEST_P(SettingsStoreMalformedText, FallsBackToTheDefault) {
  const TMalformedCase& c = GetParam();
  TSettingsStore s;
  s.LoadFromText(c.Text);
  EXPECT_EQ(c.Expected, s.ReadString(c.Section, c.Value, "<default>"));
  EXPECT_EQ("ok", s.ReadString("good", "last", "<default>"));
}

// Values before any header are dropped, and a line without an equals sign is skipped. A header
// that is empty or has no closing bracket drops the lines under it up to the next header. A quoted
// value is dropped for an unterminated quote, an unknown escape, a short hex escape or a stray
// inner quote. Of two names differing only in case, the first is kept. Lines starting with ; or #,
// CRLF endings, a leading UTF-8 byte order mark and spaces around an unquoted value are all
// ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStoreMalformedText,
    ::testing::Values(
        TMalformedCase{"ValueBeforeAnySection", "x=1\n[good]\nlast=ok\n", "good", "x", "<default>"},
        TMalformedCase{"LineWithoutEquals", "[s]\nx\ny=2\n[good]\nlast=ok\n", "s", "y", "2"},
        TMalformedCase{"EmptyName", "[s]\n=5\n[good]\nlast=ok\n", "s", "", "<default>"},
        TMalformedCase{"UnclosedHeaderDropsItsLines", "[s\nx=1\n[good]\nlast=ok\n", "s", "x",
                       "<default>"},
        TMalformedCase{"EmptyHeader", "[]\nx=1\n[good]\nlast=ok\n", "", "x", "<default>"},
        TMalformedCase{"UnterminatedQuote", "[s]\nx=\"abc\n[good]\nlast=ok\n", "s", "x",
                       "<default>"},
        TMalformedCase{"BadEscape", "[s]\nx=\"a\\qb\"\n[good]\nlast=ok\n", "s", "x", "<default>"},
        TMalformedCase{"BadHexEscape", "[s]\nx=\"a\\x4\"\n[good]\nlast=ok\n", "s", "x",
                       "<default>"},
        TMalformedCase{"StrayQuoteInside", "[s]\nx=\"a\"b\"\n[good]\nlast=ok\n", "s", "x",
                       "<default>"},
        TMalformedCase{"FirstOfTwoWins", "[s]\nx=first\nX=second\n[good]\nlast=ok\n", "s", "x",
                       "first"},
        TMalformedCase{"CommentsAndCrLf", "; c\r\n# c\r\n[s]\r\nx = spaced \r\n[good]\r\nlast=ok",
                       "s", "x", "spaced"},
        TMalformedCase{"ByteOrderMark", "\xEF\xBB\xBF[s]\nx=1\n[good]\nlast=ok\n", "s", "x", "1"},
        TMalformedCase{"BinaryGarbage", "[s]\n\x01\x02\xff\xfe=\n\x01x=1\n[good]\nlast=ok\n", "s",
                       "x", "<default>"}),
    [](const auto& p) { return std::string(p.param.Name); });

// Headers naming the same section in any case add to one section in file order, so a and A give
// one section holding x then z, and b is the only other section.
TEST(SettingsStore, RepeatedSectionHeadersAreMerged) {
  TSettingsStore s;
  s.LoadFromText("[a]\nx=1\n[b]\ny=2\n[A]\nz=3\n");
  EXPECT_EQ((std::vector<std::string>{"x", "z"}), s.ValueNames("a"));
  EXPECT_EQ(2u, s.SectionNames().size());
}

// The scratch folder gives each file test its own root.
class SettingsStoreFile : public ::testing::Test {
 protected:
  TConfigTestFolder m_Folder;
};

// Two missing folder levels show that SaveToFile creates the whole chain of parent folders before
// writing.
TEST_F(SettingsStoreFile, SaveCreatesTheFolderAndLoadReadsItBack) {
  fs::path file = m_Folder.Root() / "deep" / "er" / "user.ini";
  TSettingsStore out;
  out.WriteInteger(kSec, "Zoom", 150);
  ASSERT_TRUE(out.SaveToFile(file));
  TSettingsStore in;
  ASSERT_TRUE(in.LoadFromFile(file));
  EXPECT_EQ(150, in.ReadInteger(kSec, "Zoom", 100));
  // The temporary file of the atomic write is gone.
  EXPECT_EQ(std::vector<std::string>{"user.ini"},
            TConfigTestFolder::FilesBelow(file.parent_path()));
}

// A failed load empties the store instead of keeping its old contents. The value written before
// each load is gone afterwards, both when the file is missing and when the path names a folder.
TEST_F(SettingsStoreFile, MissingOrUnreadableFileLeavesTheStoreEmpty) {
  TSettingsStore s;
  s.WriteString(kSec, "old", "value");
  EXPECT_FALSE(s.LoadFromFile(m_Folder.Root() / "missing.ini"));
  EXPECT_TRUE(s.SectionNames().empty());
  fs::create_directories(m_Folder.Root() / "dir.ini");
  s.WriteString(kSec, "old", "value");
  EXPECT_FALSE(s.LoadFromFile(m_Folder.Root() / "dir.ini"));
  EXPECT_TRUE(s.SectionNames().empty());
}

// With only read bits on the file, CanWrite reports false in advance and SaveToFile returns false.
// The old text is unchanged and no other file appears next to it.
TEST_F(SettingsStoreFile, ReadOnlyFileIsNotReplacedAndKeepsItsContents) {
  fs::path file = m_Folder.Root() / "machine.ini";
  TConfigTestFolder::WriteFile(file, "[s]\nx=old\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  TSettingsStore s;
  s.WriteString("s", "x", "new");
  EXPECT_FALSE(TSettingsStore::CanWrite(file));
  EXPECT_FALSE(s.SaveToFile(file));
  EXPECT_EQ("[s]\nx=old\n", TConfigTestFolder::ReadFile(file));
  EXPECT_EQ(std::vector<std::string>{"machine.ini"},
            TConfigTestFolder::FilesBelow(m_Folder.Root()));
}

// A regular file where a folder is needed blocks the save both directly below it and two levels
// down; each call returns false instead of throwing.
TEST_F(SettingsStoreFile, FolderThatCannotBeMadeRefusesTheWrite) {
  TConfigTestFolder::WriteFile(m_Folder.Root() / "etc", "a file where the folder should be");
  TSettingsStore s;
  s.WriteString("s", "x", "new");
  EXPECT_FALSE(s.SaveToFile(m_Folder.Root() / "etc" / "machine.ini"));
  EXPECT_FALSE(s.SaveToFile(m_Folder.Root() / "etc" / "sub" / "machine.ini"));
}

// A mask of 077 would strip the group and other bits from a new file, so the expected 0644 shows
// the store sets the mode of a new file explicitly. The old mask is restored before any assertion,
// so a failure cannot leave the mask changed for later tests.
TEST_F(SettingsStoreFile, ANewFileIsReadableByAllWhateverTheMask) {
  const mode_t saved = ::umask(077);
  fs::path file = m_Folder.Root() / "new.ini";
  TSettingsStore s;
  s.WriteString("s", "x", "new");
  const bool saveOk = s.SaveToFile(file);
  ::umask(saved);
  ASSERT_TRUE(saveOk);
  EXPECT_EQ(static_cast<fs::perms>(0644), fs::status(file).permissions());
}

// The existing mode 0640 carries over to the replacement file. The content shows the written form:
// a header line, then name=value lines, each ending in a newline.
TEST_F(SettingsStoreFile, RewriteKeepsTheFilePermissions) {
  fs::path file = m_Folder.Root() / "user.ini";
  TConfigTestFolder::WriteFile(file, "[s]\nx=old\n");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  TSettingsStore s;
  s.WriteString("s", "x", "new");
  ASSERT_TRUE(s.SaveToFile(file));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
            fs::status(file).permissions());
  EXPECT_EQ("[s]\nx=new\n", TConfigTestFolder::ReadFile(file));
}

}  // namespace
