// veltrand-cli as a process: usage, databases, new models, info and the errors of bad
// input, on models the tool makes itself and on broken files.
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliFixture.h"
#include "core/tools.h"

namespace fs = std::filesystem;

TEST_F(CliTest, VersionAndProgramHelp) {
  auto r = Cli("--version");
  EXPECT_EQ(0, r.ExitCode);
  // rfind with position 0 can only match at the very start, so comparing its result with 0 tests
  // that the version line begins with the program name and a space.
  EXPECT_EQ(0u, r.Out.rfind("veltrand-cli ", 0)) << r.Out;
  r = Cli("--help");
  EXPECT_EQ(0, r.ExitCode);
  // Every command, the longest names included, stands apart from its summary.
  for (const char* command : {"databases", "new", "info", "generate", "save-as", "convert",
                              "export-image", "run-template", "run-script"})
    EXPECT_TRUE(Contains(r.Out, "\n  " + std::string(command) + "  ")) << command << "\n" << r.Out;
}

// Six commands are each run with both spellings of help. Help must exit 0 even though required
// inputs such as --database or a model path are absent, begin with that command's own usage line,
// mention the shared --config-home option and keep stderr empty.
TEST_F(CliTest, EachCommandHasHelpThatNeedsNoArguments) {
  for (const char* command : {"databases", "new", "info", "generate", "save-as", "convert"}) {
    for (const char* flag : {"--help", "-h"}) {
      auto r = Cli(std::string(command) + " " + flag);
      EXPECT_EQ(0, r.ExitCode) << command << r.Err;
      EXPECT_EQ(0u, r.Out.rfind("Usage: veltrand-cli " + std::string(command), 0)) << r.Out;
      EXPECT_TRUE(Contains(r.Out, "--config-home")) << command;
      EXPECT_TRUE(r.Err.empty()) << r.Err;
    }
  }
}

// One row: the command line given to the tool and the text expected on stderr. The broken-model
// cases reuse it with a model file name in Args and the reader's message.
struct TUsageCase {
  const char* Args;
  const char* Message;
};

// gtest prints a failing parameter as its quoted argument string, so the empty command line shows
// up as a visible "".
void PrintTo(const TUsageCase& c, std::ostream* os) {
  *os << "\"" << c.Args << "\"";
}

class CliUsageTest : public CliTest, public ::testing::WithParamInterface<TUsageCase> {};

// Wrong usage is found before any file is read: exit 2, the reason on stderr, nothing on
// stdout and nothing written.
TEST_P(CliUsageTest, ExitsWithTwo) {
  auto r = Cli(GetParam().Args);
  EXPECT_EQ(2, r.ExitCode) << r.Err;
  EXPECT_TRUE(r.Out.empty()) << r.Out;
  // The reason must follow the program-name prefix, and stderr must also point to --help.
  EXPECT_TRUE(Contains(r.Err, std::string("veltrand-cli: ") + GetParam().Message)) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "--help")) << r.Err;
  // An empty work folder shows that a usage error leaves no file behind, not even a partial
  // output.
  EXPECT_TRUE(WorkListing().empty());
}

// Options are checked wherever they stand: --bogus fails before the command and after it. A
// missing required option is reported before any file name is used, so "new -o m.qex" reports the
// missing --database. A bare flag fails when given a value, as --force=yes does.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsageTest,
    ::testing::Values(
        TUsageCase{"", "missing command"}, TUsageCase{"frobnicate", "unknown command frobnicate"},
        TUsageCase{"--bogus databases", "unknown option --bogus"},
        TUsageCase{"databases --bogus", "unknown option --bogus"},
        TUsageCase{"databases --definitions", "--definitions needs a value"},
        TUsageCase{"databases extra-argument", "unexpected argument extra-argument"},
        TUsageCase{"new -o m.qex", "missing --database"},
        TUsageCase{"new --database 101", "missing --output"},
        TUsageCase{"new --database 101 --database 102 -o m.qex", "--database given more than once"},
        TUsageCase{"new --database 101 -o m.qex --force=yes", "--force takes no value"},
        TUsageCase{"info", "missing argument"},
        TUsageCase{"info a.qex b.qex", "unexpected argument b.qex"},
        TUsageCase{"save-as a.qex", "missing argument"}, TUsageCase{"generate", "missing argument"},
        TUsageCase{"generate m.qex --case sideways", "--case takes preserve, upper or lower"},
        TUsageCase{"generate m.qex --option LDROPTABLEGENER", "--option takes NAME=0 or NAME=1"},
        TUsageCase{"generate m.qex --option LDROPTABLEGENER=2", "--option takes NAME=0 or NAME=1"},
        TUsageCase{"generate m.qex -o", "-o needs a value"},
        TUsageCase{"convert m.qex -o x.qex", "missing --to"},
        TUsageCase{"convert m.qex --to 103", "missing --output"},
        TUsageCase{"convert m.qex --to 103 -o x.qex --without views,gadgets",
                   "unknown part \"gadgets\" for --without"}));

