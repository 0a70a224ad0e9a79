#pragma once
// TGlobal: the application-wide context: the configuration, the script language list,
// the recent-files list, the program version, the folders the program uses and the
// printer page size. The application creates one at start-up and hands it on; there
// is no hidden instance, so tests create their own.
//
//   TGlobal global;            // folders from the environment
//   global.Load();             // settings, Config.ini, ScriptList.ini, folders
//   int rule = global.Config().ParentDelete();
//   global.Config().SetBackup(false);
//   global.Save();             // user part, then the machine values the user may change

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/config/AppFolders.h"
#include "app/config/Galerie.h"
#include "app/config/ListScriptLang.h"
#include "app/config/SettingsStore.h"
#include "app/config/config.h"
#include "core/ModelDefaults.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/ListSady.h"

class TModel;

class TGlobal {
 public:
  static constexpr const char* kMsgNoPermissionMachine =
      "You have no permission to modify register. \r\nHKEY_LOCAL_MACHINE";
  static constexpr const char* kMsgNoPermissionUser =
      "You have no permission to modify register. \r\nHKEY_CURRENT_USER";
  static constexpr const char* kMsgUnableToLoadDefinition = "Unable to load definition file %s";

  // Default files in the user folders.
  static constexpr const char* kDefaultGalleryFile = "Veltrand.QGL";
  static constexpr const char* kDefaultScriptFile = "script.sql";
  static constexpr const char* kDefaultHtmlFile = "Default.html";
  static constexpr const char* kDefaultUserDefinitionFile = "Veltrand.QUT";

  // Page size in hundredths of an inch used until a printer answers.
  static constexpr int kDefaultPageWidth = 750;
  static constexpr int kDefaultPageHeight = 1000;

  // Folders from the process environment; the version of this build.
  TGlobal();
  explicit TGlobal(TAppFolders folders);
  TGlobal(TAppFolders folders, std::string versionText);

  TGlobal(const TGlobal&) = delete;
  TGlobal& operator=(const TGlobal&) = delete;

  // Reads the whole configuration: "Config.ini", "ScriptList.ini", the machine part,
  // the user part and the recent-files list, then resolves the file settings and
  // creates their folders. Missing or damaged sources leave defaults; never throws for
  // them.
  void Load();
  // Whether Load creates the folders of the resolved file settings (on by default; a
  // command-line run that must write nowhere else turns it off).
  void SetCreateFolders(bool create) { m_CreateFolders = create; }

  // Writes the user part (with the recent-files list), then the machine values the
  // user may change. A part that cannot be written is reported through the user
  // interaction: the user part with kMsgNoPermissionUser, the machine part with
  // kMsgNoPermissionMachine (one Cancel button each).
  void Save();
  // Rewrites only the recent-files section of the user part. False when the user part
  // cannot be written.
  bool SaveHistory();

  TConfig& Config() { return m_Config; }
  const TConfig& Config() const { return m_Config; }
  const TListScriptLang& ScriptLanguages() const { return m_ScriptLanguages; }
  const TAppFolders& Folders() const { return m_Folders; }
  // The contents of "Config.ini" as read (other keys such as the splash switch).
  const TSettingsStore& ConfigIni() const { return m_ConfigIni; }

  // The defaults a new model takes from the configuration (display defaults, naming
  // rules, colours, rules of new relationships, synchronisation mode, script file, lock
  // and backup switches, memory stream size, entity name pattern, model font).
  TModelDefaults ModelDefaults() const;

  // The recent-files list, newest first.
  const std::vector<std::string>& History() const { return m_History; }
  void SetHistory(std::vector<std::string> files) { m_History = std::move(files); }

  // The program's version text and its short form from its second and third words.
  const std::string& VersionText() const { return m_VersionText; }
  std::string ShortVersion() const { return ShortVersion(m_VersionText); }
  static std::string ShortVersion(std::string_view versionText);
  // "a.b.c" -> a * 1000000 + b * 1000 + c; missing parts count 0; an unreadable text,
  // or one of more than three parts, gives 0.
  static int VersionNumber(std::string_view text);

  // The system temporary folder.
  const std::filesystem::path& TempFolder() const { return m_TempFolder; }

  // Printer page size in hundredths of an inch.
  int PageWidth() const { return m_PageWidth; }
  int PageHeight() const { return m_PageHeight; }
  void SetPageSize(int width, int height);

  // Loads the database definitions and the user definitions named by the configuration.
  // On failure the lists stay as they were, Failed is set and EDefinitionError is raised
  // with DefinitionLoadError and the cause on a second line; the caller shows it.
  void LoadDefinitions();
  tlist_sady& Definitions() { return m_Definitions; }
  const tlist_sady& Definitions() const { return m_Definitions; }
  TCustomList_Sady& UserDefinitions() { return m_UserDefinitions; }
  const TCustomList_Sady& UserDefinitions() const { return m_UserDefinitions; }
  // The application-wide clipboard store and the gallery.
  TSchranka& Clipboard() { return m_Clipboard; }
  TGalerie& Gallery() { return m_Gallery; }
  // The open models; each model adds itself when created with this list.
  std::vector<TModel*>& OpenModels() { return m_OpenModels; }

  // Set when the definition file cannot be loaded.
  bool Failed() const { return m_Failed; }
  void SetFailed(bool failed) { m_Failed = failed; }
  // The message for a definition file that cannot be loaded.
  static std::string DefinitionLoadError(const std::string& file);

  // The folders besides the model's and the output's whose files templates may read and
  // write during generation: the definition file's and the user definition file's
  // folders, then the folders of the FileAccessFolders setting (";"-separated, blank
  // entries skipped).
  std::vector<std::string> FileAccessFolders() const;

 private:
  void ReadHistory(const TSettingsStore& store);
  void WriteHistory(TSettingsStore& store) const;
  void ResolveFileSettings();

  TAppFolders m_Folders;
  std::string m_VersionText;
  TConfig m_Config;
  TSettingsStore m_ConfigIni;
  TListScriptLang m_ScriptLanguages;
  std::vector<std::string> m_History;
  std::filesystem::path m_TempFolder;
  int m_PageWidth = kDefaultPageWidth;
  int m_PageHeight = kDefaultPageHeight;
  bool m_Failed = false;
  bool m_CreateFolders = true;
  tlist_sady m_Definitions;
  TCustomList_Sady m_UserDefinitions;
  std::vector<TModel*> m_OpenModels;
  TSchranka m_Clipboard;
  TGalerie m_Gallery;
};
