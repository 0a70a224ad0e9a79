// veltrand-cli generate with model files nobody here wrote: templates that include
// themselves, file macros that reach outside the trusted folders, stored script names
// outside the model's folder and inconsistent models fail with exit 1, a message and no
// file; a brand-new model generates beside itself.
#include <filesystem>
#include <functional>
#include <string>

#include "app/config/ModelStorage.h"
#include "cli/CliFixture.h"
#include "core/Template.h"
#include "core/model.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

class CliSafetyTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    fs::create_directories(Work() / "models");
    fs::create_directories(Work() / "elsewhere");
    Spit(Work() / "elsewhere" / "secret.txt", "the secret");
    Spit(Work() / "elsewhere" / "victim.sql", "victim");
  }
  // The shop example, changed, saved as models/<name> (".qel": the binary form keeps model
  // templates).
  void SaveShop(const std::string& name, const std::function<void(TModel&)>& change) {
    TShippedDefinitions shipped;
    auto model = shipped.Load(fs::path(VELTRAND_PROGRAM_FOLDER) / "examples" / "shop.qex");
    change(*model);
    model->BackupFiles = false;
    ASSERT_TRUE(SaveModel(*model, (Work() / "models" / name).string(), shipped.Global()));
  }
  static void ModelTemplate(TModel& model, const std::string& name, TStrings lines) {
    TTemplate* t = model.Templates.AddNew();
    t->Name = name;
    t->Level = tlModel;
    t->Value = std::move(lines);
  }
  std::set<std::string> Listing(const std::string& folder) const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(Work() / folder))
      names.insert(e.path().filename().string());
    return names;
  }
};

// A new model's stored script name is the configured default in the settings' documents
// folder; without -o the script is written beside the model instead, and nothing is made
// in the settings' folders.
TEST_F(CliSafetyTest, BrandNewModelGeneratesBesideItself) {
  auto r = CliIn("new --database 103 -o models/new.qex");
  ASSERT_EQ(0, r.ExitCode) << r.Err;
  r = CliIn("generate models/new.qex");
  EXPECT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("Script written to " + (fs::absolute(Work() / "models") / "script.sql").string() + "\n",
            r.Out);
  EXPECT_EQ((std::set<std::string>{"new.qex", "script.sql"}), Listing("models"));
}

TEST_F(CliSafetyTest, StoredScriptNameOutsideTheModelsFolderIsRefusedUnlessONamesIt) {
  fs::create_directory_symlink(Work() / "elsewhere", Work() / "models" / "link");
  fs::create_directories(Work() / "models" / "sub");
  const std::string outside = (Work() / "elsewhere" / "victim.sql").string();
  for (const std::string& stored :
       {std::string("../elsewhere/victim.sql"), outside,
        std::string("sub/../../elsewhere/victim.sql"), std::string("link/victim.sql")}) {
    SaveShop("shop.qex", [&](TModel& m) { m.ScriptFileName = stored; });
    auto r = CliIn("generate models/shop.qex");
    EXPECT_EQ(1, r.ExitCode) << stored << "\n" << r.Err;
    EXPECT_TRUE(Contains(
        r.Err, "error: the model's script file \"" + stored + "\" lies outside the model's folder"))
        << r.Err;
    EXPECT_EQ("victim", Slurp(Work() / "elsewhere" / "victim.sql"));
    r = CliIn("generate models/shop.qex -o " + ShellQuote(outside));
    EXPECT_EQ(0, r.ExitCode) << r.Err;
    EXPECT_TRUE(Contains(Slurp(outside), "CREATE TABLE customer ("));
    Spit(outside, "victim");
  }
  SaveShop("shop.qex", [&](TModel& m) { m.ScriptFileName = "sub/../sub/shop.sql"; });
  auto r = CliIn("generate models/shop.qex");
  EXPECT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(fs::exists(Work() / "models" / "sub" / "shop.sql"));
}

