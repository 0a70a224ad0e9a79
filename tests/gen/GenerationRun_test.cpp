// The generation run: text steps, options and model defaults, the run's paths (saved,
// declined, stopped, failed, not saved) and the log. Each test has its own folder.

#include "gen/GenerationRun.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/UserEdit.h"
#include "core/model.h"
#include "support/FakeModelDefinition.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

// --- Text steps

struct TBlankCase {
  // This is the suffix of the test name, picked by the name generator passed to
  // INSTANTIATE_TEST_SUITE_P.
  const char* Label;
  TStrings Lines;
  // Untouched is how many leading lines are kept as they are. MaxRun is the longest run of blank
  // lines kept after them.
  std::size_t Untouched, MaxRun;
  TStrings Expected;
};

class CutBlankLinesTest : public ::testing::TestWithParam<TBlankCase> {};

// Each case runs CutBlankLines on its own lines and compares the whole returned list.
TEST_P(CutBlankLinesTest, Cuts) {
  const TBlankCase& c = GetParam();
  EXPECT_EQ(c.Expected, CutBlankLines(c.Lines, c.Untouched, c.MaxRun));
}

// Lines holding only spaces or tabs count as blank. Of a run, the first MaxRun lines are kept as
// they were. Blanks among the first Untouched lines always stay, but they count toward a run that
// goes on past them. In BlanksAmongTheFirstThreeStay the three kept blanks already exceed MaxRun
// 2, so the fourth is dropped. In FiveBlanksInTheMiddleLeaveTwo the run of five after d keeps its
// first two, both empty strings.
INSTANTIATE_TEST_SUITE_P(
    Cases, CutBlankLinesTest,
    ::testing::Values(
        TBlankCase{"FiveBlanksInTheMiddleLeaveTwo",
                   {"a", "b", "c", "d", "", "", " ", "", "\t", "e"},
                   3,
                   2,
                   {"a", "b", "c", "d", "", "", "e"}},
        TBlankCase{"BlanksAmongTheFirstThreeStay", {"", "", "", "", "x"}, 3, 2, {"", "", "", "x"}},
        TBlankCase{"SeveralRuns",
                   {"a", "b", "c", "", "", "", "d", "", "", "", "", "e"},
                   3,
                   2,
                   {"a", "b", "c", "", "", "d", "", "", "e"}},
        TBlankCase{
            "PreviewCutsRunsToOne", {"", "", "", "a", "", "", "b"}, 2, 1, {"", "", "a", "", "b"}},
        TBlankCase{
            "TrailingRun", {"a", "b", "c", "d", "", "", ""}, 3, 2, {"a", "b", "c", "d", "", ""}},
        TBlankCase{"NoLines", {}, 3, 2, {}}),
    [](const ::testing::TestParamInfo<TBlankCase>& param) { return param.param.Label; });

// Upper conversion also changes text inside quotes, so 'abc' becomes 'ABC'. Lower turns Ä into ä,
// so letters beyond ASCII are converted too. Preserve returns the text unchanged.
TEST(ConvertCaseTest, UpperLowerAndPreserve) {
  EXPECT_EQ("CREATE TABLE T (X DEFAULT 'ABC');",
            ConvertCase("create table t (x default 'abc');", TCaseConversion::Upper));
  EXPECT_EQ("create table ä", ConvertCase("CREATE TABLE Ä", TCaseConversion::Lower));
  EXPECT_EQ("Mixed 'Case'", ConvertCase("Mixed 'Case'", TCaseConversion::Preserve));
}

// --- A run over a small model

