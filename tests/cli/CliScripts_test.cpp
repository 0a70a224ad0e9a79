// veltrand-cli run-script as a process: the shipped summary script on the shop example
// against its golden file, the log on stdout, script errors in GNU form, procedures, and
// --save that alone writes the model back.
#include <filesystem>
#include <string>

#include "app/config/ModelStorage.h"
#include "cli/CliFixture.h"
#include "core/Template.h"
#include "core/model.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

// Fixture for run-script tests: each test works on its own copy of the shipped shop example in the
// work folder, so a script run with --save can only ever change that copy.
class CliScriptTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // A private copy lets the tests compare the model file byte for byte before and after a run,
    // and keeps a --save run away from the program folder.
    fs::copy_file(fs::path(VELTRAND_PROGRAM_FOLDER) / "examples" / "shop.qex", Work() / "shop.qex");
  }
  // Writes the script into the work folder and runs it on the shop model.
  TProcessResult RunScript(const std::string& name, const std::string& text,
                           const std::string& options = "") {
    Spit(Work() / name, text);
    // The options are appended only when given, so the command line never ends in a stray space;
    // for example "w.js" with "--save" becomes "run-script shop.qex w.js --save".
    return CliIn("run-script shop.qex " + name + (options.empty() ? "" : " " + options));
  }
};

// Parameterised by the file name of a shipped summary script, which is looked up under the program
// folder's scripts directory.
class ShippedSummary : public CliScriptTest, public ::testing::WithParamInterface<const char*> {};

// The JScript and the VBScript summary give the same text.
TEST_P(ShippedSummary, OfTheShopExampleMatchesItsGoldenFile) {
  // Read before the run so that the last check can show a run without --save leaves the model file
  // untouched.
  const std::string before = Slurp(Work() / "shop.qex");
  const fs::path script = fs::path(VELTRAND_PROGRAM_FOLDER) / "scripts" / GetParam();
  // The script goes in by absolute path, quoted for the shell, while the model is found relative
  // to the work folder.
  auto r = CliIn("run-script shop.qex " + ShellQuote(script.string()));
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // Both languages are compared to the one golden file, so any difference between them fails one
  // of the two instances.
  EXPECT_EQ(Slurp(fs::path(VELTRAND_TEST_DATA_DIR) / "scripts" / "shop-summary.txt"), r.Out);
  EXPECT_TRUE(r.Err.empty()) << r.Err;
  EXPECT_EQ(before, Slurp(Work() / "shop.qex"));
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedSummary,
                         ::testing::Values("ModelSummary.js", "ModelSummary.vbs"));

// The utility objects in the command-line tool: the text stream writes a file, the
// exporter draws the model's diagram, and both languages see them.
TEST_F(CliScriptTest, ScriptsWriteFilesAndPicturesThroughTheUtilityObjects) {
  // Log writes plain LF lines to stdout, while TextStream's file gets CRLF, as the names.txt check
  // shows. The script prints true only if the file named with the exporter's own Extension is
  // out/diagram.png.
  auto r = RunScript("export.js",
                     "function Main() {\n"
                     "  TextStream.Writeln(Model.Entities(0).Name);\n"
                     "  TextStream.ForceDirectories = true;\n"
                     "  TextStream.SaveToFile('out/names.txt');\n"
                     "  ExportImage.ImageType = 2;\n"
                     "  ExportImage.SaveToFile('out/diagram.' + ExportImage.Extension);\n"
                     "  Log.Writeln(FileExists('out/diagram.png') + ' ' + ApplicationName());\n"
                     "}\n");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("true Veltrand\n", r.Out);
  EXPECT_EQ("Customer\r\n", Slurp(Work() / "out" / "names.txt"));
  // Only the leading PNG signature is checked, which is enough to show a real picture was drawn
  // without a display.
  EXPECT_EQ("\x89PNG", Slurp(Work() / "out" / "diagram.png").substr(0, 4));

  // The second argument joins a file name and a shell command; the tool treats it as one missing
  // file and exits 1, and shop.qex still exists afterwards.
  r = RunScript("refuse.vbs",
                "Sub Main\n"
                "  System.ShellExecute \"open\", \"shop.qex; rm shop.qex\", \"\", \"\", 1\n"
                "End Sub\n");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_NE(
      std::string::npos,
      r.Err.find("System.ShellExecute: there is no file or folder \"shop.qex; rm shop.qex\"."))
      << r.Err;
  EXPECT_TRUE(fs::exists(Work() / "shop.qex"));
}

