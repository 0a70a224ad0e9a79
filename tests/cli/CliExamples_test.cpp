// veltrand-cli as a process on the shipped example models: generation and its options,
// info, save-as round trips, conversion, and the failures that must leave outputs alone.
#include <filesystem>
#include <string>

#include "app/config/ModelStorage.h"
#include "cli/CliFixture.h"
#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

// The example as the build ships it.
fs::path ShippedExample(const std::string& name) {
  // Built from the folder macro the build defines, so the tests read the examples exactly where
  // the build placed them; SetUp copies them instead of using them in place.
  return fs::path(VELTRAND_PROGRAM_FOLDER) / "examples" / name;
}

// The script without the header line that carries the generation time.
std::string WithoutTimeStamp(const std::string& script) {
  // Every line containing ", generated " is dropped, not only the first, and each kept line is
  // rejoined with a single line feed. Two scripts written at different moments then compare equal.
  std::string kept;
  for (const std::string& line : SplitLines(script))
    if (line.find(", generated ") == std::string::npos) kept += line + "\n";
  return kept;
}

// Fixture for tests that run the command line in a work folder holding private copies of the three
// shipped examples.
class CliExampleTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    // The base setup runs before the copies. The copies let tests rename, overwrite or lock files
    // without touching the shipped ones. copy_file with default options throws if the name already
    // exists in the work folder.
    for (const char* name : {"shop.qex", "shop-mariadb.qex", "shop-sqlite.qex"})
      fs::copy_file(ShippedExample(name), Work() / name);
  }
  // Generates into the work folder and returns the script (the run must succeed).
  std::string Generate(const std::string& args) {
    // The output is always out.sql, so each call replaces the previous script. A failing run is
    // only recorded by EXPECT_EQ: the test goes on and reads whatever out.sql then holds.
    auto r = CliIn("generate " + args + " -o out.sql");
    EXPECT_EQ(0, r.ExitCode) << args << "\n" << r.Err;
    return Slurp(Work() / "out.sql");
  }
};

}  // namespace

// DatabaseLine is the text expected after "Database: " in info; Indexes is the expected index
// count as text, since the two differ per example.
struct TExampleCase {
  const char* File;
  const char* DatabaseLine;
  const char* Indexes;
};

// Lets googletest name each parameter by its file in test names and failure messages instead of
// dumping the struct's bytes.
void PrintTo(const TExampleCase& c, std::ostream* os) {
  *os << c.File;
}

class CliEachExampleTest : public CliExampleTest,
                           public ::testing::WithParamInterface<TExampleCase> {};

TEST_P(CliEachExampleTest, InfoGenerateAndStandardOutput) {
  const std::string file = GetParam().File;
  const std::string model = Slurp(Work() / file);

  auto r = CliIn("info " + file);
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // Each expected line is wrapped in line feeds, so only a whole line matches: "Entities: 13"
  // cannot pass on "Entities: 130". The first line of the output can never match this way.
  for (const std::string& line :
       {"Database: " + std::string(GetParam().DatabaseLine), std::string("Model: Shop"),
        std::string("Entities: 13"), std::string("Attributes: 70"),
        std::string("Relationships: 17"), "Indexes: " + std::string(GetParam().Indexes),
        std::string("Alternate keys: 2"), std::string("Created: 2025-12-09 00:00"),
        std::string("Script file: shop.sql")})
    EXPECT_TRUE(Contains(r.Out, "\n" + line + "\n")) << line << "\n" << r.Out;

  r = CliIn("generate " + file + " -o out.sql");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // stdout carries only the confirmation, with the output path joined to the work folder, and
  // stderr stays empty.
  EXPECT_EQ("Script written to " + (Work() / "out.sql").string() + "\n", r.Out);
  EXPECT_TRUE(r.Err.empty()) << r.Err;
  const std::string script = Slurp(Work() / "out.sql");
  EXPECT_TRUE(Contains(script, "CREATE TABLE customer ("));
  EXPECT_TRUE(Contains(script, "CREATE TABLE order_line ("));
  // Lines end with CR LF, as scripts are written.
  std::size_t bareLineFeeds = 0;
  // Counts line feeds not preceded by CR. For "a\r\nb\n" the count is 1, from the last one. The i
  // == 0 test keeps script[i - 1] from reading before the start.
  for (std::size_t i = 0; i < script.size(); ++i)
    if (script[i] == '\n' && (i == 0 || script[i - 1] != '\r')) ++bareLineFeeds;
  EXPECT_EQ(0u, bareLineFeeds);

  // "-" writes the same script, and only the script, to stdout.
  r = CliIn("generate " + file + " -o -");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // Both scripts come from separate runs, so their time-stamp lines differ and are stripped before
  // comparing.
  EXPECT_EQ(WithoutTimeStamp(script), WithoutTimeStamp(r.Out));
  EXPECT_TRUE(r.Err.empty()) << r.Err;

  // Besides the untouched model, the listing must be exactly the copies plus out.sql, so no
  // temporary or backup file survives. The home folder of the fixture must stay empty too.
  EXPECT_EQ(model, Slurp(Work() / file)) << "generation must not rewrite the model";
  EXPECT_EQ((std::set<std::string>{"shop.qex", "shop-mariadb.qex", "shop-sqlite.qex", "out.sql"}),
            WorkListing());
  EXPECT_TRUE(fs::is_empty(m_Dir / "home"));
}