class TFolder {
 public:
  // A static counter joined with the process id gives each fixture its own folder, so tests do not
  // share output. Anything left there by an earlier run is removed first.
  TFolder() {
    static int counter = 0;
    Path = fs::temp_directory_path() /
           ("veltrand_genrun_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(Path);
    fs::create_directories(Path);
  }
  // The error_code overload keeps filesystem errors from throwing out of a destructor.
  ~TFolder() {
    std::error_code ignored;
    fs::remove_all(Path, ignored);
  }
  // Binary mode keeps the CRLF line ends, so output is compared byte for byte.
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The names are sorted because directory_iterator order is unspecified. Tests compare whole
  // listings, which also catches a leftover temporary file.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Path)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path Path;
};

class GenerationRunTest : public ::testing::Test {
 protected:
  // The model file sits in the test folder, so a relative output name resolves against that
  // folder. In the default template, {LTABLEGENER} keeps the following lines only when that switch
  // is on, and {TRUE} ends the guard. @FORTABLE emits one create statement per table with an empty
  // separator. %TR% around n/a comes out as quotes.
  GenerationRunTest() {
    Model.Definition = &Definition;
    for (const char* name : {"CUSTOMER", "ORDERS"}) {
      TEntity* e = Model.Entities.AddNew();
      e->Name = name;
      e->TableName = name;
    }
    Model.FileName = (Folder.Path / "shop.qex").string();
    Template("createdatabase",
             "-- script\n{LTABLEGENER}\n@FORTABLE('', '', 'create table %TABLENAME% (note default "
             "%TR%n/a%TR%);', '', '')\n{TRUE}\n-- end");
  }

  // Each line read by getline becomes a line of a database-level template in the fake definition.
  // A final newline adds no empty last line.
  void Template(const std::string& name, const std::string& text) {
    TTemplateList& list = Definition.LevelTemplates[tlDatabase];
    TTemplate* t = list.AddNew();
    t->Name = name;
    t->Level = tlDatabase;
    TStrings lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    t->Value = lines;
  }

  // The run is created once, on first use. A test can change its options before or between Run
  // calls, and later calls see those changes. It starts from the model's defaults with table
  // generation on and a relative output name.
  TGenerationRun& Run() {
    if (!m_Run) {
      m_Run = std::make_unique<TGenerationRun>(Model, &Pane);
      m_Run->Options = GenerationOptionsFromModel(Model);
      m_Run->Options.Switches.TableGener = true;
      m_Run->Options.FileName = "out.sql";
    }
    return *m_Run;
  }