TEST_F(CliSafetyTest, FileMacrosStayInTheTrustedFoldersUnlessAllowed) {
  SaveShop("reads.qel", [&](TModel& m) {
    ModelTemplate(m, "createdatabase", {"-- %INCLUDEFROMFILE('../elsewhere/secret.txt')%"});
    // A stored script name elsewhere does not make its folder the output folder.
    m.ScriptFileName = (Work() / "elsewhere" / "script.sql").string();
  });
  SaveShop("writes.qel", [](TModel& m) {
    ModelTemplate(m, "body", {"DROP TABLE everything;"});
    ModelTemplate(m, "createdatabase", {"%TEMPLATETOFILE(body, '../elsewhere/victim.sql')%"});
  });
  const std::string secret = (Work() / "models" / ".." / "elsewhere" / "secret.txt").string();
  auto r = CliIn("generate models/reads.qel -o -");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(
      Contains(r.Err, "error: File \"" + secret + "\" is outside the folders templates may use"))
      << r.Err;
  EXPECT_TRUE(Contains(r.Err, "  IncludeFromFile: '../elsewhere/secret.txt'")) << r.Err;
  EXPECT_FALSE(Contains(r.Out, "the secret"));

  // (With -o out.sql the work folder, and so elsewhere/, would be the output folder.)
  r = CliIn("generate models/writes.qel -o -");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(r.Out.empty()) << r.Out;
  EXPECT_EQ("victim", Slurp(Work() / "elsewhere" / "victim.sql"));

  r = CliIn("generate models/reads.qel -o - --allow-file-access elsewhere");
  EXPECT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(Contains(r.Out, "-- the secret")) << r.Out;
  r = CliIn("generate models/writes.qel -o - --allow-file-access elsewhere");
  EXPECT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_EQ("DROP TABLE everything;\r\n", Slurp(Work() / "elsewhere" / "victim.sql"));

  r = CliIn("generate models/reads.qel -o - --allow-file-access no/such/folder");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(Contains(r.Err, "error: --allow-file-access names no folder: \"no/such/folder\""))
      << r.Err;
}

// Each stops with exit 1 and a message, never a crash, and writes nothing.
TEST_F(CliSafetyTest, RunawayAndInconsistentModelsFailWithAMessage) {
  const struct {
    const char* File;
    std::function<void(TModel&)> Change;
    std::vector<std::string> Messages;
  } cases[] = {
      {"self.qel",
       [](TModel& m) { ModelTemplate(m, "createdatabase", {"@TEMPLATE(createdatabase)"}); },
       {"error: Template \"createdatabase\" calls itself (nested deeper than 150 levels)",
        "  Template: Model templates.createdatabase\n"
        "veltrand-cli: error: the script was not generated"}},
      {"variable.qel",
       [](TModel& m) {
         m.UserVariables.SetString("qTable", "@VARIABLE(qTable)");
         ModelTemplate(m, "createdatabase", {"CREATE TABLE @VARIABLE(qTable) ("});
       },
       {"error: Variable \"qTable\" calls itself"}},
      {"parentless.qel",
       [](TModel& m) { m.Relations[0]->ParentEntityId = 9999; },
       {"error: The model is inconsistent; no script was generated:\n  ",
        "\" has no parent entity (ID 9999)"}},
      {"badtype.qel",
       [](TModel& m) {
         m.Attributes[0]->DataTypeId = 9999;
         m.Attributes[0]->DictTypeId = 0;
       },
       {"has the data type ID 9999, which the database does not have"}},
  };
  for (const auto& c : cases) {
    SaveShop(c.File, c.Change);
    auto r = CliIn(std::string("generate models/") + c.File + " -o out.sql");
    EXPECT_EQ(1, r.ExitCode) << c.File << "\n" << r.Err;
    for (const std::string& m : c.Messages)
      EXPECT_TRUE(Contains(r.Err, m)) << c.File << "\n" << r.Err;
    EXPECT_FALSE(fs::exists(Work() / "out.sql")) << c.File;
    fs::remove(Work() / "out.sql");
  }
}

}  // namespace