// The MariaDB copy expects 6 indexes against 7 for the others, and each file reports its own
// database line.
INSTANTIATE_TEST_SUITE_P(Examples, CliEachExampleTest,
                         ::testing::Values(TExampleCase{"shop.qex", "101 PostgreSQL 15", "7"},
                                           TExampleCase{"shop-mariadb.qex",
                                                        "102 MariaDB 10.11 / MySQL 8", "6"},
                                           TExampleCase{"shop-sqlite.qex", "103 SQLite 3", "7"}));

// Args follows "shop.qex". Present must show up in the new script. Absent must be in the default
// script and gone from the new one.
struct TOptionCase {
  const char* Args;
  const char* Present;
  const char* Absent;
};

void PrintTo(const TOptionCase& c, std::ostream* os) {
  *os << c.Args;
}

class CliGenerateOptionTest : public CliExampleTest,
                              public ::testing::WithParamInterface<TOptionCase> {};

// Each option changes the script of shop.qex: the part it governs appears or goes.
TEST_P(CliGenerateOptionTest, ChangesTheScript) {
  const std::string plain = Generate("shop.qex");
  // Guards against a vacuous pass: without it, an Absent text the default script never had would
  // satisfy EXPECT_FALSE whatever the option did.
  ASSERT_TRUE(Contains(plain, GetParam().Absent)) << "the default script has " << GetParam().Absent;
  const std::string script = Generate(std::string("shop.qex ") + GetParam().Args);
  EXPECT_TRUE(Contains(script, GetParam().Present));
  EXPECT_FALSE(Contains(script, GetParam().Absent));
}

// The cases show option names matched regardless of case, an explicit option winning over
// --all-options, and a repeated option taking its last value (tables stay). Entity names and a
// submodel named with odd case and spaces are also accepted, since Generate requires exit 0.
INSTANTIATE_TEST_SUITE_P(
    Options, CliGenerateOptionTest,
    ::testing::Values(
        TOptionCase{"--option LDROPTABLEGENER=0", "CREATE TABLE customer (",
                    "DROP TABLE IF EXISTS customer"},
        TOptionCase{"--option ldroptablegener=0", "CREATE TABLE customer (",
                    "DROP TABLE IF EXISTS customer"},
        TOptionCase{"--all-options --option LDROPTABLEGENER=0", "CREATE TABLE customer (",
                    "DROP TABLE IF EXISTS customer"},
        TOptionCase{"--option LPARDELCASCDEKL=0", "REFERENCES customer (customer_id)",
                    "ON DELETE CASCADE"},
        TOptionCase{"--option LTABLEGENER=0 --option LTABLEGENER=1 --option LVIEWSGENER=0",
                    "CREATE TABLE customer (", "CREATE OR REPLACE VIEW v_order_summary"},
        TOptionCase{"--entities customer,ORDER", "CREATE TABLE \"order\" (",
                    "CREATE TABLE product ("},
        TOptionCase{"--entities customer --submodel ' main MODEL'", "CREATE TABLE customer (",
                    "CREATE TABLE address ("},
        TOptionCase{"--case upper", "CREATE TABLE CUSTOMER (", "CREATE TABLE customer ("},
        TOptionCase{"--case lower", "-- postgresql 15 script of the model shop", "PostgreSQL"}));

