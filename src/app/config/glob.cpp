/*
 * Loads and saves the application-wide settings held by TGlobal and derives other values from
 * them. Load resets the configuration, script languages and recent-files list, then reads the
 * config ini store, the script list, the machine part, the user part and the history in that
 * order, and finally fills blank file and folder settings with defaults. Save and SaveHistory
 * reload each settings store from disk before writing into it, so keys they do not touch survive.
 * The remaining methods build results from the loaded configuration: the short version, definition
 * loading, template access folders and new-model defaults.
 */
#include "app/config/glob.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <system_error>

#include "core/ModelRepairs.h"
#include "dbdef/DefinitionError.h"
#include "dbdef/DefinitionFiles.h"
#include "dbdef/ModelDef.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace fs = std::filesystem;

namespace {

bool IsBlankText(const std::string& s) {
  // Only spaces and tabs count as blank, and an empty string is blank too because all_of over no
  // characters is true, so an empty setting also takes its default.
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Gives one piece more than there are dots and keeps empty pieces: "1..3." yields "1", "", "3",
// "", and an empty text yields one empty piece. The pieces are views into the text and must not
// outlive it.
std::vector<std::string_view> SplitDots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);
    parts.push_back(
        text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Strips only spaces and tabs from both ends; an all-blank view becomes empty.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

void CreateFolder(const fs::path& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  // The error_code overload keeps failures from throwing, and a folder that already exists is not
  // an error.
  fs::create_directories(folder, ec);  // a folder that cannot be made is found out when used
}

// A blank file setting becomes the default file in its default folder; the folder of
// the file is created when missing.
void ResolveFile(std::string& setting, const fs::path& defaultFolder, const char* defaultName,
                 bool create) {
  // A blank setting is replaced, not trimmed; for example a blank setting with folder /data/gal
  // becomes /data/gal joined with the default name.
  if (IsBlankText(setting)) setting = (defaultFolder / defaultName).string();
  // The parent folder is made whether the path came from the user or from the default; a bare file
  // name has an empty parent, which CreateFolder skips.
  if (create) CreateFolder(fs::path(setting).parent_path());
}

void ResolveFolder(std::string& setting, const fs::path& defaultFolder, bool create) {
  if (IsBlankText(setting)) setting = defaultFolder.string();
  // Here the setting is itself a folder, so the folder is created rather than its parent.
  if (create) CreateFolder(fs::path(setting));
}

}  // namespace

TGlobal::TGlobal() : TGlobal(TAppFolders::FromEnvironment()) {}

TGlobal::TGlobal(TAppFolders folders) : TGlobal(std::move(folders), VELTRAND_VERSION_TEXT) {}

TGlobal::TGlobal(TAppFolders folders, std::string versionText)
    : m_Folders(std::move(folders)), m_VersionText(std::move(versionText)) {}

void TGlobal::Load() {
  // Start from the defaults, so a second Load forgets values no longer stored.
  m_Config = TConfig();
  m_ScriptLanguages.Reset();
  m_History.clear();

  // The store is kept as a member so other keys in it stay readable through ConfigIni after Load.
  m_ConfigIni.LoadFromFile(m_Folders.ConfigIniFile());
  m_Config.ReadConfigIni(m_ConfigIni);

  m_ScriptLanguages.AddFromFile(m_Folders.ScriptListFile());

  TSettingsStore machine;
  machine.LoadFromFile(m_Folders.MachineSettingsFile());
  // Must come before ReadUser, because the user part falls back on machine values read here.
  m_Config.ReadMachine(machine);

  std::error_code ec;
  m_TempFolder = fs::temp_directory_path(ec);
  // Used only when the system cannot report a temporary folder.
  if (ec) m_TempFolder = "/tmp";

  // The user part takes the machine fonts and language as its defaults.
  TSettingsStore user;
  user.LoadFromFile(m_Folders.UserSettingsFile());
  m_Config.ReadUser(user);
  // The history comes from the same user store, read once for both.
  ReadHistory(user);

  // Runs last so it sees the settings of both parts; with m_CreateFolders off it only fills
  // blanks.
  ResolveFileSettings();
}

void TGlobal::Save() {
  // Each part is read afresh so that values kept there by others survive.
  const fs::path userFile = m_Folders.UserSettingsFile();
  TSettingsStore user;
  user.LoadFromFile(userFile);
  m_Config.WriteUser(user);
  WriteHistory(user);
  // A failed user write is reported but does not stop the machine part from being written.
  if (!user.SaveToFile(userFile))
    UserInteraction().ShowMessage(TMessageKind::Error, kMsgNoPermissionUser, mbCancel);

  const fs::path machineFile = m_Folders.MachineSettingsFile();
  TSettingsStore machine;
  machine.LoadFromFile(machineFile);
  m_Config.WriteMachine(machine);
  if (!machine.SaveToFile(machineFile))
    UserInteraction().ShowMessage(TMessageKind::Error, kMsgNoPermissionMachine, mbCancel);
}

// Unlike Save it shows no message; the caller gets false and decides what to do.
bool TGlobal::SaveHistory() {
  const fs::path userFile = m_Folders.UserSettingsFile();
  TSettingsStore user;
  user.LoadFromFile(userFile);
  WriteHistory(user);
  return user.SaveToFile(userFile);
}

// Appends to m_History, so callers clear it first as Load does.
void TGlobal::ReadHistory(const TSettingsStore& store) {
  const std::string section = TConfig::Section("History");
  struct TEntry {
    long long Order;
    std::string File;
  };
  std::vector<TEntry> entries;
  for (const std::string& name : store.ValueNames(section)) {
    std::string file = store.ReadString(section, name, "");
    // Blank entries are dropped, so gaps in the numbering disappear on the next write.
    if (IsBlankText(file)) continue;
    // Entries are kept under "1", "2", ...; names that are not numbers go last.
    std::optional<long long> n = TSettingsStore::ParseInteger(name);
    // For names "2", "1" and "x" the orders are 2, 1 and LLONG_MAX, so the list becomes the files
    // of "1", "2", then "x"; the stable sort keeps store order among equal orders such as several
    // non-numeric names.
    entries.push_back({n.value_or(LLONG_MAX), std::move(file)});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const TEntry& a, const TEntry& b) { return a.Order < b.Order; });
  for (auto& e : entries) m_History.push_back(std::move(e.File));
}