  TScriptedUserInteraction Ui;
  TFolder Folder;
  TModel Model;
  TFakeModelDefinition Definition;
  TTextMessagePane Pane;
  std::unique_ptr<TGenerationRun> m_Run;
};

// The template's lines are joined with CRLF, including after the last line. Both FORTABLE
// statements share one line because the separator is empty. Only out.sql is left in the folder, so
// no temporary file remains.
TEST_F(GenerationRunTest, RelativeOutputNameLandsInTheModelsFolderWithCrLf) {
  const TGenerationResult r = Run().Run();
  EXPECT_EQ(TGenerationOutcome::Saved, r.Outcome);
  EXPECT_EQ((Folder.Path / "out.sql").string(), r.FileName);
  EXPECT_EQ(
      "-- script\r\ncreate table CUSTOMER (note default 'n/a');create table ORDERS (note "
      "default 'n/a');\r\n-- end\r\n",
      TFolder::Read(Folder.Path / "out.sql"));
  EXPECT_EQ(std::vector<std::string>({"out.sql"}), Folder.Names());
  EXPECT_TRUE(Ui.Messages.empty());
}

// Case conversion covers the whole output, comments and literals alike: 'n/a' becomes 'N/A'.
TEST_F(GenerationRunTest, UpperCaseReachesStringLiterals) {
  Run().Options.Case = TCaseConversion::Upper;
  ASSERT_EQ(TGenerationOutcome::Saved, Run().Run().Outcome);
  EXPECT_EQ(
      "-- SCRIPT\r\nCREATE TABLE CUSTOMER (NOTE DEFAULT 'N/A');CREATE TABLE ORDERS (NOTE "
      "DEFAULT 'N/A');\r\n-- END\r\n",
      TFolder::Read(Folder.Path / "out.sql"));
}

// Only ORDERS is checked, so only its statement appears. The run records the selection in each
// entity's Generate flag, clearing it for CUSTOMER.
TEST_F(GenerationRunTest, SelectionFollowsTheCheckedEntitiesInModelOrder) {
  TEntity* customer = Model.Entities[0];
  TEntity* orders = Model.Entities[1];
  Run().Options.CheckedEntities = {orders->ID};
  const TGenerationResult r = Run().Run();
  ASSERT_EQ(TGenerationOutcome::Saved, r.Outcome);
  EXPECT_EQ(TStrings({"-- script", "create table ORDERS (note default 'n/a');", "-- end"}),
            r.Lines);
  EXPECT_FALSE(customer->Generate);
  EXPECT_TRUE(orders->Generate);
}

// With nothing checked the loop emits nothing, and the line it stood on stays as an empty line
// rather than being removed.
TEST_F(GenerationRunTest, EmptySelectionStillRuns) {
  Run().Options.CheckedEntities.clear();
  const TGenerationResult r = Run().Run();
  ASSERT_EQ(TGenerationOutcome::Saved, r.Outcome);
  EXPECT_EQ("-- script\r\n\r\n-- end\r\n", TFolder::Read(Folder.Path / "out.sql"));
}

// With the switch off, the guarded lines disappear entirely, without leaving a blank line.
TEST_F(GenerationRunTest, SwitchOffLeavesTheGuardedLinesOut) {
  Run().Options.Switches.TableGener = false;
  ASSERT_EQ(TGenerationOutcome::Saved, Run().Run().Outcome);
  EXPECT_EQ("-- script\r\n-- end\r\n", TFolder::Read(Folder.Path / "out.sql"));
}

TEST_F(GenerationRunTest, BlankLinesOfTheResultAreCut) {
  Definition.LevelTemplates[tlDatabase].Clear();
  Template("createdatabase", "1\n2\n3\n4\n\n\n\n\n\n5");
  const TGenerationResult r = Run().Run();
  EXPECT_EQ(TStrings({"1", "2", "3", "4", "", "", "5"}), r.Lines);
}

TEST_F(GenerationRunTest, SaveFailureLeavesNoFileAndKeepsTheOldOne) {
  // The target is a folder: the temporary file is written, the rename fails.
  fs::create_directories(Folder.Path / "out.sql");
  const TGenerationResult r = Run().Run();
  // A save error gives NotSaved, and the message starts with the full quoted path of the target.
  EXPECT_EQ(TGenerationOutcome::NotSaved, r.Outcome);
  // The save error is the caller's to show.
  EXPECT_EQ(
      0u, r.ErrorMessage.find("Cannot write file \"" + (Folder.Path / "out.sql").string() + "\": "))
      << r.ErrorMessage;
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_EQ(std::vector<std::string>({"out.sql"}), Folder.Names());
  EXPECT_TRUE(fs::is_directory(Folder.Path / "out.sql"));

  // A file that exists keeps its content when the folder of the new name is missing.
  std::ofstream(Folder.Path / "kept.sql") << "old";
  // An absolute name is used as it is, not joined to the model's folder.
  Run().Options.FileName = (Folder.Path / "missing" / "x.sql").string();
  EXPECT_EQ(TGenerationOutcome::NotSaved, Run().Run().Outcome);
  EXPECT_EQ("old", TFolder::Read(Folder.Path / "kept.sql"));
  // The failed save adds nothing to the folder, not even a temporary file.
  EXPECT_EQ(std::vector<std::string>({"kept.sql", "out.sql"}), Folder.Names());
}

// The text after the path tells the two failures apart: a folder already holds the target's name,
// or the target's parent folder does not exist.
TEST_F(GenerationRunTest, SaveFailuresSayWhy) {
  fs::create_directories(Folder.Path / "out.sql");
  const TGenerationResult folder = Run().Run();
  EXPECT_EQ(TGenerationOutcome::NotSaved, folder.Outcome);
  Run().Options.FileName = (Folder.Path / "missing" / "x.sql").string();
  const TGenerationResult missing = Run().Run();
  EXPECT_EQ(TGenerationOutcome::NotSaved, missing.Outcome);
  // The reasons are the caller's to show.
  EXPECT_TRUE(Ui.Messages.empty());
  EXPECT_NE(std::string::npos, folder.ErrorMessage.find("out.sql\": a folder of that name exists"))
      << folder.ErrorMessage;
  EXPECT_NE(std::string::npos, missing.ErrorMessage.find("x.sql\": the file cannot be created"))
      << missing.ErrorMessage;
}

// Permissions 0640 are set before the run and must survive the rewrite. Only out.sql remains
// afterwards.
TEST_F(GenerationRunTest, ARegeneratedScriptKeepsItsPermissions) {
  std::ofstream(Folder.Path / "out.sql") << "old";
  fs::permissions(Folder.Path / "out.sql", static_cast<fs::perms>(0640));
  ASSERT_EQ(TGenerationOutcome::Saved, Run().Run().Outcome);
  EXPECT_EQ("-- script\r\n", TFolder::Read(Folder.Path / "out.sql").substr(0, 11));
  EXPECT_EQ(static_cast<fs::perms>(0640), fs::status(Folder.Path / "out.sql").permissions());
  EXPECT_EQ(std::vector<std::string>({"out.sql"}), Folder.Names());
}

// When AskFileName is set, a failed save passes it the full failed path and the reason. The
// returned relative name replaces Options.FileName and is again resolved against the model's
// folder. The retried save succeeds, and no error is left in the result.
TEST_F(GenerationRunTest, SaveFailureOffersAnotherName) {
  fs::create_directories(Folder.Path / "out.sql");
  std::string offered, error;
  Run().AskFileName = [&](const std::string& failed,
                          const std::string& why) -> std::optional<std::string> {
    offered = failed;
    error = why;
    return std::string("other.sql");
  };
  const TGenerationResult r = Run().Run();
  EXPECT_EQ(TGenerationOutcome::Saved, r.Outcome);
  EXPECT_EQ((Folder.Path / "out.sql").string(), offered);
  EXPECT_EQ(0u, error.find("Cannot write file \"" + offered + "\": ")) << error;
  EXPECT_TRUE(r.ErrorMessage.empty());
  EXPECT_EQ("other.sql", Run().Options.FileName);
  EXPECT_EQ((Folder.Path / "other.sql").string(), r.FileName);
  EXPECT_EQ("-- script\r\n", TFolder::Read(Folder.Path / "other.sql").substr(0, 11));
}

// An unknown variable fails the run. The message names the variable, then, after a lone CR, the
// template's level and name. It is written to the pane ending in CRLF, and no file of any kind is
// created.
TEST_F(GenerationRunTest, TemplateErrorIsReportedAndNothingIsWritten) {
  Definition.LevelTemplates[tlDatabase].Clear();
  Template("createdatabase", "%NOSUCHVARIABLE%");
  const TGenerationResult r = Run().Run();
  EXPECT_EQ(TGenerationOutcome::Failed, r.Outcome);
  EXPECT_FALSE(r.ErrorMessage.empty());
  EXPECT_EQ("Variable \"NOSUCHVARIABLE\" not found\rTemplate: Database templates.createdatabase",
            r.ErrorMessage);
  EXPECT_EQ(r.ErrorMessage + "\r\n", Pane.Text);
  EXPECT_TRUE(Ui.Messages.empty()) << "the caller shows the error";
  EXPECT_TRUE(Folder.Names().empty());
}

struct TVerifyCase {
  const char* Label;
  bool CheckScript;
  bool Errors;
  TModalResult Answer;
  TGenerationOutcome Outcome;
  // This is how many questions the user should get: one, only when the check is on and reports
  // errors.
  int Questions;
};

class VerificationTest : public GenerationRunTest,
                         public ::testing::WithParamInterface<TVerifyCase> {};

// The fake verifier always adds one message and returns the case's Errors flag. The scripted
// answer matters only if the question comes. The output file exists exactly when the outcome is
// Saved, so Declined writes nothing.
TEST_P(VerificationTest, AsksOnlyWhenTheCheckFindsErrors) {
  const TVerifyCase& c = GetParam();
  Run().Options.CheckScript = c.CheckScript;
  Run().Verify = [&c](TModel&, std::vector<std::string>& messages) {
    messages.push_back("Entity CUSTOMER has no primary key");
    return c.Errors;
  };
  Ui.Answer(c.Answer);
  EXPECT_EQ(c.Outcome, Run().Run().Outcome);
  ASSERT_EQ(static_cast<std::size_t>(c.Questions), Ui.Messages.size());
  if (c.Questions) {
    EXPECT_EQ("Project contains errors. Generate anyway ?", Ui.Messages[0].Text);
    EXPECT_EQ(mbYes | mbNo, Ui.Messages[0].Buttons);
    EXPECT_EQ("Entity CUSTOMER has no primary key\r\n", Pane.Text);
  }
  EXPECT_EQ(c.Outcome == TGenerationOutcome::Saved, fs::exists(Folder.Path / "out.sql"));
}

// CheckOff shows the verifier's result does not matter while CheckScript is off. NoErrors shows
// the answer No is not consulted when there are no errors.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerificationTest,
    ::testing::Values(
        TVerifyCase{"ErrorsDeclined", true, true, TModalResult::No, TGenerationOutcome::Declined,
                    1},
        TVerifyCase{"ErrorsAccepted", true, true, TModalResult::Yes, TGenerationOutcome::Saved, 1},
        TVerifyCase{"NoErrors", true, false, TModalResult::No, TGenerationOutcome::Saved, 0},
        TVerifyCase{"CheckOff", false, true, TModalResult::No, TGenerationOutcome::Saved, 0}),
    [](const ::testing::TestParamInfo<TVerifyCase>& param) { return param.param.Label; });

