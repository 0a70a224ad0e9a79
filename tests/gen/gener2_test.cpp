// The template engine: macro dispatch, template lookup over the levels, the error trace,
// the abort prompt, the file macros and the script macros.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"
#include "gen/GenTestSupport.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// Expands the text and returns the ECalcError message, or "(no error)" when expansion succeeds. A
// test that expects an error then fails with a readable string rather than a crash. Exceptions of
// other types are not caught and pass through to the test.
std::string ErrorOf(TGenerator& gen, const std::string& text) {
  try {
    gen.Expand(text);
  } catch (const ECalcError& e) {
    return e.Message();
  }
  return "(no error)";
}

// --- Argument counts and dispatch

struct TCountCase {
  // The macro call as written in the template body, without the leading '@'.
  const char* Call;
  // The full first part of the expected error, up to the template trace that the test appends.
  const char* Message;
};

class ArgumentCountTest : public ::testing::TestWithParam<TCountCase> {};

// Each call is put as "@" + call into Model template T and expanded through TEMPLATE(T). The
// message is therefore prefixed with the level name and followed by one trace line. For example,
// FORCOL with three arguments gives "Model templates.Macro FORCOL has 3 parameters, should have
// 5\rTemplate: Model templates.T".
TEST_P(ArgumentCountTest, NamesLevelMacroAndCounts) {
  TGenTestBed bed;
  bed.AddTemplate(tlModel, "T", std::string("@") + GetParam().Call);
  EXPECT_EQ(std::string(GetParam().Message) + "\rTemplate: Model templates.T",
            ErrorOf(bed.Gen, "TEMPLATE(T)"));
}

// The lowercase "forcol" call shows that macro names match regardless of case, and the message
// reports the name in capitals. SCRIPTPROC takes a variable count, so it reports a minimum with a
// different message and "\r\n" inside.
INSTANTIATE_TEST_SUITE_P(
    Macros, ArgumentCountTest,
    ::testing::Values(
        TCountCase{"FORCOL('', '', '%COLNAME%')",
                   "Model templates.Macro FORCOL has 3 parameters, should have 5"},
        TCountCase{"forcol('', '', '', '', '', '')",
                   "Model templates.Macro FORCOL has 6 parameters, should have 5"},
        TCountCase{"IFF(TRUE, 'a')", "Model templates.Macro IFF has 2 parameters, should have 3"},
        TCountCase{"TEMPLATE()", "Model templates.Macro TEMPLATE has 0 parameters, should have 1"},
        TCountCase{"FORTEXTOBJECT(0, '', '', '', '')",
                   "Model templates.Macro FORTEXTOBJECT has 5 parameters, should have 6"},
        TCountCase{"SETFLAG(1)", "Model templates.Macro SETFLAG has 1 parameters, should have 2"},
        TCountCase{"SCRIPTPROC(s)",
                   "Number of arguments in macro SCRIPTPROC is 1.\r\nMinimum value of required "
                   "arguments is two."}));

// With no template being expanded, the level prefix of the count message is "Error." rather than a
// template level name. MACRO2 takes exactly one argument.
TEST(MacroDispatchTest, OutsideATemplateTheLevelIsError) {
  TGenTestBed bed;
  EXPECT_EQ("Error.Macro MACRO2 has 2 parameters, should have 1",
            ErrorOf(bed.Gen, "MACRO2('a', 'b')"));
}

TEST(MacroDispatchTest, RegisteredButUnhandledNamesGiveEmptyText) {
  TGenTestBed bed;
  // Recognised by their first 15 characters only.
  EXPECT_EQ("a", bed.Gen.Expand("PERMISSTABLEROLX(x) + 'a'"));
  // TEMPLATEFROMFIL is exactly 15 characters long. Like the 16-character name above, it yields
  // empty text, so only 'a' remains after concatenation.
  EXPECT_EQ("a", bed.Gen.Expand("TEMPLATEFROMFIL(x) + 'a'"));
}

TEST(MacroDispatchTest, IffExpandsOnlyTheChosenBranch) {
  TGenTestBed bed;
  // If the unchosen branch were evaluated, NOSUCHVARIABLE would raise "Variable not found", as the
  // error trace test shows.
  EXPECT_EQ("a", bed.Gen.Expand("IFF(1 = 1, 'a', NOSUCHVARIABLE)"));
  // The string '0' counts as false, so the third argument is taken.
  EXPECT_EQ("b", bed.Gen.Expand("IFF('0', NOSUCHVARIABLE, 'b')"));
}

TEST(MacroDispatchTest, Template2AndVariableExpandOneLine) {
  TGenTestBed bed;
  // Bed.Strings supplies the variables that %X% and bare names resolve to.
  bed.Strings = {{"X", "xval"}, {"TEXT", "<%X%>"}};
  // TEMPLATE2 expands its raw argument as one template line. Unlike TEMPLATE, it appends no
  // trailing "\r".
  EXPECT_EQ("a-xval-b", bed.Gen.Expand("TEMPLATE2(a-%X%-b)"));
  // VARIABLE expands the variable's value as template text: "<%X%>" becomes "<xval>".
  EXPECT_EQ("<xval>", bed.Gen.Expand("VARIABLE(TEXT)"));
  // MACRO2 evaluates its argument as an expression: X + '!' gives "xval!".
  EXPECT_EQ("xval!", bed.Gen.Expand("MACRO2(X + '!')"));
}