// Prefixes every entity's name; the shop has 13 entities, so the log line reads "renamed 13".
const char* const kRename =
    "function Main() {\n"
    "  Model.ReadOnly = false;\n"
    "  for (var i = 0; i < Model.CountEntities; i++) {\n"
    "    var e = Model.Entities(i);\n"
    "    e.Name = 'T_' + e.Name;\n"
    "  }\n"
    "  Log.Writeln('renamed ' + Model.CountEntities);\n"
    "}\n";

// Prints the first entity's name, used to read back whether a rename reached the file.
const char* const kFirstName = "function Main() { Log.Writeln(Model.Entities(0).Name); }\n";

TEST_F(CliScriptTest, OnlySaveWritesTheChangedModelBack) {
  const std::string before = Slurp(Work() / "shop.qex");
  auto r = RunScript("rename.js", kRename);
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("renamed 13\n", r.Out);
  // Without --save the rename lives only in the script's process: the file is identical and a
  // fresh run still prints Customer.
  EXPECT_EQ(before, Slurp(Work() / "shop.qex"));
  EXPECT_EQ("Customer\n", RunScript("first.js", kFirstName).Out);

  r = CliIn("run-script shop.qex rename.js --save");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("renamed 13\n", r.Out);  // nothing but the log on stdout
  EXPECT_TRUE(r.Err.empty()) << r.Err;
  // A new process reads the prefixed name, which can only come from the saved file.
  EXPECT_EQ("T_Customer\n", CliIn("run-script shop.qex first.js").Out);
  // The save replaced the file in place: no backup, no temporary file left.
  EXPECT_EQ((std::set<std::string>{"first.js", "rename.js", "shop.qex"}), WorkListing());
}

TEST_F(CliScriptTest, AFailingScriptLeavesTheModelAloneEvenWithSave) {
  const std::string before = Slurp(Work() / "shop.qex");
  auto r = RunScript("half.js",
                     "function Main() {\n"
                     "  Model.ReadOnly = false;\n"
                     "  Model.Entities(0).Name = 'Changed';\n"
                     "  Model.Entities(99);\n"
                     "}\n",
                     "--save");
  EXPECT_EQ(1, r.ExitCode);
  // The shop's 13 entities have indices 0..12, so 99 is out of range; the message has the form
  // file:line:column: text, counted in the script's own lines.
  EXPECT_EQ("half.js:4:1: Index 99 out of range 0..12\n", r.Err);
  EXPECT_EQ(before, Slurp(Work() / "shop.qex"));
}

// One run-script case: script file name and text, extra options, the expected exit code and the
// whole expected stdout.
struct TRunCase {
  const char* Name;
  const char* File;
  const char* Text;
  const char* Options;
  int ExitCode;
  const char* Out;
  const char* Err;  // the start of stderr
};

// gtest names each instance by this text in its output instead of dumping the struct's bytes.
void PrintTo(const TRunCase& c, std::ostream* os) {
  *os << c.Name;
}

class CliRunScriptCases : public CliScriptTest, public ::testing::WithParamInterface<TRunCase> {};

TEST_P(CliRunScriptCases, LogAndErrors) {
  const TRunCase& c = GetParam();
  auto r = RunScript(c.File, c.Text, c.Options);
  EXPECT_EQ(c.ExitCode, r.ExitCode) << r.Err;
  EXPECT_EQ(c.Out, r.Out);
  // find returning 0 means stderr starts with c.Err; an empty c.Err matches at 0 whatever stderr
  // holds, so the success cases check only exit code and stdout.
  EXPECT_EQ(0u, r.Err.find(c.Err)) << r.Err;
}