// The exact output is one ID, tab and name line for each of the three bundled databases. The home
// folder under m_Dir must stay empty, so listing writes no configuration there.
TEST_F(CliTest, DatabasesListsTheBundledDefinitions) {
  auto r = CliIn("databases");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("101\tPostgreSQL 15\n102\tMariaDB 10.11 / MySQL 8\n103\tSQLite 3\n", r.Out);
  EXPECT_TRUE(fs::is_empty(m_Dir / "home"));
}

// Common options placed before the command name work as well as after it, and pointing
// --config-home at ConfigHome() still leaves the home folder under m_Dir empty.
TEST_F(CliTest, CommonOptionsMayComeBeforeTheCommand) {
  auto r = Cli("--config-home " + ConfigHome() + " databases");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(Contains(r.Out, "103\tSQLite 3"));
  EXPECT_TRUE(fs::is_empty(m_Dir / "home"));
}

TEST_F(CliTest, DatabasesFromAGivenDefinitionFile) {
  fs::path defs = m_Dir / "mine.qdf";
  // The test definition file is copied into m_Dir, and the tool then lists only the databases it
  // defines (1, 5000 and 5001), none of the bundled ones.
  fs::copy_file(fs::path(VELTRAND_TEST_DATA_DIR) / "dbdef" / "main.qdf", defs);
  auto r = CliIn("databases --definitions " + ShellQuote(defs.string()));
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("1\tAlpha SQL\n5000\tGamma\n5001\tDelta empty\n", r.Out);

  // The user definitions decide which databases are offered: Alpha is switched off there
  // and no longer accepted for new models, Beta switched on.
  const std::string users =
      ShellQuote((fs::path(VELTRAND_TEST_DATA_DIR) / "dbdef" / "user.qut").string());
  r = CliIn("databases --definitions " + ShellQuote(defs.string()) + " --user-definitions " +
            users);
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("2\tBeta hidden\n5000\tGamma\n5001\tDelta empty\n", r.Out);
  // Names match without regard to case, since " mariadb 10.11 / mysql 8 " and "sqlite 3" work
  // below, so refusing "alpha sql" comes from the user definitions and not from the spelling. The
  // error lists what is offered, starting with 2.
  r = CliIn("new --database 'alpha sql' -o a.qex --definitions " + ShellQuote(defs.string()) +
            " --user-definitions " + users);
  // Exit 1 marks a failure at run time, as opposed to the exit 2 of wrong usage.
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(
      Contains(r.Err, "unknown database \"alpha sql\"; the databases are 2 (Beta hidden), "))
      << r.Err;
  EXPECT_TRUE(WorkListing().empty());
}

TEST_F(CliTest, BrokenOrMissingDefinitionsFail) {
  auto r = CliIn("databases --definitions /no/such/file.qdf");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(Contains(r.Err, "definition file not found: /no/such/file.qdf")) << r.Err;

  fs::path broken = m_Dir / "broken.qdf";
  // The input stops inside the open SERVERS and SERVER elements. It is 31 characters long, so the
  // column 32 in the expected message lies just past its end.
  Spit(broken, "<SERVERS><SERVER><NAME>x</NAME>");
  r = CliIn("databases --definitions " + ShellQuote(broken.string()));
  EXPECT_EQ(1, r.ExitCode);
  // The definition layer's message once, with its cause, then what it means here.
  EXPECT_EQ("veltrand-cli: error: Unable to load definition file " + broken.string() +
                "\n  Error in file " + broken.string() +
                ", line 1, column 32: Abnormally terminated\n"
                "veltrand-cli: error: the database definitions could not be loaded\n",
            r.Err);
  // A failed load prints nothing on stdout, not even a partial list.
  EXPECT_TRUE(r.Out.empty());

  // A missing user definition file gets its own message, distinct from the one for the main
  // definitions.
  r = CliIn("databases --user-definitions /no/such/user.qut");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(Contains(r.Err, "user definition file not found: /no/such/user.qut")) << r.Err;
}

// Database is the text given to --database, File the output name whose extension picks the form,
// DatabaseLine the expected value after "Database: " in info, and Format either "XML" or "binary".
struct TNewCase {
  const char* Database;
  const char* File;
  const char* DatabaseLine;
  const char* Format;
};