TEST_F(CliExampleTest, AWholeSubmodelGeneratesItsEntities) {
  // Naming the main submodel yields the same script as no filter at all.
  const std::string all = WithoutTimeStamp(Generate("shop.qex"));
  EXPECT_EQ(all, WithoutTimeStamp(Generate("shop.qex --submodel 'Main model'")));
}

TEST_F(CliExampleTest, OptionTheDatabaseCannotServeIsLeftOffAndReported) {
  // An option the SQLite model cannot serve is not an error: exit 0, a warning on stderr, and no
  // DOMAIN text in the script.
  auto r = CliIn("generate shop-sqlite.qex -o - --option LDOMAINGENER=1");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(
      Contains(r.Err, "warning: LDOMAINGENER is not supported by the model's database; left off"))
      << r.Err;
  EXPECT_TRUE(Contains(r.Out, "CREATE TABLE customer ("));
  EXPECT_FALSE(Contains(r.Out, "DOMAIN"));
}

// A model with no option switched on generates with all the database supports, and says so.
TEST_F(CliExampleTest, ModelWithoutOptionsGeneratesWithAllSupported) {
  // A fresh model bound to database 101 is expected to have no generation option switched on.
  ASSERT_EQ(0, CliIn("new --database 101 -o empty.qex").ExitCode);
  auto r = CliIn("generate empty.qex -o empty.sql");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(Contains(r.Err,
                       "the model has no generation option switched on; generating with all "
                       "supported options"))
      << r.Err;
  // A named option is the user's choice: no note then.
  r = CliIn("generate empty.qex -o empty.sql --option LTABLEGENER=1");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(r.Err.empty()) << r.Err;
}

// A relative -o is relative to the current folder; without -o the model's own script
// name is used beside the model.
TEST_F(CliExampleTest, OutputNames) {
  // The model moves into a subfolder, so a relative -o resolved against the model's folder would
  // land in models/ instead.
  fs::create_directories(Work() / "models");
  fs::rename(Work() / "shop.qex", Work() / "models" / "shop.qex");
  auto r = CliIn("generate models/shop.qex -o out.sql");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(fs::exists(Work() / "out.sql"));
  EXPECT_FALSE(fs::exists(Work() / "models" / "out.sql"));

  r = CliIn("generate models/shop.qex");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // Without -o the confirmation prints the absolute path of shop.sql beside the model.
  EXPECT_EQ("Script written to " + fs::absolute(Work() / "models" / "shop.sql").string() + "\n",
            r.Out);
  EXPECT_TRUE(Contains(Slurp(Work() / "models" / "shop.sql"), "CREATE TABLE customer ("));
  EXPECT_FALSE(fs::exists(Work() / "shop.sql"));
}

// A failed generation writes nothing: an existing script stays as it was and no
// temporary file is left behind.
class CliGenerateFailureTest : public CliExampleTest {
 protected:
  void SetUp() override {
    CliExampleTest::SetUp();
    // Written before each failure test so the tests can check that the old content survives.
    Spit(Work() / "out.sql", "previous script");
    // The shop model with a model-level createdatabase template that cannot expand.
    TShippedDefinitions shipped;
    auto model = shipped.Load(Work() / "shop.qex");
    // A model-level createdatabase template referring to an unknown variable, so expansion fails
    // while the model itself still loads.
    TTemplate* broken = model->Templates.AddNew();
    broken->Name = "createdatabase";
    broken->Level = tlModel;
    broken->Value = {"-- start", "%NOSUCHVARIABLE%"};
    // Backups are switched off for this save; the failure tests compare folder listings, where a
    // backup file would be an extra name.
    model->BackupFiles = false;
    ASSERT_TRUE(SaveModel(*model, (Work() / "broken-template.qel").string(), shipped.Global()));
  }
};