// Script failures exit 1 and an unknown extension exits 2. Output written before a runtime error
// stays on stdout, while a syntax error runs nothing, not even top-level code. For example
// Write('a'), Write(1), Writeln('b') gives "a1b\n", and the last Write('open') still ends with a
// newline.
INSTANTIATE_TEST_SUITE_P(
    Cli, CliRunScriptCases,
    ::testing::Values(
        TRunCase{"WriteContinuesTheLine", "w.js",
                 "function Main() { Log.Write('a'); Log.Write(1); Log.Writeln('b'); "
                 "Log.Writeln(); Log.Write('open'); }",
                 "", 0, "a1b\n\nopen\n", ""},
        TRunCase{"TopLevelCodeRunsFirst", "t.js",
                 "Log.Writeln('top');\nfunction Main() { Log.Writeln('main'); }", "", 0,
                 "top\nmain\n", ""},
        TRunCase{"AnotherProcedure", "p.js",
                 "function Main() { Log.Writeln('main'); }\n"
                 "function Other() { Log.Writeln('other ' + Scripting.InterfaceName); }",
                 "--procedure Other", 0, "other TScriptEngine2\n", ""},
        TRunCase{"AMissingProcedure", "m.js", "Log.Writeln('top');", "--procedure Nope", 1, "top\n",
                 "veltrand-cli: error: The method \"Nope\" was not found in the script...\n"},
        TRunCase{"ARunTimeErrorAfterOutput", "e.js",
                 "Log.Writeln('before');\nfunction Main() {\n  Log.Write('half');\n  nothing();\n}",
                 "", 1, "before\nhalf\n",
                 "e.js:4:1: ReferenceError: identifier 'nothing' undefined\n"},
        TRunCase{"ASyntaxErrorRunsNothing", "s.js",
                 "Log.Writeln('never');\nfunction Main() {\n  var = 1;\n}", "", 1, "",
                 "s.js:3:1: SyntaxError: invalid variable declaration\n"},
        TRunCase{"AnUncaughtThrow", "x.js", "function Main() {\n  throw new Error('my own');\n}",
                 "", 1, "", "x.js:2:1: my own\n"},
        TRunCase{
            "AMemberErrorCaughtByTheScript", "c.js",
            "function Main() { try { Model.Entities(99); } catch (e) { Log.Writeln(e.message); } }",
            "", 0, "Index 99 out of range 0..12\n", ""},
        TRunCase{"AVBScriptMain", "v.vbs",
                 "Sub Main\n  Log.Writeln \"vb \" & Model.CountEntities\nEnd Sub\n", "", 0,
                 "vb 13\n", ""},
        TRunCase{"AVBScriptSyntaxError", "e.vbs", "Sub Main\n  If x Then\nEnd Sub\n", "", 1, "",
                 "e.vbs:3:5: Expected 'If'\n"},
        TRunCase{"AVBScriptRuntimeError", "r.vbs", "Sub Main\n  x = Model.Entities(99)\nEnd Sub\n",
                 "", 1, "", "r.vbs:2:3: Index 99 out of range 0..12\n"},
        TRunCase{"AnUnknownExtension", "u.txt", "", "", 2, "",
                 "veltrand-cli: cannot tell the language of u.txt"}));

// Shows that --timeout stops a busy loop, and that the model changed before the loop is not saved
// despite --save.
TEST_F(CliScriptTest, TimeoutEndsALoopThatNeverCallsTheHost) {
  const std::string before = Slurp(Work() / "shop.qex");
  auto r = RunScript("loop.js",
                     "function Main() {\n"
                     "  Model.ReadOnly = false;\n"
                     "  Model.Entities(0).Name = 'Changed';\n"
                     "  Log.Writeln('looping');\n"
                     "  for (;;) {}\n"
                     "}\n",
                     "--save --timeout 1");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_EQ("looping\n", r.Out);
  EXPECT_EQ("veltrand-cli: error: the script ran longer than --timeout allows\n", r.Err);
  EXPECT_EQ(before, Slurp(Work() / "shop.qex"));
  // A timeout of 0 is refused as wrong usage with exit 2, while 5 runs a trivial script normally.
  EXPECT_EQ(2, RunScript("t.js", "function Main() {}", "--timeout 0").ExitCode);
  EXPECT_EQ(0, RunScript("t.js", "function Main() {}", "--timeout 5").ExitCode);
}