TEST(MacroDispatchTest, HooksForMessagesAndBeforeEveryMacro) {
  TGenTestBed bed;
  std::vector<std::string> messages;
  int macros = 0;
  bed.Gen.OnMessage = [&](const std::string& text) { messages.push_back(text); };
  bed.Gen.OnBeforeMacro = [&] { ++macros; };
  // SHOWMESSAGE hands its evaluated argument to OnMessage and inserts nothing itself.
  EXPECT_EQ("", bed.Gen.Expand("SHOWMESSAGE('hello ' + MACRO2('world'))"));
  EXPECT_EQ(std::vector<std::string>{"hello world"}, messages);
  // The first expression produces one hook call. The second adds two, so the counter ends at 3.
  EXPECT_EQ(1, macros);
  bed.Gen.Expand("IFF(TRUE, MACRO2('a'), 'b') + UPPER('x')");
  EXPECT_EQ(3, macros);
}

// --- SETFLAG

TEST(SetFlagTest, StoresTheConditionAndAppendsNothing) {
  TGenTestBed bed;
  // SETFLAG evaluates its second argument as a condition, stores it under the index, and adds no
  // text, so 'a' and 'b' join directly.
  EXPECT_EQ("ab", bed.Gen.Expand("'a' + SETFLAG(3, 1 = 1) + 'b'"));
  EXPECT_TRUE(bed.Gen.Flag(3));
  EXPECT_FALSE(bed.Gen.Flag(2));
  // The string 'FALSE' reads as false and '1' as true. Index 10 is the highest index accepted.
  bed.Gen.Expand("SETFLAG(3, 'FALSE')");
  EXPECT_FALSE(bed.Gen.Flag(3));
  bed.Gen.Expand("SETFLAG(10, '1')");
  EXPECT_TRUE(bed.Gen.Flag(10));
}

struct TFlagErrorCase {
  const char* Call;
  const char* Message;
};

class SetFlagErrorTest : public ::testing::TestWithParam<TFlagErrorCase> {};

TEST_P(SetFlagErrorTest, Raises) {
  TGenTestBed bed;
  // These calls are made outside any template, so the messages carry neither a level prefix nor a
  // trace.
  EXPECT_EQ(GetParam().Message, ErrorOf(bed.Gen, GetParam().Call));
}

// Valid indexes run from 1 to 10. The index must be numeric: the quoted '2' and a comparison
// result are both rejected, even though '2' looks like a number.
INSTANTIATE_TEST_SUITE_P(
    Calls, SetFlagErrorTest,
    ::testing::Values(TFlagErrorCase{"SETFLAG(11, TRUE)", "Flag index 11 out of bounds."},
                      TFlagErrorCase{"SETFLAG(0, TRUE)", "Flag index 0 out of bounds."},
                      TFlagErrorCase{"SETFLAG('2', TRUE)", "Flag order must be of numerical type."},
                      TFlagErrorCase{"SETFLAG(1 = 1, TRUE)",
                                     "Flag order must be of numerical type."}));

// --- Template lookup

TEST(GenTemplateLookupTest, HighestLevelWinsAndDisabledTemplatesAreSkipped) {
  TGenTestBed bed;
  // The levels tried here, from highest down: user database, database, system. The first enabled
  // template with the name wins, and TEMPLATE ends its result with "\r".
  bed.AddTemplate(tlSystem, "T", "system");
  bed.AddTemplate(tlDatabase, "T", "database");
  bed.AddTemplate(tlUserDatabase, "T", "user definition")->Enabled = false;
  EXPECT_EQ("database\r", bed.Gen.Expand("TEMPLATE(T)"));
  EXPECT_EQ(tlDatabase, bed.Gen.CurrentTemplateLevel());
  // DatabaseTemplates[0] is the template added at tlDatabase. Disabling it lets the lookup fall
  // through to the system level.
  bed.DatabaseTemplates[0]->Enabled = false;
  EXPECT_EQ("system\r", bed.Gen.Expand("TEMPLATE(T)"));
  EXPECT_EQ(tlSystem, bed.Gen.CurrentTemplateLevel());
}

TEST(GenTemplateLookupTest, NamesIgnoreCaseAndBlanks) {
  TGenTestBed bed;
  bed.AddTemplate(tlUserSystem, "Create Table", "x");
  // Blanks around the name and differences in case are ignored. CurrentTemplateName then returns
  // the stored spelling, not the argument.
  EXPECT_EQ("x\r", bed.Gen.Expand("TEMPLATE(  create TABLE )"));
  EXPECT_EQ(tlUserSystem, bed.Gen.CurrentTemplateLevel());
  EXPECT_EQ("Create Table", bed.Gen.CurrentTemplateName());
}