class CliNewTest : public CliTest, public ::testing::WithParamInterface<TNewCase> {};

// A new model is bound to the database named by ID or by name, in the form its
// extension names, and info reads it back.
TEST_P(CliNewTest, WritesAModelThatInfoReads) {
  const TNewCase& c = GetParam();
  auto r = CliIn("new --database " + ShellQuote(c.Database) + " -o " + c.File);
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("Model written to " + std::string(c.File) + "\n", r.Out);
  ASSERT_TRUE(fs::is_regular_file(Work() / c.File));
  const std::string bytes = Slurp(Work() / c.File);
  // Both sides are booleans: the file must start with an XML declaration exactly when Format is
  // XML, so a binary file must not start with one.
  EXPECT_EQ(std::string(c.Format) == "XML", bytes.rfind("<?xml", 0) == 0) << c.File;

  r = CliIn(std::string("info ") + c.File);
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // The newlines around each expected line make it match a whole line of the info output, not a
  // prefix of a longer value.
  EXPECT_TRUE(Contains(r.Out, std::string("\nDatabase: ") + c.DatabaseLine + "\n")) << r.Out;
  EXPECT_TRUE(Contains(r.Out, std::string("\nFormat: ") + c.Format + "\n")) << r.Out;
  // A fresh model has no entities and one submodel.
  EXPECT_TRUE(Contains(r.Out, "\nEntities: 0\n")) << r.Out;
  EXPECT_TRUE(Contains(r.Out, "\nSubmodels: 1\n")) << r.Out;
  // Writing a model leaves the home folder empty and the work folder holding only the new file,
  // with no temporary file beside it.
  EXPECT_TRUE(fs::is_empty(m_Dir / "home"));
  EXPECT_EQ(std::set<std::string>{c.File}, WorkListing());
}

// Rows look databases up by ID and by name, with case and surrounding spaces ignored. Only the
// .qex extension, even written .QEX, gives XML; .qel and an unknown .model give the binary form.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliNewTest,
    ::testing::Values(TNewCase{"101", "pg.qex", "101 PostgreSQL 15", "XML"},
                      TNewCase{"PostgreSQL 15", "pg.qel", "101 PostgreSQL 15", "binary"},
                      TNewCase{" mariadb 10.11 / mysql 8 ", "maria.qex",
                               "102 MariaDB 10.11 / MySQL 8", "XML"},
                      TNewCase{"103", "lite.QEX", "103 SQLite 3", "XML"},
                      TNewCase{"sqlite 3", "lite.model", "103 SQLite 3", "binary"}));

TEST_F(CliTest, NewSaysWhenAnOtherExtensionMeansBinary) {
  auto r = CliIn("new --database 103 -o lite.xml");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "lite.xml is written in the binary form (only .qex is XML)"))
      << r.Err;
  r = CliIn("new --database 103 -o lite.qel");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(r.Err.empty()) << r.Err;
}

// ShellQuote keeps the empty value and "10 1" each as one argument. Each unknown value exits 1, is
// echoed in quotes and is followed by the three bundled databases as ID (name).
TEST_F(CliTest, NewRejectsAnUnknownDatabase) {
  for (const char* database : {"104", "Oracle", "", "10 1"}) {
    auto r = CliIn("new --database " + ShellQuote(database) + " -o m.qex");
    EXPECT_EQ(1, r.ExitCode) << database;
    EXPECT_TRUE(Contains(r.Err, "unknown database \"" + std::string(database) + "\"")) << r.Err;
    EXPECT_TRUE(
        Contains(r.Err, "101 (PostgreSQL 15), 102 (MariaDB 10.11 / MySQL 8), 103 (SQLite 3)"))
        << r.Err;
    EXPECT_TRUE(r.Out.empty());
    EXPECT_TRUE(WorkListing().empty());
  }
}

// Without --force an existing target is refused and its bytes stay untouched; with --force it is
// replaced by a new XML model.
TEST_F(CliTest, NewKeepsAnExistingFileUnlessForced) {
  Spit(Work() / "m.qex", "my precious model");
  auto r = CliIn("new --database 101 -o m.qex");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(Contains(r.Err, "the file exists: m.qex (--force replaces it)")) << r.Err;
  EXPECT_EQ("my precious model", Slurp(Work() / "m.qex"));

  r = CliIn("new --database 101 -o m.qex --force");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ(0u, Slurp(Work() / "m.qex").rfind("<?xml", 0));
  EXPECT_EQ(std::set<std::string>{"m.qex"}, WorkListing()) << "no backup beside the target";
}

