/*
 * Tests for TAppFolders::Resolve, which turns a set of inputs (home, executable path, source data
 * folder and optional overrides) into the program and user folders, and for FromEnvironment, which
 * builds those inputs from the process. The user-place tests are table-driven and pure path
 * arithmetic. The program-folder tests create real folders in a TConfigTestFolder, because finding
 * an installed share folder depends on what exists on disk. The fixture's TEnvGuard points every
 * variable into the temporary folder and restores it afterwards, so FromEnvironment can be checked
 * without touching the real user's places.
 */
#include "app/config/AppFolders.h"

#include <gtest/gtest.h>

#include "app/config/ConfigTestFolder.h"

namespace fs = std::filesystem;

namespace {

// Fixed home, executable and source data folder, with every Veltrand and XDG override left unset,
// so each test sets only the inputs it checks.
TAppFolders::TInputs BaseInputs() {
  TAppFolders::TInputs in;
  in.Home = "/home/ann";
  in.Executable = "/opt/vt/bin/veltrand";
  in.SourceDataDir = "/src/veltrand/data";
  return in;
}

// Name becomes the test suffix through the naming lambda; an empty optional stands for an unset
// variable; the last three fields are the expected user.ini, documents root and data root.
struct TUserCase {
  const char* Name;
  std::optional<std::string> ConfigHome, XdgConfig, XdgDocuments, XdgData;
  const char* UserIni;
  const char* Documents;
  const char* Data;
};

class AppFoldersUserPlaces : public ::testing::TestWithParam<TUserCase> {};

// Only the four override inputs change between cases; home, executable and source data come from
// BaseInputs.
TEST_P(AppFoldersUserPlaces, FollowTheEnvironment) {
  const TUserCase& c = GetParam();
  TAppFolders::TInputs in = BaseInputs();
  in.VeltrandConfigHome = c.ConfigHome;
  in.XdgConfigHome = c.XdgConfig;
  in.XdgDocumentsDir = c.XdgDocuments;
  in.XdgDataHome = c.XdgData;
  TAppFolders f = TAppFolders::Resolve(in);
  EXPECT_EQ(fs::path(c.UserIni), f.UserSettingsFile());
  EXPECT_EQ(fs::path(c.Documents), f.DocumentsRoot());
  EXPECT_EQ(fs::path(c.Data), f.DataRoot());
}

// With nothing set, places derive from Home, e.g. "/home/ann" gives
// "/home/ann/.config/Veltrand/user.ini". Relative XDG values such as "cfg" are expected to fall
// back to those home defaults. A config home outranks the XDG values: user.ini sits directly in
// it, and documents and data go under its Documents and Data subfolders.
INSTANTIATE_TEST_SUITE_P(Cases, AppFoldersUserPlaces,
                         ::testing::Values(TUserCase{"HomeDefaults",
                                                     {},
                                                     {},
                                                     {},
                                                     {},
                                                     "/home/ann/.config/Veltrand/user.ini",
                                                     "/home/ann/Documents/Veltrand Freeware",
                                                     "/home/ann/.local/share/Veltrand Freeware"},
                                           TUserCase{"XdgVariables",
                                                     {},
                                                     "/x/cfg",
                                                     "/x/docs",
                                                     "/x/data",
                                                     "/x/cfg/Veltrand/user.ini",
                                                     "/x/docs/Veltrand Freeware",
                                                     "/x/data/Veltrand Freeware"},
                                           TUserCase{"RelativeXdgIgnored",
                                                     {},
                                                     "cfg",
                                                     "docs",
                                                     "data",
                                                     "/home/ann/.config/Veltrand/user.ini",
                                                     "/home/ann/Documents/Veltrand Freeware",
                                                     "/home/ann/.local/share/Veltrand Freeware"},
                                           TUserCase{"ConfigHomeTakesEverything", "/t/vc", "/x/cfg",
                                                     "/x/docs", "/x/data", "/t/vc/user.ini",
                                                     "/t/vc/Documents/Veltrand Freeware",
                                                     "/t/vc/Data/Veltrand Freeware"}),
                         [](const auto& p) { return std::string(p.param.Name); });

// Each subfolder is a fixed name joined to the documents or data root; a config home is set so
// both roots are known exactly.
TEST(AppFolders, UserSubfoldersLieInTheirRoots) {
  TAppFolders::TInputs in = BaseInputs();
  in.VeltrandConfigHome = "/t/vc";
  TAppFolders f = TAppFolders::Resolve(in);
  const fs::path docs = "/t/vc/Documents/Veltrand Freeware";
  const fs::path data = "/t/vc/Data/Veltrand Freeware";
  EXPECT_EQ(docs / "Models", f.ModelsFolder());
  EXPECT_EQ(docs / "HTML", f.HtmlFolder());
  EXPECT_EQ(docs / "Rtf", f.RtfFolder());
  EXPECT_EQ(docs / "SQLScripts", f.ScriptsFolder());
  EXPECT_EQ(docs / "Pictures", f.PicturesFolder());
  EXPECT_EQ(data / "Galleries", f.GalleriesFolder());
  EXPECT_EQ(data / "UserTemplates", f.UserTemplatesFolder());
}

// The member's constructor creates the temporary folders and sets the environment; its destructor
// restores the variables and deletes the folders.
class AppFoldersProgramFolder : public ::testing::Test {
 protected:
  TConfigTestFolder m_Folder;
};

// A share/veltrand folder exists beside the executable, yet VeltrandHome is still expected to
// decide the program folder, with machine.ini under etc and the two other ini files directly in
// it.
TEST_F(AppFoldersProgramFolder, VeltrandHomeWinsOverEverything) {
  fs::path prefix = m_Folder.Root() / "prefix";
  fs::create_directories(prefix / "share" / "veltrand");
  TAppFolders::TInputs in = BaseInputs();
  in.Executable = prefix / "bin" / "veltrand";
  in.VeltrandHome = "/custom/home";
  TAppFolders f = TAppFolders::Resolve(in);
  EXPECT_EQ(fs::path("/custom/home"), f.ProgramFolder());
  EXPECT_EQ(fs::path("/custom/home/etc/machine.ini"), f.MachineSettingsFile());
  EXPECT_EQ(fs::path("/custom/home/Config.ini"), f.ConfigIniFile());
  EXPECT_EQ(fs::path("/custom/home/ScriptList.ini"), f.ScriptListFile());
}

// The executable's parent is prefix/bin, so the expected folder is the sibling
// prefix/share/veltrand, which the test creates first.
TEST_F(AppFoldersProgramFolder, InstalledShareFolderBesideTheExecutable) {
  fs::path prefix = m_Folder.Root() / "prefix";
  fs::create_directories(prefix / "share" / "veltrand");
  TAppFolders::TInputs in = BaseInputs();
  in.Executable = prefix / "bin" / "veltrand";
  EXPECT_EQ(prefix / "share" / "veltrand", TAppFolders::Resolve(in).ProgramFolder());
}

// Nothing is created under build, so no share folder is found; an empty executable path is
// expected to give the same fallback.
TEST_F(AppFoldersProgramFolder, SourceDataWhenNotInstalled) {
  TAppFolders::TInputs in = BaseInputs();
  in.Executable = m_Folder.Root() / "build" / "bin" / "veltrand";
  EXPECT_EQ(fs::path("/src/veltrand/data"), TAppFolders::Resolve(in).ProgramFolder());
  in.Executable.clear();
  EXPECT_EQ(fs::path("/src/veltrand/data"), TAppFolders::Resolve(in).ProgramFolder());
}

// The fixture set VELTRAND_HOME to Root/program and VELTRAND_CONFIG_HOME to Root, so every place
// is expected inside the temporary folder.
TEST_F(AppFoldersProgramFolder, EnvironmentIsReadFromTheProcess) {
  TAppFolders f = TAppFolders::FromEnvironment();
  EXPECT_EQ(m_Folder.ProgramFolder(), f.ProgramFolder());
  EXPECT_EQ(m_Folder.Root() / "user.ini", f.UserSettingsFile());
  EXPECT_EQ(m_Folder.Root() / "Documents" / "Veltrand Freeware", f.DocumentsRoot());
  EXPECT_EQ(m_Folder.Root() / "Data" / "Veltrand Freeware", f.DataRoot());

  // An empty variable counts as unset.
  m_Folder.Env().Set("VELTRAND_HOME", "");
  // With both emptied, the XDG_CONFIG_HOME the fixture pointed at Outside/xdg-config is expected
  // to supply user.ini.
  m_Folder.Env().Set("VELTRAND_CONFIG_HOME", "");
  TAppFolders g = TAppFolders::FromEnvironment();
  EXPECT_EQ(m_Folder.Outside() / "xdg-config" / "Veltrand" / "user.ini", g.UserSettingsFile());
  // Without VELTRAND_HOME: the build tree's share/veltrand beside the test program's folder
  // when the build made it, else the source tree's data/.
  const fs::path exe = TAppFolders::EnvironmentInputs().Executable;
  EXPECT_FALSE(exe.empty());
  // lexically_normal folds "bin/.." so the path has the same form as the resolved program folder.
  const fs::path beside = (exe.parent_path() / ".." / "share" / "veltrand").lexically_normal();
  EXPECT_EQ(fs::is_directory(beside) ? beside : fs::path(VELTRAND_SOURCE_DATA_DIR),
            g.ProgramFolder());
}

// The second Set of the same name keeps the first saved state (unset), so leaving the scope unsets
// the variable rather than restoring "one"; a nullopt value unsets it, and leaving restores
// "kept".
TEST(AppFoldersEnvGuard, RestoresVariablesItChanged) {
  const char* kName = "VELTRAND_TEST_GUARD_VARIABLE";
  ::unsetenv(kName);
  {
    TEnvGuard guard;
    guard.Set(kName, "one");
    guard.Set(kName, "two");
    EXPECT_STREQ("two", std::getenv(kName));
  }
  EXPECT_EQ(nullptr, std::getenv(kName));
  ::setenv(kName, "kept", 1);
  {
    TEnvGuard guard;
    guard.Set(kName, std::nullopt);
    EXPECT_EQ(nullptr, std::getenv(kName));
  }
  EXPECT_STREQ("kept", std::getenv(kName));
  ::unsetenv(kName);
}

}  // namespace