TEST(GenTemplateLookupTest, EntityTemplatesBelongToTheCurrentTable) {
  TGenTestBed bed;
  TEntity* a = bed.Model.Entities.AddNew();
  TEntity* b = bed.Model.Entities.AddNew();
  // The last argument ties the entity template to table b's ID.
  bed.AddTemplate(tlEntity, "T", "entity of b", b->ID);
  bed.AddTemplate(tlModel, "T", "model");
  // Table a and a null table do not match the entity template's parent, so lookup falls to the
  // model level. Only b reaches the entity template, which then outranks the model one.
  EXPECT_EQ("model\r", bed.Gen.ExpandTemplate("T", a));
  EXPECT_EQ("model\r", bed.Gen.ExpandTemplate("T", nullptr));
  EXPECT_EQ("entity of b\r", bed.Gen.ExpandTemplate("T", b));
  EXPECT_EQ(tlEntity, bed.Gen.CurrentTemplateLevel());
}

TEST(GenTemplateLookupTest, MissingTemplateAndMacro) {
  TGenTestBed bed;
  // The text being expanded is not a template, so neither message has a trace line.
  EXPECT_EQ("Template nosuch doesn't exist", ErrorOf(bed.Gen, "TEMPLATE(nosuch)"));
  EXPECT_EQ("Macro nosuch doesn't exist", ErrorOf(bed.Gen, "MACRO(nosuch)"));
}

TEST(GenTemplateLookupTest, InheritedFromModelTemplateFindsOnlyTheUserDefinition) {
  TGenTestBed bed;
  // The model template ranks highest. INHERITED searches below the current template's level, finds
  // the user definition template, and never reaches the database one.
  bed.AddTemplate(tlModel, "CreateTable", "model[@TEMPLATE(INHERITED)]");
  bed.AddTemplate(tlUserDatabase, "CreateTable", "user definition");
  bed.AddTemplate(tlDatabase, "CreateTable", "database");
  // The nested result's line break is followed by the macro's column of blanks.
  EXPECT_EQ("model[user definition\r      ]\r", bed.Gen.Expand("TEMPLATE(CreateTable)"));
}

// INHERITED looks only one level down from the model, at the user definition level. That level has
// no CreateTable, so the lookup fails even though the database level has one. The lowercase
// "inherited" is accepted.
TEST(GenTemplateLookupTest, InheritedDoesNotSkipALevel) {
  TGenTestBed bed;
  bed.AddTemplate(tlModel, "CreateTable", "model[@TEMPLATE(inherited)]");
  bed.AddTemplate(tlDatabase, "CreateTable", "database");
  EXPECT_EQ("Template CreateTable doesn't exist\rTemplate: Model templates.CreateTable",
            ErrorOf(bed.Gen, "TEMPLATE(CreateTable)"));
}

// Trace: user database "3(" calls TEMPLATE(INHERITED), which finds database "2(". That template
// calls MACRO(INHERITED) at user system, where '1' evaluates to "1" without "\r". The database
// line becomes "2(1)\r". Two blanks follow for the column of '@' in "3(", then ")\r".
TEST(GenTemplateLookupTest, InheritedChainsDownThroughTheLevels) {
  TGenTestBed bed;
  bed.AddTemplate(tlUserDatabase, "T", "3(@TEMPLATE(INHERITED))");
  bed.AddTemplate(tlDatabase, "T", "2(@MACRO(INHERITED))");
  bed.AddTemplate(tlUserSystem, "T", "'1'");
  EXPECT_EQ("3(2(1)\r  )\r", bed.Gen.Expand("TEMPLATE(T)"));
}

// The current template is not restored when a nested expansion returns, so INHERITED
// after a nested TEMPLATE refers to the nested one.
TEST(GenTemplateLookupTest, CurrentTemplateIsNotRestoredAfterNestedExpansion) {
  // TEMPLATE(Inner) finds the database Inner and makes it current. The following INHERITED
  // therefore finds Inner at user system rather than Outer at user database. "@TEMPLATE(Inner)|"
  // is 17 characters, giving the 17 blanks before the final "\r".
  TGenTestBed bed;
  bed.AddTemplate(tlModel, "Outer", "@TEMPLATE(Inner)|@TEMPLATE(INHERITED)");
  bed.AddTemplate(tlDatabase, "Inner", "inner");
  bed.AddTemplate(tlUserSystem, "Inner", "inner one level down");
  bed.AddTemplate(tlUserDatabase, "Outer", "outer one level down");
  EXPECT_EQ("inner\r|inner one level down\r" + std::string(17, ' ') + "\r",
            bed.Gen.Expand("TEMPLATE(Outer)"));
}