TEST_F(CliTest, OutputErrorsLeaveNothingBehind) {
  // The .qex folder and the file left with owner_read alone make the output path unusable, so
  // --force must not get past them.
  fs::create_directories(Work() / "folder.qex");
  Spit(Work() / "locked.qex", "read only");
  fs::permissions(Work() / "locked.qex", fs::perms::owner_read);
  const struct {
    std::string Args;
    std::string Message;
  } cases[] = {
      {"new --database 101 -o no/such/folder/m.qex", "the output folder does not exist: "},
      {"new --database 101 -o folder.qex --force", "the output is a folder: folder.qex"},
      {"new --database 101 -o locked.qex --force", "the output file is read only: locked.qex"},
  };
  // Each case fails with exit 1, the prefixed reason on stderr and nothing on stdout.
  for (const auto& c : cases) {
    auto r = CliIn(c.Args);
    EXPECT_EQ(1, r.ExitCode) << c.Args;
    EXPECT_TRUE(Contains(r.Err, "veltrand-cli: error: " + c.Message)) << r.Err;
    EXPECT_TRUE(r.Out.empty()) << r.Out;
  }
  // After all three failures the folder holds only the two prepared entries, and locked.qex keeps
  // its content.
  EXPECT_EQ((std::set<std::string>{"folder.qex", "locked.qex"}), WorkListing());
  EXPECT_EQ("read only", Slurp(Work() / "locked.qex"));
}

// Broken model files: every command that reads a model fails with the reader's
// message, exit 1, and writes nothing.
class CliBrokenModelTest : public CliTest, public ::testing::WithParamInterface<TUsageCase> {
 protected:
  // One file for each kind of failure: XML cut off inside an element, bytes that are not a model
  // under .qel, an empty file, a folder with a model's name and a file with every permission
  // removed. missing.qex is never created.
  void SetUp() override {
    CliTest::SetUp();
    Spit(Work() / "truncated.qex", "<?xml version=\"1.0\"?>\n<MODEL><PROPERTIES><PROJECTNAME>Half");
    // The explicit length makes std::string keep the bytes after the embedded zero byte, which the
    // pointer-only constructor would cut off.
    Spit(Work() / "garbage.qel", std::string("\x07\xff\x00garbage, not a model", 23));
    Spit(Work() / "empty.qel", "");
    fs::create_directories(Work() / "folder.qex");
    Spit(Work() / "unreadable.qex", "x");
    // With perms::none even the owner lacks read permission, so opening fails for any user but
    // root.
    fs::permissions(Work() / "unreadable.qex", fs::perms::none);
  }
};