TEST_F(CliGenerateFailureTest, LeavesTheTargetAsItWas) {
  // Each case fails for a different reason. Messages are matched with Contains, so trailing paths
  // and the option list are not fixed.
  const struct {
    std::string Args;
    std::string Message;
  } cases[] = {
      {"broken-template.qel -o out.sql", "error: Variable \"NOSUCHVARIABLE\" not found"},
      {"shop.qex -o out.sql --option LNOSUCHOPTION=1",
       "error: unknown generation option \"LNOSUCHOPTION\"; the options are LDOMAINGENER, "},
      {"shop.qex -o out.sql --entities customer,nobody",
       "error: the model has no entity \"nobody\""},
      {"shop.qex -o out.sql --submodel Sales", "error: the model has no submodel \"Sales\""},
      {"shop.qex -o no/such/folder/out.sql", "error: the output folder does not exist: "},
      {"shop.qex -o .", "error: the output is a folder: "},
  };
  // Taken after SetUp, so it already holds out.sql and broken-template.qel.
  const std::set<std::string> before = WorkListing();
  for (const auto& c : cases) {
    auto r = CliIn("generate " + c.Args);
    EXPECT_EQ(1, r.ExitCode) << c.Args << "\n" << r.Err;
    EXPECT_TRUE(Contains(r.Err, c.Message)) << c.Args << "\n" << r.Err;
    EXPECT_TRUE(r.Out.empty()) << r.Out;
    // rfind at position 0 returning 0 means out.sql still begins with the text SetUp wrote.
    EXPECT_EQ(0u, Slurp(Work() / "out.sql").rfind("previous script", 0)) << c.Args;
    EXPECT_EQ(before, WorkListing()) << c.Args;
  }
}

TEST_F(CliGenerateFailureTest, TemplateErrorIsTracedAndNothingReachesStdout) {
  // With -o - a failure must not leak a partial script to stdout.
  auto r = CliIn("generate broken-template.qel -o -");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(r.Out.empty()) << r.Out;
  // The generator's message with the template it came from, then the outcome.
  EXPECT_EQ(
      "veltrand-cli: error: Variable \"NOSUCHVARIABLE\" not found\n"
      "  Template: Model templates.createdatabase\n"
      "veltrand-cli: error: the script was not generated\n",
      r.Err);
}

TEST_F(CliGenerateFailureTest, ReadOnlyScriptIsNotReplaced) {
  // Only the owner's read bit is left, so writing out.sql must be refused and reported with its
  // path.
  fs::permissions(Work() / "out.sql", fs::perms::owner_read);
  auto r = CliIn("generate shop.qex -o out.sql");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(
      Contains(r.Err, "error: the output file is read only: " + (Work() / "out.sql").string()))
      << r.Err;
  // Exact equality here, not the prefix check of the failure cases.
  EXPECT_EQ("previous script", Slurp(Work() / "out.sql"));
}

// qex -> qel -> qex keeps everything the script is made of.
TEST_F(CliExampleTest, SaveAsRoundTripGeneratesTheSameScript) {
  auto r = CliIn("save-as shop.qex shop.qel");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("Model written to shop.qel\n", r.Out);
  // The .qel form must not begin with an XML declaration, while the .qex written back from it
  // does.
  EXPECT_NE(0u, Slurp(Work() / "shop.qel").rfind("<?xml", 0)) << "binary form expected";
  r = CliIn("save-as shop.qel back.qex");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ(0u, Slurp(Work() / "back.qex").rfind("<?xml", 0));

  // Generation from all three files must agree once time stamps are stripped.
  const std::string original = WithoutTimeStamp(Generate("shop.qex"));
  EXPECT_EQ(original, WithoutTimeStamp(Generate("shop.qel")));
  EXPECT_EQ(original, WithoutTimeStamp(Generate("back.qex")));

  // All but the file name, the format and the date of the save.
  auto info = [&](const std::string& file) {
    std::string kept;
    for (const std::string& line : SplitLines(CliIn("info " + file).Out))
      if (line.rfind("File:", 0) != 0 && line.rfind("Format:", 0) != 0 &&
          line.rfind("Modified:", 0) != 0)
        kept += line + "\n";
    return kept;
  };
  EXPECT_EQ(info("shop.qex"), info("back.qex"));
  EXPECT_EQ(info("shop.qex"), info("shop.qel"));
}

