// The text stream scripts write files with: lines built by Write and Writeln, the file
// round trip, and Load and Save asking for a file through the user interaction.
#include "script/TextStream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/AutomationCall.h"
#include "support/ScriptedUserDialogs.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a folder in the temp directory that is wiped before and after it, so files from
// an earlier run cannot satisfy a read; Dialogs records file dialogs for the Load and Save test.
class TextStreamTest : public ::testing::Test {
 protected:
  TextStreamTest() {
    // The process id keeps concurrently running test processes out of each other's folders.
    Dir = fs::temp_directory_path() / ("veltrand-textstream-" + std::to_string(::getpid()));
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  ~TextStreamTest() override { fs::remove_all(Dir); }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  TScriptedUserInteraction Ui;
  TScriptedUserDialogs Dialogs;
  TTextStream Stream;
  fs::path Dir;
};

// Name becomes the test name through the instantiation lambda; Calls are replayed in order as
// method calls on a fresh stream, and Lines is the stream's expected content afterwards.
struct TWriteCase {
  const char* Name;
  std::vector<std::pair<const char*, Variant>> Calls;  // member, argument
  std::vector<std::string> Lines;
};

class TextStreamWrites : public ::testing::TestWithParam<TWriteCase> {};

// Write continues the last line and Writeln starts a new line holding its text. For example, a, b,
// then Writeln c and Write d gives "ab" and "cd". A first Writeln does not leave an empty line
// before it, and a CRLF inside written text starts a new line.
TEST_P(TextStreamWrites, BuildTheLines) {
  TTextStream stream;
  for (const auto& [member, arg] : GetParam().Calls)
    ASSERT_EQ(S_OK, CallMember(stream, member, DISPATCH_METHOD, {arg}, false).Hr) << member;
  EXPECT_EQ(GetParam().Lines, stream.Lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextStreamWrites,
    ::testing::Values(
        TWriteCase{"WriteContinuesWritelnStarts",
                   {{"Write", Variant::String("a")},
                    {"Write", Variant::String("b")},
                    {"Writeln", Variant::String("c")},
                    {"Write", Variant::String("d")}},
                   {"ab", "cd"}},
        TWriteCase{"FirstWritelnIsTheFirstLine", {{"Writeln", Variant::String("x")}}, {"x"}},
        TWriteCase{
            "Numbers", {{"Write", Variant::Int(-4)}, {"Writeln", Variant::Int(12)}}, {"-4", "12"}},
        TWriteCase{"EmptyWritelnAddsAnEmptyLine",
                   {{"Write", Variant::String("a")}, {"Writeln", Variant::String("")}},
                   {"a", ""}},
        TWriteCase{"LineBreaksInsideStartLines",
                   {{"Write", Variant::String("a")}, {"Write", Variant::String("b\r\nc")}},
                   {"ab", "c"}}),
    [](const auto& p) { return std::string(p.param.Name); });

// The Text getter ends every line with CRLF, the last one included; the setter splits on LF as
// well as CRLF and replaces all lines; Clear empties them.
TEST_F(TextStreamTest, TextJoinsWithCrLfAndSettingItReplacesTheLines) {
  Stream.Lines = {"one", "two"};
  EXPECT_EQ("one\r\ntwo\r\n",
            CallMember(Stream, "Text", DISPATCH_PROPERTYGET, {}).Value.AsString());
  CallMember(Stream, "Text", DISPATCH_PROPERTYPUT, {Variant::String("a\nb\r\nc")}, false);
  EXPECT_EQ((TStrings{"a", "b", "c"}), Stream.Lines);
  CallMember(Stream, "Clear", DISPATCH_METHOD, {}, false);
  EXPECT_TRUE(Stream.Lines.empty());
}

// The file holds each line followed by CRLF with the non-ASCII text byte for byte, and loading it
// back gives equal lines.
TEST_F(TextStreamTest, SavesAndLoadsAFile) {
  Stream.Lines = {"first", "zweite Zeile äö"};
  const fs::path file = Dir / "out.txt";
  ASSERT_EQ(S_OK,
            CallMember(Stream, "SaveToFile", DISPATCH_METHOD, {Variant::String(file)}, false).Hr);
  EXPECT_EQ("first\r\nzweite Zeile äö\r\n", Read(file));
  TTextStream back;
  ASSERT_EQ(S_OK,
            CallMember(back, "LoadFromFile", DISPATCH_METHOD, {Variant::String(file)}, false).Hr);
  EXPECT_EQ(Stream.Lines, back.Lines);
}

// Without ForceDirectories the missing folders a/b make SaveToFile fail with DISP_E_EXCEPTION and
// a message quoting the path; with it set, the folders are created and the write succeeds.
TEST_F(TextStreamTest, ForceDirectoriesCreatesTheFolderFirst) {
  Stream.Lines = {"x"};
  const fs::path file = Dir / "a" / "b" / "out.txt";
  const TCallResult without =
      CallMember(Stream, "SaveToFile", DISPATCH_METHOD, {Variant::String(file)}, false);
  EXPECT_EQ(DISP_E_EXCEPTION, without.Hr);
  EXPECT_EQ("Cannot create file \"" + file.string() + "\".", without.Excep.Description);
  CallMember(Stream, "ForceDirectories", DISPATCH_PROPERTYPUT, {Variant::Bool(true)}, false);
  EXPECT_EQ(S_OK,
            CallMember(Stream, "SaveToFile", DISPATCH_METHOD, {Variant::String(file)}, false).Hr);
  EXPECT_EQ("x\r\n", Read(file));
}

TEST_F(TextStreamTest, LoadingAMissingFileIsAnAutomationError) {
  const TCallResult r = CallMember(Stream, "LoadFromFile", DISPATCH_METHOD,
                                   {Variant::String((Dir / "none.txt").string())}, false);
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  // The exception's source is the member name in upper case.
  EXPECT_EQ("LOADFROMFILE", r.Excep.Source);
}

// With FileName empty, Save and Load ask for a file through a dialog built from the SaveDialog and
// OpenDialog properties. With no answer queued both fail with the messages below. FileAnswers
// supplies one answer per dialog, taken in order by Save and then Load.
TEST_F(TextStreamTest, LoadAndSaveWithoutAFileAskForOne) {
  Stream.SaveDialogFilter = "Text (*.txt)|*.txt";
  Stream.SaveDialogDefaultExt = "txt";
  Stream.SaveDialogInitialDir = Dir.string();
  Stream.OpenDialogFilter = "Any (*.*)|*.*";
  Stream.Lines = {"kept"};

  // Cancelled dialogs: the exact messages.
  TCallResult r = CallMember(Stream, "Save", DISPATCH_METHOD, {}, false);
  EXPECT_EQ("TextStream.Save \n\rFilename missing", r.Excep.Description);
  r = CallMember(Stream, "Load", DISPATCH_METHOD, {}, false);
  EXPECT_EQ("TextStream.Load \n\rFilename missing", r.Excep.Description);
  ASSERT_EQ(2u, Dialogs.Dialogs.size());
  EXPECT_EQ("Text (*.txt)|*.txt", Dialogs.Dialogs[0].Filter);
  EXPECT_EQ("txt", Dialogs.Dialogs[0].DefaultExt);
  EXPECT_EQ(Dir.string(), Dialogs.Dialogs[0].InitialDir);
  EXPECT_EQ("Any (*.*)|*.*", Dialogs.Dialogs[1].Filter);

  // Chosen files.
  const std::string file = (Dir / "chosen.txt").string();
  Dialogs.FileAnswers = {file, file};
  EXPECT_EQ(S_OK, CallMember(Stream, "Save", DISPATCH_METHOD, {}, false).Hr);
  Stream.Lines.clear();
  EXPECT_EQ(S_OK, CallMember(Stream, "Load", DISPATCH_METHOD, {}, false).Hr);
  EXPECT_EQ((TStrings{"kept"}), Stream.Lines);

  // With FileName set no dialog is shown.
  Stream.FileName = file;
  Dialogs.Dialogs.clear();
  EXPECT_EQ(S_OK, CallMember(Stream, "Load", DISPATCH_METHOD, {}, false).Hr);
  EXPECT_TRUE(Dialogs.Dialogs.empty());
}

// Directory is everything up to and including the last '/', or empty when there is none, so
// "/a.rtf" gives "/".
TEST_F(TextStreamTest, DirectoryIsTheFolderOfFileNameWithItsSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/reports/a.rtf", "/tmp/reports/"}, {"a.rtf", ""}, {"", ""}, {"/a.rtf", "/"}};
  for (const auto& [file, dir] : cases) {
    Stream.FileName = file;
    EXPECT_EQ(dir, CallMember(Stream, "Directory", DISPATCH_PROPERTYGET, {}).Value.AsString())
        << file;
  }
}

}  // namespace