TEST(GenTemplateLookupTest, MacroEvaluatesTheWholeTextAsOneExpression) {
  TGenTestBed bed;
  // The line breaks are joined, so the whole text is evaluated as 'a' + 'b' + 'c'. MACRO adds no
  // trailing "\r".
  bed.AddTemplate(tlDatabase, "Join", "'a' +\n'b' +\n  'c'");
  EXPECT_EQ("abc", bed.Gen.Expand("MACRO(Join)"));
  EXPECT_EQ("Join", bed.Gen.CurrentTemplateName());
}

// --- Error trace

TEST(ErrorTraceTest, ReadsFromTheInnermostFailureOutward) {
  TGenTestBed bed;
  // The second line of Outer starts with two blanks; the trace lists templates only by level and
  // name.
  bed.AddTemplate(tlModel, "Outer", "line\n  @TEMPLATE(Inner)");
  bed.AddTemplate(tlDatabase, "Inner", "@MACRO(Mac)");
  bed.AddTemplate(tlSystem, "Mac", "INCLUDEFROMFILE(NOFILEVAR + '.txt')");
  // The trace reads from the innermost failure outward. First comes the error itself, then the
  // IncludeFromFile argument text as written, then the macro as a "Makro:" line, then each
  // template with its level name, inner before outer.
  EXPECT_EQ(
      "Variable \"NOFILEVAR\" not found\r"
      "IncludeFromFile: NOFILEVAR + '.txt'\r"
      "Makro: Mac\r"
      "Template: Database templates.Inner\r"
      "Template: Model templates.Outer",
      ErrorOf(bed.Gen, "TEMPLATE(Outer)"));
}

// --- Abort prompt

TEST(AbortTest, YesAbandonsTheRunSilently) {
  TScriptedUserInteraction ui;
  TGenTestBed bed;
  // The prompt is reached when IFF runs while the abort flag is set, after the first line has
  // already been produced.
  bed.AddTemplate(tlModel, "T", "a\n@IFF(TRUE, 'b', '')\nc");
  ui.SetAbortRequested(true);
  ui.Answer(TModalResult::Yes);
  // After Yes, Run returns an empty optional instead of raising an error, and the partial output
  // is discarded.
  EXPECT_FALSE(bed.Gen.Run("TEMPLATE(T)").has_value());
  ASSERT_EQ(1u, ui.Messages.size());
  EXPECT_EQ("Abort script generating ?", ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Confirmation, ui.Messages[0].Kind);
  EXPECT_EQ(static_cast<TMsgButtons>(mbYes | mbNo), ui.Messages[0].Buttons);
  // The flag is cleared even when the answer is Yes.
  EXPECT_FALSE(ui.AbortRequested());
}

TEST(AbortTest, NoClearsTheFlagAndGoesOn) {
  TScriptedUserInteraction ui;
  TGenTestBed bed;
  // Two IFF calls run while the flag is set, which is how the test detects a second prompt if one
  // occurred.
  bed.AddTemplate(tlModel, "T", "a\n@IFF(TRUE, 'b', '')\n@IFF(TRUE, 'c', '')");
  ui.SetAbortRequested(true);
  ui.Answer(TModalResult::No);
  // After No, every line of T is produced, each ending in "\r".
  EXPECT_EQ("a\rb\rc\r", bed.Gen.Run("TEMPLATE(T)").value_or("(stopped)"));
  // Asked once: the flag was cleared before the question.
  EXPECT_EQ(std::vector<std::string>{"Abort script generating ?"}, ui.Texts());
  EXPECT_FALSE(ui.AbortRequested());
}

TEST(AbortTest, NoQuestionWithoutTheFlag) {
  TScriptedUserInteraction ui;
  TGenTestBed bed;
  EXPECT_EQ("b", bed.Gen.Expand("IFF(TRUE, 'b', '')"));
  // Without the abort flag, no message of any kind reaches the interaction.
  EXPECT_TRUE(ui.Messages.empty());
}

// --- File macros

class FileMacroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name combines the process id and the test name, so each test gets its own files.
    // remove_all first clears anything left by an earlier run with the same name.
    m_Folder = std::filesystem::temp_directory_path() /
               ("veltrand_gen_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(m_Folder);
    std::filesystem::create_directories(m_Folder);
    // The output file's folder becomes the generator's folder for relative file names, as Folder()
    // confirms in a later test.
    Bed.Gen.SetOutputFileName((m_Folder / "script.sql").string());
  }
  void TearDown() override { std::filesystem::remove_all(m_Folder); }

  void Write(const std::string& name, const std::string& bytes) {
    // Binary mode writes "\r\n" exactly as given, with no translation.
    std::ofstream(m_Folder / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    // Binary mode keeps line endings intact, so tests can compare the exact bytes written.
    std::ifstream in(m_Folder / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path m_Folder;
  TGenTestBed Bed;
};

TEST_F(FileMacroTest, IncludeFromFileInsertsTheTextUnchanged) {
  // The included text contains a variable reference and an unfinished macro. Both come back
  // untouched, showing that the file is not expanded.
  Write("part.sql", "-- %NOT_EXPANDED%\r\n@NOMACRO(\r\n");
  Bed.Strings = {{"PART", "part"}};
  EXPECT_EQ("<-- %NOT_EXPANDED%\r\n@NOMACRO(\r\n>",
            Bed.Gen.Expand("'<' + INCLUDEFROMFILE(PART + '.sql') + '>'"));
}

// Puts the process in another working folder for its lifetime.
class TWorkingFolderGuard {
 public:
  // Saves the current working folder before switching. The destructor restores it, and copying is
  // deleted so the restore happens only once.
  explicit TWorkingFolderGuard(const std::filesystem::path& folder)
      : m_Saved(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~TWorkingFolderGuard() { std::filesystem::current_path(m_Saved); }
  TWorkingFolderGuard(const TWorkingFolderGuard&) = delete;
  TWorkingFolderGuard& operator=(const TWorkingFolderGuard&) = delete;

 private:
  std::filesystem::path m_Saved;
};

TEST_F(FileMacroTest, RelativeNamesFollowTheGeneratorFolderNotTheWorkingDirectory) {
  Write("part.sql", "in folder");
  std::filesystem::create_directories(m_Folder / "elsewhere");
  std::ofstream(m_Folder / "elsewhere" / "part.sql") << "in working folder";
  // From this point the process works in "elsewhere", where a different part.sql exists.
  TWorkingFolderGuard guard(m_Folder / "elsewhere");
  // The relative name resolves against the output file's folder, not the working folder.
  EXPECT_EQ("in folder", Bed.Gen.Expand("INCLUDEFROMFILE('part.sql')"));
  EXPECT_EQ(m_Folder.string(), Bed.Gen.Folder());
}

TEST_F(FileMacroTest, MissingFileIsDecoratedWithTheArgument) {
  const std::string message = ErrorOf(Bed.Gen, "INCLUDEFROMFILE('missing.sql')");
  // The message shows the full resolved path, followed by a trace line with the argument exactly
  // as written.
  EXPECT_EQ("Cannot open file \"" + (m_Folder / "missing.sql").string() +
                "\"\rIncludeFromFile: 'missing.sql'",
            message);
}

TEST_F(FileMacroTest, TemplateToFileWritesTheExpansionWithCrLf) {
  TEntity* e = Bed.Model.Entities.AddNew();
  e->TableName = "ORDERS";
  // Setting Context().Table makes the entity template visible and gives %TABLENAME% and TABLENAME
  // the value ORDERS.
  Bed.Gen.Context().Table = e;
  // The lines between {FALSE} and {TRUE} are dropped, and the condition lines themselves produce
  // no output.
  Bed.AddTemplate(tlEntity, "Body", "create %TABLENAME%\n{FALSE}\nskipped\n{TRUE}\nend", e->ID);
  EXPECT_EQ("", Bed.Gen.Expand("TEMPLATETOFILE(Body, TABLENAME + '.sql')"));
  // Every written line ends in "\r\n", including the last one. TEMPLATETOFILE inserts nothing into
  // the calling text.
  EXPECT_EQ("create ORDERS\r\nend\r\n", Read("ORDERS.sql"));
}

// The file is replaced whole, keeping its permissions; where it cannot be, the old one stays.
TEST_F(FileMacroTest, TemplateToFileReplacesTheFileOrLeavesIt) {
  Bed.AddTemplate(tlModel, "Body", "new");
  Write("out.sql", "old");
  std::filesystem::permissions(m_Folder / "out.sql", static_cast<std::filesystem::perms>(0640));
  EXPECT_EQ("", Bed.Gen.Expand("TEMPLATETOFILE(Body, 'out.sql')"));
  EXPECT_EQ("new\r\n", Read("out.sql"));
  // The mode 0640 set on the old file survives the replacement.
  EXPECT_EQ(static_cast<std::filesystem::perms>(0640),
            std::filesystem::status(m_Folder / "out.sql").permissions());

  const std::string missing = (m_Folder / "missing" / "x.sql").string();
  // A missing parent folder and a directory in the file's place both fail with "Cannot create
  // file" and no trace line.
  EXPECT_EQ("Cannot create file \"" + missing + "\"",
            ErrorOf(Bed.Gen, "TEMPLATETOFILE(Body, '" + missing + "')"));
  std::filesystem::create_directory(m_Folder / "dir.sql");
  EXPECT_EQ("Cannot create file \"" + (m_Folder / "dir.sql").string() + "\"",
            ErrorOf(Bed.Gen, "TEMPLATETOFILE(Body, 'dir.sql')"));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(m_Folder))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  // The listing shows that the failed attempts left no temporary or partial files, and the
  // replaced file is the only other entry.
  EXPECT_EQ((std::vector<std::string>{"dir.sql", "out.sql"}), names);
}

TEST_F(FileMacroTest, TemplateToFileLeavesAFileTheUserMayNotWrite) {
  // The superuser could write the read-only file anyway, so the test would prove nothing and is
  // skipped.
  if (::geteuid() == 0) GTEST_SKIP() << "file permissions do not bind the superuser";
  Bed.AddTemplate(tlModel, "Body", "new");
  Write("ro.sql", "old");
  // Only the owner's read bit is left, so the user may not write the file.
  std::filesystem::permissions(m_Folder / "ro.sql", std::filesystem::perms::owner_read);
  EXPECT_EQ("Cannot create file \"" + (m_Folder / "ro.sql").string() + "\"",
            ErrorOf(Bed.Gen, "TEMPLATETOFILE(Body, 'ro.sql')"));
  // Owner permissions are restored before the contents are read and before TearDown removes the
  // folder.
  std::filesystem::permissions(m_Folder / "ro.sql", std::filesystem::perms::owner_all);
  EXPECT_EQ("old", Read("ro.sql"));
}

TEST_F(FileMacroTest, TemplateFromFileKeepsOnlySideEffects) {
  Bed.AddTemplate(tlModel, "Body", "from file");
  // The file mixes a plain text line with a SETFLAG and a TEMPLATETOFILE line.
  Write("gen.tpl", "visible?\r\n@SETFLAG(2, TRUE)\r\n@TEMPLATETOFILE(Body, 'out.txt')\r\n");
  // The first argument is ignored and the file is expanded as a template. Its text is discarded,
  // hence "[]", while its side effects remain.
  EXPECT_EQ("[]", Bed.Gen.Expand("'[' + TEMPLATEFROMFILE(ignored, gen.tpl) + ']'"));
  EXPECT_TRUE(Bed.Gen.Flag(2));
  EXPECT_EQ("from file\r\n", Read("out.txt"));
}

TEST_F(FileMacroTest, RelativeNameWithoutFolderIsAnError) {
  // This local bed has no output file. The fixture's folder is used only to place abs.sql.
  TGenTestBed bed;  // no output file, no folder
  // A relative name cannot be resolved without a folder, and the error carries the IncludeFromFile
  // trace line.
  EXPECT_EQ(
      "File \"x.sql\" has no folder: the generator has no output folder\rIncludeFromFile: 'x.sql'",
      ErrorOf(bed.Gen, "INCLUDEFROMFILE('x.sql')"));
  Write("abs.sql", "absolute");
  // An absolute name needs no folder, only a folder that allows it.
  bed.Gen.AllowFileAccess(m_Folder.string());
  EXPECT_EQ("absolute",
            bed.Gen.Expand("INCLUDEFROMFILE('" + (m_Folder / "abs.sql").string() + "')"));
}

// --- Script macros

class TRecordingRunner : public IScriptRunner {
 public:
  // Maps language numbers 1, 2 and 7 to names; any other number gives an empty name.
  std::string LanguageName(int number) const override {
    return number == 1 ? "JScript" : number == 2 ? "VBScript" : number == 7 ? "Lua" : "";
  }
  // Rejects only Lua, so a template with language 7 can test a language the runner refuses.
  bool Supports(const std::string& language) const override { return language != "Lua"; }
  // Records each run together with the generator's level and template name as seen during the run,
  // then returns Result.
  Variant Run(TGenerator& generator, const TScriptRun& run) override {
    Runs.push_back(run);
    LevelDuringRun = generator.CurrentTemplateLevel();
    NameDuringRun = generator.CurrentTemplateName();
    return Result;
  }
  std::vector<TScriptRun> Runs;
  // Stays -1 until the first run.
  int LevelDuringRun = -1;
  std::string NameDuringRun;
  Variant Result;
};

class ScriptMacroTest : public ::testing::Test {
 protected:
  // Creates a script template with a language number. The default LanguageWin "---" matches any
  // language version, as the version test shows.
  TTemplate* AddScript(int level, const std::string& name, int language,
                       const std::string& languageWin = "---") {
    TTemplate* t = Bed.AddTemplate(level, name, "function Main() {}");
    t->Language = language;
    t->LanguageWin = languageWin;
    return t;
  }
  TGenTestBed Bed;
};

TEST_F(ScriptMacroTest, WithoutRunnerEveryLanguageIsUnsupported) {
  AddScript(tlModel, "s", 2);
  AddScript(tlModel, "j", 1);
  // Without a runner, the template's language number is still turned into a name: 2 gives VBScript
  // and 1 gives JScript.
  EXPECT_EQ("Scriping language VBScript is not supported.", ErrorOf(Bed.Gen, "SCRIPT(s)"));
  EXPECT_EQ("Scriping language JScript is not supported.", ErrorOf(Bed.Gen, "SCRIPT(j)"));
  // VBSCRIPT and JSCRIPT name their own language regardless of the template's. SCRIPTLANG uses the
  // name given, and SCRIPTPROC uses the template's language.
  EXPECT_EQ("Scriping language VbScript is not supported.", ErrorOf(Bed.Gen, "VBSCRIPT(s)"));
  EXPECT_EQ("Scriping language JScript is not supported.", ErrorOf(Bed.Gen, "JSCRIPT(s)"));
  EXPECT_EQ("Scriping language Python is not supported.",
            ErrorOf(Bed.Gen, "SCRIPTLANG(s, Python)"));
  EXPECT_EQ("Scriping language VBScript is not supported.",
            ErrorOf(Bed.Gen, "SCRIPTPROC(s, Proc)"));
}

TEST_F(ScriptMacroTest, LookupNeedsALanguageAndSkipsGeneratorTemplates) {
  Bed.AddTemplate(tlModel, "plain", "not a script");
  // A template created without a script language is not found by the script macros.
  EXPECT_EQ("Unable to find template plain", ErrorOf(Bed.Gen, "SCRIPT(plain)"));
  EXPECT_EQ("Unable to find template nosuch", ErrorOf(Bed.Gen, "VBSCRIPT(nosuch)"));
}

TEST_F(ScriptMacroTest, RunsMainInTheTemplatesLanguage) {
  TRecordingRunner runner;
  runner.Result = Variant::String("generated");
  Bed.Gen.SetScriptRunner(&runner);
  const TTemplate* s = AddScript(tlDatabase, "Gen", 1);
  // The template name matches regardless of case, and the runner's string result is inserted into
  // the expression.
  EXPECT_EQ("<generated>", Bed.Gen.Expand("'<' + SCRIPT(gen) + '>'"));
  ASSERT_EQ(1u, runner.Runs.size());
  EXPECT_EQ(s, runner.Runs[0].Template);
  EXPECT_EQ("JScript", runner.Runs[0].Language);
  // SCRIPT always calls Main and passes no arguments.
  EXPECT_EQ("Main", runner.Runs[0].Procedure);
  EXPECT_FALSE(runner.Runs[0].HasArguments);
  // During the run the level reads as tlError, while the name is still the script template's.
  EXPECT_EQ(tlError, runner.LevelDuringRun);
  EXPECT_EQ("Gen", runner.NameDuringRun);
}

TEST_F(ScriptMacroTest, EntityScriptsBelongToTheCurrentTable) {
  TRecordingRunner runner;
  Bed.Gen.SetScriptRunner(&runner);
  TEntity* a = Bed.Model.Entities.AddNew();
  TEntity* b = Bed.Model.Entities.AddNew();
  TTemplate* ofB = AddScript(tlEntity, "s", 1);
  // IdParent is set after creation, tying this script to table b.
  ofB->IdParent = b->ID;
  const TTemplate* model = AddScript(tlModel, "s", 1);
  Bed.Gen.Context().Table = a;
  Bed.Gen.Expand("SCRIPT(s)");
  Bed.Gen.Context().Table = b;
  Bed.Gen.Expand("SCRIPT(s)");
  ASSERT_EQ(2u, runner.Runs.size());
  EXPECT_EQ(model, runner.Runs[0].Template);
  // As with template lookup, table a falls back to the model script and table b gets its entity
  // script.
  EXPECT_EQ(ofB, runner.Runs[1].Template);
}

TEST_F(ScriptMacroTest, UnsupportedLanguageOfARunner) {
  TRecordingRunner runner;
  Bed.Gen.SetScriptRunner(&runner);
  AddScript(tlModel, "s", 7);
  // The runner's Supports check rejects the language before Run, so nothing is recorded.
  EXPECT_EQ("Scriping language Lua is not supported.", ErrorOf(Bed.Gen, "SCRIPT(s)"));
  EXPECT_TRUE(runner.Runs.empty());
}

TEST_F(ScriptMacroTest, ScriptProcPassesConvertedArguments) {
  TRecordingRunner runner;
  Bed.Gen.SetScriptRunner(&runner);
  AddScript(tlModel, "s", 2);
  runner.Result = Variant::Int(42);
  // Arguments after the procedure name are evaluated and converted. -1.7 becomes the integer -1,
  // 'x' + 'y' becomes the string "xy", 1 = 1 becomes true, and '' stays an empty string. The
  // integer result 42 is inserted as "42".
  EXPECT_EQ("42", Bed.Gen.Expand("SCRIPTPROC(s, DoIt, -1.7, 'x' + 'y', 1 = 1, '')"));
  ASSERT_EQ(1u, runner.Runs.size());
  const TScriptRun& run = runner.Runs[0];
  EXPECT_EQ("DoIt", run.Procedure);
  EXPECT_EQ("VBScript", run.Language);
  EXPECT_TRUE(run.HasArguments);
  ASSERT_EQ(4u, run.Arguments.size());
  EXPECT_EQ(VT_I4, run.Arguments[0].Type());
  EXPECT_EQ(-1, run.Arguments[0].AsInt());
  EXPECT_EQ(VT_BSTR, run.Arguments[1].Type());
  EXPECT_EQ("xy", run.Arguments[1].AsString());
  EXPECT_EQ(VT_BOOL, run.Arguments[2].Type());
  EXPECT_TRUE(run.Arguments[2].AsBool());
  EXPECT_EQ("", run.Arguments[3].AsString());
}

TEST_F(ScriptMacroTest, EmptyOrNullResultInsertsNothing) {
  TRecordingRunner runner;
  Bed.Gen.SetScriptRunner(&runner);
  AddScript(tlModel, "s", 2);
  // A Null result inserts nothing, so 'a' and 'b' join directly.
  runner.Result = Variant::Null();
  EXPECT_EQ("ab", Bed.Gen.Expand("'a' + VBSCRIPT(s) + 'b'"));
  runner.Result = Variant::Bool(true);
  // A true Boolean result is inserted as "True". SCRIPTLANG overrides the template's VBScript with
  // JScript.
  EXPECT_EQ("aTrueb", Bed.Gen.Expand("'a' + SCRIPTLANG(s, JScript) + 'b'"));
  EXPECT_EQ("JScript", runner.Runs.back().Language);
}

TEST_F(ScriptMacroTest, LanguageVersionIsMatchedBeforeAnyVersion) {
  TRecordingRunner runner;
  Bed.Gen.SetScriptRunner(&runner);
  // The user system templates are searched before the database definition's.
  const TTemplate* any = AddScript(tlDatabase, "s", 1, "---");
  const TTemplate* czech = AddScript(tlSystem, "s", 1, "CZ");
  const TTemplate* userSystem = AddScript(tlUserSystem, "u", 1, "---");
  AddScript(tlDatabase, "u", 1, "---");
  // With CZ set, the system template marked CZ is chosen over the database template marked "---",
  // even though the database level is searched first. The version match is tried before any "---"
  // template. With EN, only the "---" template matches.
  Bed.Gen.SetLanguageWin("CZ");
  Bed.Gen.Expand("SCRIPT(s)");
  Bed.Gen.SetLanguageWin("EN");
  Bed.Gen.Expand("SCRIPT(s)");
  Bed.Gen.Expand("SCRIPT(u)");
  ASSERT_EQ(3u, runner.Runs.size());
  EXPECT_EQ(czech, runner.Runs[0].Template);
  EXPECT_EQ(any, runner.Runs[1].Template);
  EXPECT_EQ(userSystem, runner.Runs[2].Template);
}

}  // namespace

namespace {

// The real definitions, bound to the model, plug into the levels below the model.
TEST(TemplateDefinitionsTest, DefinitionsServeTheLowerLevels) {
  TModel model;
  tlist_sady definitions;
  TModelDef* definition = definitions.AddNew();
  TCustomList_Sady users;
  TCustomModelDef* userDefinition = users.AddNew();
  // The test relies on the first entries of both lists sharing an ID before binding to that ID.
  ASSERT_EQ(definition->ID, userDefinition->ID);
  const auto add = [](TTemplateList& list, const char* name, const char* text) {
    TTemplate* t = list.AddNew();
    t->Name = name;
    t->Value = {text};
  };
  add(definition->Templates, "a", "database a");
  add(definition->Templates, "b", "database b[@TEMPLATE(INHERITED)]");
  add(userDefinition->Templates, "a", "user a[@TEMPLATE(INHERITED)]");
  add(users.SystemTemplates, "b", "user system b");
  add(definitions.SystemTemplates, "c", "system c");
  BindModelToDefinition(model, definitions, &users, definition->ID);
  TTemplateLevels levels;
  levels.SetModelTemplates(&model.Templates);
  levels.SetDefinition(model.Definition);
  TGenerator gen(model);
  gen.SetTemplateSource(&levels);
  // a: user definition a outranks database a and inherits from it. "user a[" is 7 characters, so 7
  // blanks follow the nested "\r".
  EXPECT_EQ("user a[database a\r       ]\r", gen.Expand("TEMPLATE(a)"));
  // b: there is no user definition b, so database b wins. Its INHERITED reaches
  // users.SystemTemplates, the user system level. "database b[" is 11 characters, giving 11
  // blanks.
  EXPECT_EQ("database b[user system b\r           ]\r", gen.Expand("TEMPLATE(b)"));
  EXPECT_EQ("system c\r", gen.Expand("TEMPLATE(c)"));
  // Removing the definition removes every level except the model's.
  levels.SetDefinition(nullptr);
  EXPECT_EQ("Template a doesn't exist", ErrorOf(gen, "TEMPLATE(a)"));
}

TEST(TemplateDefinitionsTest, DelimiterComesFromTheDefinition) {
  TModel model;
  TModelDef definition(&model);
  TGenerator gen(model);
  gen.SetDelimiterFrom(definition.Binding);
  // Before any delimiter characters are set, the delimiter is the single quote.
  EXPECT_EQ('\'', gen.Delimiter());
  definition.DelimCharactersParser = "\"'";
  gen.SetDelimiterFrom(definition.Binding);
  // The first character of DelimCharactersParser becomes the delimiter.
  EXPECT_EQ('"', gen.Delimiter());
  // Inside a double-quoted string, a single quote is ordinary text.
  EXPECT_EQ("it's", gen.Expand("\"it's\""));
  // Brackets inside the new delimiter are not counted when arguments are split.
  EXPECT_EQ("(", gen.Expand("IFF(TRUE, \"(\", \"\")"));
}

}  // namespace