TEST_F(CliExampleTest, SaveAsKeepsAnExistingFileUnlessForced) {
  Spit(Work() / "kept.qex", "kept");
  auto r = CliIn("save-as shop.qex kept.qex");
  EXPECT_EQ(1, r.ExitCode);
  // Without --force an existing target is refused and left as it was.
  EXPECT_TRUE(Contains(r.Err, "error: the file exists: kept.qex (--force replaces it)")) << r.Err;
  EXPECT_EQ("kept", Slurp(Work() / "kept.qex"));
  r = CliIn("save-as shop.qex kept.qex --force");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(Contains(Slurp(Work() / "kept.qex"), "<MODEL>"));
  // Replaced in place, without a backup or a temporary file left beside it.
  EXPECT_EQ((std::set<std::string>{"shop.qex", "shop-mariadb.qex", "shop-sqlite.qex", "kept.qex"}),
            WorkListing());
  EXPECT_TRUE(Contains(CliIn("info kept.qex").Out, "\nEntities: 13\n"));
}

TEST_F(CliExampleTest, ConvertToSqliteWithoutProceduresAndUserTriggers) {
  // The target database is named by its text here and by its number 103 further down; both forms
  // are accepted.
  auto r = CliIn("convert shop.qex --to 'SQLite 3' -o lite.qex --without procedures,user-triggers");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("Model written to lite.qex\n", r.Out);
  EXPECT_TRUE(Contains(r.Err, "conversion: Conversion completed")) << r.Err;

  const std::string info = CliIn("info lite.qex").Out;
  for (const char* line : {"Database: 103 SQLite 3", "Entities: 13", "Relationships: 17",
                           "Triggers: 0", "Procedures: 0", "Views: 1"})
    EXPECT_TRUE(Contains(info, "\n" + std::string(line) + "\n")) << line << "\n" << info;

  const std::string script = Generate("lite.qex");
  EXPECT_TRUE(Contains(script, "-- SQLite 3 script of the model Shop"));
  EXPECT_TRUE(Contains(script, "CREATE TABLE customer ("));
  EXPECT_FALSE(Contains(script, "CREATE TRIGGER"));

  // Without --without, the parts stay.
  ASSERT_EQ(0, CliIn("convert shop.qex --to 103 -o whole.qel").ExitCode);
  const std::string whole = CliIn("info whole.qel").Out;
  EXPECT_TRUE(Contains(whole, "\nTriggers: 1\n")) << whole;
  EXPECT_TRUE(Contains(whole, "\nProcedures: 1\n")) << whole;
}