TEST_P(CliBrokenModelTest, EachReadingCommandFails) {
  const std::string file = GetParam().Args;
  // A process with effective user ID 0 reads files whatever their permission bits, so the
  // unreadable case cannot fail there and is skipped.
  if (file == "unreadable.qex" && ::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  // The listing taken before any command lets each command be checked for leaving no output file,
  // whether out.sql or out.qex.
  const std::set<std::string> before = WorkListing();
  for (const std::string& command :
       {"info " + file, "generate " + file + " -o out.sql", "generate " + file + " -o -",
        "save-as " + file + " out.qex", "convert " + file + " --to 103 -o out.qex"}) {
    auto r = CliIn(command);
    EXPECT_EQ(1, r.ExitCode) << command << "\n" << r.Err;
    EXPECT_TRUE(Contains(r.Err, GetParam().Message)) << command << "\n" << r.Err;
    // Exactly one stderr line: the reader's error is reported once, without a second line of
    // context like the one added when definitions fail to load.
    EXPECT_EQ(1u, SplitLines(r.Err).size()) << "one message: " << r.Err;
    EXPECT_TRUE(r.Out.empty()) << command << "\n" << r.Out;
    EXPECT_EQ(before, WorkListing()) << command;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliBrokenModelTest,
    ::testing::Values(
        TUsageCase{"missing.qex", "model file not found: missing.qex"},
        TUsageCase{"folder.qex", "not a model file but a folder: folder.qex"},
        TUsageCase{"unreadable.qex", "cannot read the model file: unreadable.qex"},
        TUsageCase{"truncated.qex",
                   "cannot read the model file truncated.qex: Abnormally terminated"},
        TUsageCase{"garbage.qel", "cannot read the model file garbage.qel: In TModel"},
        TUsageCase{"empty.qel",
                   "cannot read the model file empty.qel: The model file is incomplete"}));

// A model of a database without a definition here: info describes it, the commands that
// need the definition name what is missing.
TEST_F(CliTest, ModelOfAnUninstalledDatabase) {
  // ID 4711 has no installed definition. info still succeeds and shows the ID with a note, and the
  // project name is still read.
  Spit(Work() / "nodb.qex",
       "<?xml version=\"1.0\"?>\n<MODEL><PROPERTIES><DATABASEID>4711</DATABASEID>"
       "<PROJECTNAME>Elsewhere</PROJECTNAME></PROPERTIES></MODEL>");
  auto r = CliIn("info nodb.qex");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(Contains(r.Out, "\nDatabase: 4711 (no definition of this database is installed)\n"))
      << r.Out;
  EXPECT_TRUE(Contains(r.Out, "\nProject: Elsewhere\n")) << r.Out;
  // Generating, saving and converting all fail on the missing templates with exit 1, the same
  // single stderr line and no output file.
  for (const char* command : {"generate nodb.qex -o out.sql", "save-as nodb.qex out.qel",
                              "convert nodb.qex --to 101 -o out.qex"}) {
    r = CliIn(command);
    EXPECT_EQ(1, r.ExitCode) << command;
    EXPECT_EQ(
        "veltrand-cli: error: cannot read the model file nodb.qex: Templates for database with "
        "ID 4711 doesn't exist.\n",
        r.Err);
    EXPECT_TRUE(r.Out.empty());
  }
  EXPECT_EQ(std::set<std::string>{"nodb.qex"}, WorkListing());
}

// The fuzz findings and older files of the readers' tests: every command ends with 0 or 1,
// never a crash, and a failure says why on stderr and writes nothing.
class CliOddFileTest : public CliTest, public ::testing::WithParamInterface<std::string> {};

// The copy is named model plus the source's extension, so every command line has the same shape
// and the extension still picks the reader.
TEST_P(CliOddFileTest, EndsCleanly) {
  const fs::path source = fs::path(VELTRAND_TEST_DATA_DIR) / GetParam();
  const std::string file = "model" + source.extension().string();
  fs::copy_file(source, Work() / file);
  for (const std::string& command :
       {"info " + file, "generate " + file + " -o -", "generate " + file + " -o out.sql",
        "save-as " + file + " out.qex", "convert " + file + " --to 103 -o lite.qel"}) {
    auto r = CliIn(command);
    // Any exit code other than 0 or 1 stops the test at once, naming the command and showing
    // stderr.
    ASSERT_TRUE(r.ExitCode == 0 || r.ExitCode == 1) << command << ": " << r.ExitCode << "\n"
                                                    << r.Err;
    // Exit 0 is accepted without further checks; a failure must carry the prefixed error, print
    // nothing on stdout and leave only the copied model.
    if (r.ExitCode == 1) {
      EXPECT_TRUE(Contains(r.Err, "veltrand-cli: error: ")) << command << "\n" << r.Err;
      EXPECT_TRUE(r.Out.empty()) << command;
      EXPECT_EQ(std::set<std::string>{file}, WorkListing()) << command;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CliOddFileTest,
                         ::testing::Values("fuzz/xml_model_crash2.qex", "fuzz/xml_model_crash3.qex",
                                           "fuzz/xml_model_crash_property_names.qex",
                                           "fuzz/xml_model_deep_processes.qex",
                                           "fuzz/xml_model_rewrite_differs.qex",
                                           "binary/old_records.qer", "xmlmodel/older_names.qex"));

// A model without a script file name generates the default script.sql beside the model,
// whatever the current folder.
TEST_F(CliTest, ModelWithoutScriptNameGeneratesScriptSqlBesideIt) {
  // The model sits in a subfolder and declares only its database ID, without a script file name,
  // while the tool runs from the work folder.
  fs::create_directories(Work() / "models");
  Spit(Work() / "models" / "bare.qex",
       "<?xml "
       "version=\"1.0\"?>\n<MODEL><PROPERTIES><DATABASEID>103</DATABASEID></PROPERTIES></MODEL>");
  auto r = CliIn("info models/bare.qex");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // info prints the script file line with an empty value.
  ASSERT_TRUE(Contains(r.Out, "\nScript file: \n")) << r.Out;
  r = CliIn("generate models/bare.qex");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // The default script goes to script.sql in the model's own folder, not the current one, and its
  // full path is printed.
  EXPECT_EQ("Script written to " + (Work() / "models" / "script.sql").string() + "\n", r.Out);
  EXPECT_TRUE(Contains(Slurp(Work() / "models" / "script.sql"), "-- SQLite 3 script of the model"));
  // At the top level the work folder still holds only the models folder.
  EXPECT_EQ((std::set<std::string>{"models"}), WorkListing());
}
