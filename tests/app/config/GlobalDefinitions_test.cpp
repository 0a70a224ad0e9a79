/*
 * Checks how TGlobal loads database definitions from the program folder and how models join its
 * list of open models. With the shipped definition file, each loaded definition gets a matching
 * user definition and nothing is shown. Without that file, LoadDefinitions sets the failure flag,
 * leaves the definitions empty and throws EDefinitionError for the caller, again without showing
 * anything. A TModel built with the open-models list is in that list only while it exists.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/config/ConfigTestFolder.h"
#include "app/config/glob.h"
#include "core/model.h"
#include "dbdef/DefinitionError.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

class GlobalDefinitions : public ::testing::Test {
 protected:
  // Copies the shipped definitions under the file name that LoadDefinitions looks for in the
  // program folder. Only the first test calls this.
  void InstallShippedDefinitions() {
    fs::create_directories(m_Folder.ProgramFolder());
    fs::copy_file(fs::path(VELTRAND_SHIPPED_QDF), m_Folder.ProgramFolder() / "Veltrand.QDF");
  }

  TConfigTestFolder m_Folder;
  TScriptedUserInteraction m_Ui;
};

}  // namespace

TEST_F(GlobalDefinitions, LoadsTheProgramFoldersDefinitionsAndEmptyUserDefinitions) {
  InstallShippedDefinitions();
  TGlobal global;
  global.Load();
  ASSERT_NO_THROW(global.LoadDefinitions());
  EXPECT_FALSE(global.Failed());
  // The shipped file must give at least one definition, or the equal-count check below would pass
  // on two empty lists.
  EXPECT_GT(global.Definitions().Count(), 0);
  // Every database gets a user definition, even without a user definition file.
  EXPECT_EQ(global.Definitions().Count(), global.UserDefinitions().Count());
  EXPECT_TRUE(m_Ui.Messages.empty());
}

// The failure is raised for the caller to show; nothing is shown here.
TEST_F(GlobalDefinitions, MissingDefinitionFileSetsTheFailureFlagAndRaises) {
  fs::create_directories(m_Folder.ProgramFolder());
  TGlobal global;
  global.Load();
  std::string message;
  try {
    global.LoadDefinitions();
  } catch (const EDefinitionError& e) {
    message = e.what();
  }
  EXPECT_TRUE(global.Failed());
  EXPECT_EQ(0, global.Definitions().Count());
  // The message starts with the full path of the file that was looked for, followed by CR LF. The
  // cause follows after that, so only the prefix is compared and the total length is checked to be
  // longer.
  std::string expected = "Unable to load definition file " +
                         (m_Folder.ProgramFolder() / "Veltrand.QDF").string() + "\r\n";
  EXPECT_EQ(expected, message.substr(0, expected.size()));
  EXPECT_LT(expected.size(), message.size()) << "the cause follows";
  EXPECT_TRUE(m_Ui.Messages.empty());
}

TEST_F(GlobalDefinitions, ModelsRegisterInTheOpenModelsList) {
  TGlobal global;
  {
    // The constructor adds the model to the list it is given. Leaving the inner block destroys the
    // model, which must also remove it from the list.
    TModel model(&global.OpenModels());
    EXPECT_EQ(1u, global.OpenModels().size());
  }
  EXPECT_TRUE(global.OpenModels().empty());
}