void TGlobal::WriteHistory(TSettingsStore& store) const {
  const std::string section = TConfig::Section("History");
  // Erasing first removes stale entries: with five stored and three in the list, "4" and "5" would
  // otherwise remain.
  store.EraseSection(section);
  for (std::size_t i = 0; i < m_History.size(); ++i)
    store.WriteString(section, std::to_string(i + 1), m_History[i]);
}

// Each setting is copied out, resolved and written back through its setter; the first four are
// files, whose parent folders are created, and the last three are folders, created themselves.
void TGlobal::ResolveFileSettings() {
  TConfig& c = m_Config;
  std::string v;

  v = c.FileGaller();
  ResolveFile(v, m_Folders.GalleriesFolder(), kDefaultGalleryFile, m_CreateFolders);
  c.SetFileGaller(v);

  v = c.FileScript();
  ResolveFile(v, m_Folders.ScriptsFolder(), kDefaultScriptFile, m_CreateFolders);
  c.SetFileScript(v);

  v = c.FileHtml();
  ResolveFile(v, m_Folders.HtmlFolder(), kDefaultHtmlFile, m_CreateFolders);
  c.SetFileHtml(v);

  v = c.FileDefsAlter();
  ResolveFile(v, m_Folders.UserTemplatesFolder(), kDefaultUserDefinitionFile, m_CreateFolders);
  c.SetFileDefsAlter(v);

  v = c.Rtf();
  ResolveFolder(v, m_Folders.RtfFolder(), m_CreateFolders);
  c.SetRtf(v);

  v = c.Bitmaps();
  ResolveFolder(v, m_Folders.PicturesFolder(), m_CreateFolders);
  c.SetBitmaps(v);

  v = c.Files();
  ResolveFolder(v, m_Folders.ModelsFolder(), m_CreateFolders);
  c.SetFiles(v);
}

std::string TGlobal::ShortVersion(std::string_view versionText) {
  std::vector<std::string_view> words = SplitDots(versionText);
  auto word = [&](std::size_t i) {
    std::string_view w = i < words.size() ? TrimBlanks(words[i]) : std::string_view();
    return std::string(w.empty() ? "0" : w);
  };
  return Format("%s.%s", word(1), word(2));
}

int TGlobal::VersionNumber(std::string_view text) {
  return FileVersionNumber(text);
}