// A missing script file is a failure, exit 1, not a usage error.
TEST_F(CliScriptTest, AMissingScriptFileFails) {
  auto r = CliIn("run-script shop.qex none.js");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_EQ("veltrand-cli: error: script file not found: none.js\n", r.Err);
}

// The shop model with a model-level createdatabase template that calls a JScript
// template, and that script template.
class CliTemplateScriptTest : public CliScriptTest {
 protected:
  // Builds scripted.qel, a shop model whose createdatabase template calls into the script template
  // Header through @JSCRIPT and @SCRIPTPROC.
  void SetUp() override {
    CliScriptTest::SetUp();
    TShippedDefinitions shipped;
    auto model = shipped.Load(Work() / "shop.qex");
    TTemplate* create = model->Templates.AddNew();
    create->Name = "createdatabase";
    create->Level = tlModel;
    // The argument 7 / 2 reaches Count as 3 in the output "13 tables 3", so the template language
    // divides whole numbers before the call.
    create->Value = {"-- @JSCRIPT(Header)", "@SCRIPTPROC(Header, Count, 'tables', 7 / 2)"};
    TTemplate* header = model->Templates.AddNew();
    header->Name = "Header";
    header->Level = tlModel;
    header->Language = 1;
    header->MainScript = true;
    header->Value = {
        "function Main() { return 'model ' + Model.ModelName; }",
        "function Count(what, n) { return Model.CountEntities + ' ' + what + ' ' + n; }",
        "function Menu() { Log.Writeln('menu ' + Template.Name); }",
        "function Broken() {",
        "  Log.Write('half');",
        "  Model.Nothing;",
        "}"};
    // With backups off, the save writes nothing beside scripted.qel.
    model->BackupFiles = false;
    ASSERT_TRUE(SaveModel(*model, (Work() / "scripted.qel").string(), shipped.Global()));
  }
};

TEST_F(CliTemplateScriptTest, GenerationRunsTheScriptMacros) {
  auto r = CliIn("generate scripted.qel -o -");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // Lines end in CRLF: "-- " plus Main's "model Shop", then Count's "13", 'tables' and 3.
  EXPECT_EQ("-- model Shop\r\n13 tables 3\r\n", r.Out);
}

TEST_F(CliTemplateScriptTest, RunTemplateCallsAProcedureOfTheTemplate) {
  // The lower-case "header" finds the template named Header, and the log shows the template's own
  // name.
  auto r = CliIn("run-template scripted.qel header --procedure Menu");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("menu Header\n", r.Out);
  EXPECT_TRUE(r.Err.empty()) << r.Err;

  // The error is placed as Header:6:1, by template name and line within its text, and the "half"
  // written before it stays on stdout.
  r = CliIn("run-template scripted.qel Header --procedure Broken");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_EQ("half\n", r.Out);
  EXPECT_EQ("Header:6:1: Object doesn't support this property or method\n", r.Err);

  // An error inside a template that a script calls is placed in that template.
  Spit(Work() / "calls.js", "function Main() {\n  Scripting.Header.Broken();\n}\n");
  // A script calling Broken through Scripting gets the same error, placed in the called template
  // rather than in calls.js.
  r = CliIn("run-script scripted.qel calls.js");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_EQ("Header:6:1: Object doesn't support this property or method\n", r.Err);

  // An unknown template name is a failure, exit 1.
  r = CliIn("run-template scripted.qel Nothing");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_EQ("veltrand-cli: error: no script template \"Nothing\" in the model or its definition\n",
            r.Err);
}

}  // namespace