// The texts kept in the source's dialect are named one by one, with the part that drops
// them; once dropped they are no longer named.
TEST_F(CliExampleTest, ConvertWarnsOfTextsKeptInTheSourcesDialect) {
  auto r = CliIn("convert shop.qex --to 103 -o warned.qex");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  // One warning per object kept in PostgreSQL text, then one hint per --without part that would
  // drop them.
  for (const char* line :
       {"conversion: warning: view \"v_order_summary\" is kept as written for 101 PostgreSQL 15\n",
        "conversion: warning: procedure \"close_order\" is kept as written for 101 PostgreSQL 15\n",
        "conversion: warning: trigger \"trg_order_line_total\" is kept as written for 101 "
        "PostgreSQL 15\n",
        "conversion: --without procedures leaves the procedures out\n",
        "conversion: --without user-triggers leaves the triggers out\n",
        "conversion: --without views leaves the views out\n"})
    EXPECT_TRUE(Contains(r.Err, line)) << line << "\n" << r.Err;
  // Named once each: the report lines carry the warnings, the command adds only the hints.
  std::size_t warnings = 0;
  // Counts occurrences by searching again from one past each hit; the three objects give exactly
  // 3, so no warning is repeated.
  for (std::size_t at = r.Err.find("is kept as written"); at != std::string::npos;
       at = r.Err.find("is kept as written", at + 1))
    ++warnings;
  EXPECT_EQ(3u, warnings) << r.Err;

  // Dropping all three parts removes every warning and every hint.
  r = CliIn("convert shop.qex --to 103 -o quiet.qex --without procedures,user-triggers,views");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_FALSE(Contains(r.Err, "warning")) << r.Err;
  EXPECT_FALSE(Contains(r.Err, "--without")) << r.Err;
}

// Each part --without names is dropped from the copy, and only that part.
TEST_F(CliExampleTest, ConvertWithoutDropsTheNamedPart) {
  // Part names are given in mixed case and with surrounding spaces, so they must be matched
  // loosely.
  const struct {
    const char* Part;
    const char* Dropped;
  } cases[] = {{"indexes", "Indexes: 0"},
               {"views", "Views: 0"},
               {"PROCEDURES", "Procedures: 0"},
               {" user-triggers ", "Triggers: 0"}};
  for (const auto& c : cases) {
    // Removed each round because convert refuses an existing target file, as ConvertFailures
    // shows.
    fs::remove(Work() / "maria.qex");
    auto r =
        CliIn("convert shop.qex --to 102 -o maria.qex --without '" + std::string(c.Part) + "'");
    ASSERT_EQ(0, r.ExitCode) << c.Part << "\n" << r.Err;
    const std::string info = CliIn("info maria.qex").Out;
    EXPECT_TRUE(Contains(info, "\nDatabase: 102 MariaDB 10.11 / MySQL 8\n")) << info;
    EXPECT_TRUE(Contains(info, "\n" + std::string(c.Dropped) + "\n")) << c.Part << "\n" << info;
    EXPECT_TRUE(Contains(info, "\nEntities: 13\n")) << info;
    int emptied = 0;
    // Exactly one of the four counts may be zero, so --without dropped only the named part.
    for (const char* count : {"Indexes: 0", "Views: 0", "Procedures: 0", "Triggers: 0"})
      emptied += Contains(info, "\n" + std::string(count) + "\n") ? 1 : 0;
    EXPECT_EQ(1, emptied) << c.Part << "\n" << info;
  }
}

TEST_F(CliExampleTest, ConvertFailures) {
  const struct {
    std::string Args;
    std::string Message;
  } cases[] = {
      {"shop.qex --to 101 -o same.qex", "error: the model is already bound to 101 PostgreSQL 15"},
      {"shop.qex --to Oracle -o other.qex", "error: unknown database \"Oracle\""},
      {"shop.qex --to 103 -o no/folder/lite.qex", "error: the output folder does not exist: "},
      {"shop.qex --to 103 -o shop-sqlite.qex", "error: the file exists: shop-sqlite.qex"},
  };
  const std::set<std::string> before = WorkListing();
  // Kept to prove the existing-target case did not overwrite shop-sqlite.qex.
  const std::string sqlite = Slurp(Work() / "shop-sqlite.qex");
  for (const auto& c : cases) {
    auto r = CliIn("convert " + c.Args);
    EXPECT_EQ(1, r.ExitCode) << c.Args << "\n" << r.Err;
    EXPECT_TRUE(Contains(r.Err, c.Message)) << c.Args << "\n" << r.Err;
    EXPECT_TRUE(r.Out.empty()) << r.Out;
    // No case may add or remove a file in the work folder.
    EXPECT_EQ(before, WorkListing()) << c.Args;
  }
  EXPECT_EQ(sqlite, Slurp(Work() / "shop-sqlite.qex"));
}