void TGlobal::SetPageSize(int width, int height) {
  // Both sizes must be positive; otherwise both fall back, so (800, 0) gives 750 by 1000.
  bool answered = width > 0 && height > 0;
  m_PageWidth = answered ? width : kDefaultPageWidth;
  m_PageHeight = answered ? height : kDefaultPageHeight;
}

std::string TGlobal::DefinitionLoadError(const std::string& file) {
  return Format(kMsgUnableToLoadDefinition, file);
}

void TGlobal::LoadDefinitions() {
  TDefinitionLoadOptions options;
  options.DefinitionFile = m_Config.FileDef();
  options.ProgramFolder = m_Folders.ProgramFolder().string();
  options.ReadAdditionalFiles = m_Config.AlterDefFiles();
  options.UserDefinitionFile = m_Config.FileDefsAlter();
  options.UserDefinitionFolder = m_Folders.DataRoot().string();
  try {
    LoadAllDefinitions(options, m_Definitions, m_UserDefinitions);
    // Each definition's binding keeps a pointer to m_UserDefinitions, so that member must outlive
    // the definitions using it.
    for (TModelDef* def : m_Definitions) def->Binding.SetUserDefinitions(&m_UserDefinitions);
  } catch (const std::exception& e) {
    // Only std::exception types are caught; the message names the resolved path of the definition
    // file, and the cause follows after CRLF.
    m_Failed = true;
    std::string file = ResolveDefinitionFile(options.DefinitionFile, options.ProgramFolder);
    throw EDefinitionError(DefinitionLoadError(file) + "\r\n" + e.what());
  }
}

std::vector<std::string> TGlobal::FileAccessFolders() const {
  std::vector<std::string> folders;
  const std::string definitions =
      ResolveDefinitionFile(m_Config.FileDef(), m_Folders.ProgramFolder().string());
  // The folder of the resolved file is used, not the raw setting.
  folders.push_back(fs::path(definitions).parent_path().string());
  const std::string users =
      ResolveUserDefinitionFile(m_Config.FileDefsAlter(), m_Folders.DataRoot().string());
  folders.push_back(fs::path(users).parent_path().string());
  std::string entry;
  const std::string& setting = m_Config.FileAccessFolders();
  // The loop runs to i == size so a last entry without a trailing ";" is still taken: "a; ;b"
  // gives "a" and "b", the blank middle entry skipped.
  for (std::size_t i = 0; i <= setting.size(); ++i) {
    if (i == setting.size() || setting[i] == ';') {
      if (!IsBlankText(entry)) folders.push_back(Trim(entry));
      entry.clear();
    } else {
      entry += setting[i];
    }
  }
  return folders;
}

namespace {

std::uint8_t ToByte(int value, int low, int high) {
  // Clamping before the cast maps out-of-range values to the nearest bound: 7 within 0..4 gives 4,
  // and -1 gives 0.
  return static_cast<std::uint8_t>(std::clamp(value, low, high));
}

}  // namespace

TModelDefaults TGlobal::ModelDefaults() const {
  const TConfig& c = m_Config;
  TModelDefaults d;
  d.Display = c.DisplayDefaults();
  // The display level is capped at 3.
  d.Display.DisplayLevel = std::min<std::uint8_t>(d.Display.DisplayLevel, 3);
  d.RuleTableName = c.RuleTableName();
  d.RuleColName = c.RuleColName();
  d.RuleDictName = c.RuleDictName();
  d.RulePKConstraintName = c.RulePkConstraintName();
  d.EntityNamePattern = c.EntityNameRule();
  d.IndependentEntityColor = c.ColorIndependentEntity();
  d.DependentEntityColor = c.ColorDependentEntity();
  d.IdentifyingRelationColor = c.ColorIdentifyingRelation();
  d.NonIdentifyingRelationColor = c.ColorNonIdentifyingRelation();
  // Relationship rules are limited to 0..4 and the synchronisation mode to 0..2.
  d.ParentUpdateRule = ToByte(c.ParentUpdate(), 0, 4);
  d.ParentDeleteRule = ToByte(c.ParentDelete(), 0, 4);
  d.ChildInsertRule = ToByte(c.ChildInsert(), 0, 4);
  d.ChildUpdateRule = ToByte(c.ChildUpdate(), 0, 4);
  d.Synchronization = ToByte(c.SynchronAtr(), 0, 2);
  d.ScriptFileName = c.FileScript();
  d.LockFiles = c.LockFiles();
  d.Backup = c.Backup();
  d.MemoryStreamSize = c.MemoryStreamSize();
  return d;
}