// With no Verify function set, the check passes without asking anything.
TEST_F(GenerationRunTest, CheckWithoutAVerifierFindsNoErrors) {
  Run().Options.CheckScript = true;
  EXPECT_EQ(TGenerationOutcome::Saved, Run().Run().Outcome);
  EXPECT_TRUE(Ui.Messages.empty());
}

// SHOWMESSAGE writes a line and lets pending input run; a Stop pressed then makes the
// next macro ask, and Yes ends the run without a message or a file.
TEST_F(GenerationRunTest, StopDuringTheRunAsksAndAborts) {
  Definition.LevelTemplates[tlDatabase].Clear();
  Template("createdatabase", "@SHOWMESSAGE('working')\n@IFF(TRUE, 'x', 'y')");
  // Run() is called first so the run and its generator exist before the OnMessage hook is
  // replaced.
  Run();
  // The hook logs the text and then presses Stop. Stop is static, so it reaches the run in
  // progress, and the following @IFF sees it.
  m_Run->Generator().OnMessage = [this](const std::string& text) {
    m_Run->Log().ShowMessage(text);
    TGenerationRun::Stop();
  };
  Ui.Answer(TModalResult::Yes);
  const TGenerationResult r = m_Run->Run();
  EXPECT_EQ(TGenerationOutcome::Stopped, r.Outcome);
  EXPECT_EQ(std::vector<std::string>({"Abort script generating ?"}), Ui.Texts());
  EXPECT_EQ("working\r\n", Pane.Text);
  // Exactly one pending-input pass happens, the one made by ShowMessage.
  EXPECT_EQ(1, Ui.PendingInputCalls);
  EXPECT_TRUE(Folder.Names().empty());
}

