#pragma once
// TAppFolders: where the program's files and the user's files live.
//
// Program folder (the shipped definitions, "Config.ini", "ScriptList.ini", styles):
// VELTRAND_HOME if set, else "../share/veltrand" beside the executable when that folder
// exists, else the source tree's data/ folder, so a build-tree run needs no install.
// The machine settings are "etc/machine.ini" in the program folder.
//
// User settings: "$XDG_CONFIG_HOME/Veltrand/user.ini" (XDG_CONFIG_HOME defaults to
// "~/.config"). User files: "Veltrand Freeware" in the documents folder
// ($XDG_DOCUMENTS_DIR, default "~/Documents") and in the data folder ($XDG_DATA_HOME,
// default "~/.local/share").
//
// VELTRAND_CONFIG_HOME, when set, takes the place of all user places: user.ini lies
// directly in it, the two user roots are its "Documents/Veltrand Freeware" and
// "Data/Veltrand Freeware". Tests set it to a temporary folder so that nothing is
// written elsewhere.
//
//   TAppFolders folders = TAppFolders::FromEnvironment();
//   std::filesystem::path ini = folders.UserSettingsFile();

#include <filesystem>
#include <optional>
#include <string>

class TAppFolders {
 public:
  // What the resolution depends on; an unset or empty variable is nullopt.
  struct TInputs {
    std::optional<std::string> VeltrandHome;        // VELTRAND_HOME
    std::optional<std::string> VeltrandConfigHome;  // VELTRAND_CONFIG_HOME
    std::optional<std::string> XdgConfigHome;       // XDG_CONFIG_HOME
    std::optional<std::string> XdgDocumentsDir;     // XDG_DOCUMENTS_DIR
    std::optional<std::string> XdgDataHome;         // XDG_DATA_HOME
    std::filesystem::path Home;                     // the user's home folder
    std::filesystem::path Executable;               // the running program
    std::filesystem::path SourceDataDir;            // data/ of the source tree
  };

  // The inputs of this process: its environment, /proc/self/exe and the source tree.
  static TInputs EnvironmentInputs();
  static TAppFolders FromEnvironment();
  static TAppFolders Resolve(const TInputs& inputs);

  const std::filesystem::path& ProgramFolder() const { return m_ProgramFolder; }
  std::filesystem::path MachineSettingsFile() const {
    return m_ProgramFolder / "etc" / "machine.ini";
  }
  std::filesystem::path ConfigIniFile() const { return m_ProgramFolder / "Config.ini"; }
  std::filesystem::path ScriptListFile() const { return m_ProgramFolder / "ScriptList.ini"; }

  const std::filesystem::path& UserConfigFolder() const { return m_UserConfigFolder; }
  std::filesystem::path UserSettingsFile() const { return m_UserConfigFolder / "user.ini"; }

  // "Veltrand Freeware" in the documents folder and its subfolders.
  const std::filesystem::path& DocumentsRoot() const { return m_DocumentsRoot; }
  std::filesystem::path ModelsFolder() const { return m_DocumentsRoot / "Models"; }
  std::filesystem::path HtmlFolder() const { return m_DocumentsRoot / "HTML"; }
  std::filesystem::path RtfFolder() const { return m_DocumentsRoot / "Rtf"; }
  std::filesystem::path ScriptsFolder() const { return m_DocumentsRoot / "SQLScripts"; }
  std::filesystem::path PicturesFolder() const { return m_DocumentsRoot / "Pictures"; }

  // "Veltrand Freeware" in the user's data folder and its subfolders.
  const std::filesystem::path& DataRoot() const { return m_DataRoot; }
  std::filesystem::path GalleriesFolder() const { return m_DataRoot / "Galleries"; }
  std::filesystem::path UserTemplatesFolder() const { return m_DataRoot / "UserTemplates"; }

 private:
  std::filesystem::path m_ProgramFolder;
  std::filesystem::path m_UserConfigFolder;
  std::filesystem::path m_DocumentsRoot;
  std::filesystem::path m_DataRoot;
};