// Stop is static state that would otherwise carry into the next run. The run clears it at the
// start, so no question is asked.
TEST_F(GenerationRunTest, AStopLeftFromBeforeTheRunIsCleared) {
  TGenerationRun::Stop();
  EXPECT_EQ(TGenerationOutcome::Saved, Run().Run().Outcome);
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(GenerationRunTest, RunsAreRepeatable) {
  ASSERT_EQ(TGenerationOutcome::Saved, Run().Run().Outcome);
  Model.Entities[0]->TableName = "CLIENT";
  const TGenerationResult r = Run().Run();
  ASSERT_EQ(TGenerationOutcome::Saved, r.Outcome);
  EXPECT_EQ("create table CLIENT (note default 'n/a');create table ORDERS (note default 'n/a');",
            r.Lines[1]);
}

// The OWNER editor is defined for entities with default dbo. Its default is applied to each entity
// before generation, so %OWNER% resolves inside FORTABLE, and the fourth FORTABLE argument, a
// space, separates the two items.
TEST_F(GenerationRunTest, UserEditorDefaultsAreAppliedBeforeTheRun) {
  Definition.AddEditor("OWNER", ueEntity, ueText, "dbo");
  Definition.LevelTemplates[tlDatabase].Clear();
  Template("createdatabase", "@FORTABLE('', '', '%OWNER%.%TABLENAME%', ' ', '')");
  const TGenerationResult r = Run().Run();
  ASSERT_EQ(TGenerationOutcome::Saved, r.Outcome);
  EXPECT_EQ(TStrings({"dbo.CUSTOMER dbo.ORDERS"}), r.Lines);
}

// --- Log

TEST(GenerationLogTest, WritesIntoThePane) {
  // A log over a pane appends Write text without line ends, while WriteLn and ShowMessage end with
  // CRLF. ShowMessage also lets pending input run, and this is counted even for a log with no
  // pane. Clear empties the pane.
  TScriptedUserInteraction ui;
  TTextMessagePane pane;
  TGenerationLog log(&pane);
  log.Write("a");
  log.Write("b");
  log.WriteLn("c");
  log.ShowMessage("d");
  EXPECT_EQ("abc\r\nd\r\n", pane.Text);
  EXPECT_EQ(1, ui.PendingInputCalls);
  log.Clear();
  EXPECT_EQ("", pane.Text);
  TGenerationLog silent;
  silent.ShowMessage("nowhere");
  EXPECT_EQ(2, ui.PendingInputCalls);
}

// --- Options and the model's generation defaults

TEST_F(GenerationRunTest, DefaultWritesTheOptionsBackToTheModel) {
  // StoreGenerationDefaults copies switches and integrity choices into the model's fields and
  // marks the model modified. DriParUpdRestrict comes out true, so a default TIntegrityChoices has
  // parent update restrict on.
  TGenerationOptions o;
  o.Switches.TableGener = true;
  o.Switches.AlterKeysGener = true;
  o.Switches.DictAsDomains = true;
  o.Integrity = TIntegrityChoices();
  o.Integrity.ParDelCasc = false;
  StoreGenerationDefaults(o, Model);
  EXPECT_TRUE(Model.TablesGener);
  EXPECT_TRUE(Model.AlterKeyGener);
  EXPECT_TRUE(Model.DictAsDomainsGener);
  EXPECT_FALSE(Model.DropTablesGener);
  EXPECT_TRUE(Model.DriParUpdRestrict);
  EXPECT_FALSE(Model.DriParDelCascade);
  EXPECT_TRUE(Model.Modified);

  // Read back with every capability on.
  for (const char* s :
       {"lDomainSupp", "lAlterKeySupp", "lDriParUpdRestrictSupp", "lDriParDelCascadeSupp"}) {
    // Without these capability switches, some options read back would be cleared, as the next test
    // shows.
    Definition.DefinitionSwitches.SetString(s, "1");
  }
  const TGenerationOptions back = GenerationOptionsFromModel(Model);
  EXPECT_TRUE(back.Switches.TableGener);
  EXPECT_TRUE(back.Switches.AlterKeysGener);
  EXPECT_TRUE(back.Switches.DictAsDomains);
  EXPECT_TRUE(back.Integrity.ParUpdRest);
  EXPECT_FALSE(back.Integrity.ParDelCasc);
  // Every entity is checked when options come from the model.
  EXPECT_EQ(2u, back.CheckedEntities.size());
}

// Options the definition lists no support for read back as false even when the model has them on.
// Triggers need lTriggerSupp, and cascaded parent update is cleared as well. The table switch
// needs no capability.
TEST_F(GenerationRunTest, OptionsTheDatabaseCannotServeAreCleared) {
  Model.TriggersGener = true;
  Model.DropTriggersGener = true;
  Model.TablesGener = true;
  Model.DriParUpdCascade = true;
  TGenerationOptions o = GenerationOptionsFromModel(Model);
  EXPECT_FALSE(o.Switches.TriggersGener);
  EXPECT_FALSE(o.Switches.DropTriggerGener);
  EXPECT_FALSE(o.Integrity.ParUpdCasc);
  EXPECT_TRUE(o.Switches.TableGener);
  EXPECT_FALSE(GenerationOptionEnabled(Model, "LTRIGGERSGENER"));
  EXPECT_TRUE(GenerationOptionEnabled(Model, "LTABLEGENER"));

  Definition.DefinitionSwitches.SetString("lTriggerSupp", "1");
  o = GenerationOptionsFromModel(Model);
  EXPECT_TRUE(o.Switches.TriggersGener);
  EXPECT_TRUE(o.Switches.DropTriggerGener);
  // Option names are matched in any letter case.
  EXPECT_TRUE(GenerationOptionEnabled(Model, "ldroptriggergener"));
  // The model's own variables decide before the definition.
  Model.UserVariables.SetString("lTriggerSupp", "0");
  EXPECT_FALSE(GenerationOptionsFromModel(Model).Switches.TriggersGener);
}

// SwitchOnAllSupportedOptions turns on what the capabilities allow and turns off everything else,
// including options set beforehand.
TEST_F(GenerationRunTest, AllOptionsAreTheSupportedOnesAndOptionsSetByName) {
  Definition.DefinitionSwitches.SetString("lTriggerSupp", "1");
  Definition.DefinitionSwitches.SetString("lDriParDelCascadeSupp", "1");
  TGenerationOptions o;
  o.Switches.ViewsGener = true;  // unsupported here: cleared
  SwitchOnAllSupportedOptions(o, Model);
  EXPECT_TRUE(o.Switches.TableGener);
  EXPECT_TRUE(o.Switches.DropTableGener);
  EXPECT_TRUE(o.Switches.TriggersGener);
  EXPECT_TRUE(o.Integrity.ParDelCasc);
  EXPECT_FALSE(o.Switches.ViewsGener);
  EXPECT_FALSE(o.Switches.DomainGener);
  EXPECT_FALSE(o.Integrity.ParUpdCasc);
  // AnyGenerationSwitchOn looks only at switches, so an integrity choice such as ParDelCasc does
  // not count.
  EXPECT_TRUE(AnyGenerationSwitchOn(o));

  TGenerationOptions none;
  none.Integrity.ParDelCasc = true;
  EXPECT_FALSE(AnyGenerationSwitchOn(none));
  // Setting by variable name returns whether the name is known; LPARDELCASCDEKL maps to
  // Integrity.ParDelCasc.
  EXPECT_TRUE(SetGenerationOption(none, "ldroptablegener", true));
  EXPECT_TRUE(none.Switches.DropTableGener);
  EXPECT_TRUE(SetGenerationOption(none, "LPARDELCASCDEKL", false));
  EXPECT_FALSE(none.Integrity.ParDelCasc);
  EXPECT_FALSE(SetGenerationOption(none, "LNOSUCHOPTION", true));
  // Read back by variable, in any letter case; an unknown variable has no value.
  EXPECT_EQ(std::optional<bool>(true), GenerationOption(none, "LDropTableGener"));
  EXPECT_EQ(std::optional<bool>(false), GenerationOption(none, "LPARDELCASCDEKL"));
  // This reads true without being set here, so a default TGenerationOptions already has that
  // integrity choice on.
  EXPECT_EQ(std::optional<bool>(true), GenerationOption(none, "LPARUPDCASCDEKL"));
  EXPECT_EQ(std::nullopt, GenerationOption(none, "LNOSUCHOPTION"));
  // The list holds the option variable names in upper case, integrity ones included.
  const std::vector<std::string> names = GenerationOptionNames();
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "LCHILDUPDRESTDEKL"));
}

}  // namespace
