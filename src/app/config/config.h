#pragma once
// TConfig: every configuration value of the program with its type and default, and
// their reading from and writing to the settings stores.
//
// Two stores hold the values, both under the key path kConfigKey with one section per
// group: the machine part (read at start-up; only some values are written back) and
// the user part (read at start-up, written back except the read-only values). The
// user part's fonts and default language take the machine part's values as their
// defaults. "Config.ini" in the program folder adds a few fixed values.
//
//   TConfig config;
//   config.ReadMachine(machineStore);
//   config.ReadUser(userStore);
//   int rule = config.ParentDelete();   // 2 (restrict) unless configured

#include <cstdint>
#include <string>
#include <string_view>

#include "core/DisplaySettings.h"
#include "core/Font.h"

class TSettingsStore;

class TConfig {
 public:
  // Key path of both settings parts; its sections are the value groups.
  static constexpr const char* kConfigKey = "software\\Morvane\\Veltrand Freeware\\config";
  // The full key path of a section, e.g. Section("directory").
  static std::string Section(std::string_view name);

  static constexpr const char* kDefaultXmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

  // Integrity rule codes.
  static constexpr int kRuleNone = 0;
  static constexpr int kRuleSetNull = 1;
  static constexpr int kRuleRestrict = 2;
  static constexpr int kRuleCascade = 3;
  static constexpr int kRuleSetDefault = 4;

  // Reads the machine part; missing or damaged values keep their defaults.
  void ReadMachine(const TSettingsStore& store);
  // Reads the user part; call after ReadMachine, whose fonts and default language are
  // the defaults here.
  void ReadUser(const TSettingsStore& store);
  // Writes the machine values the Options dialog may change.
  void WriteMachine(TSettingsStore& store) const;
  // Writes the user part except its read-only values.
  void WriteUser(TSettingsStore& store) const;
  // Reads the values of "Config.ini".
  void ReadConfigIni(const TSettingsStore& store);

  bool operator==(const TConfig&) const = default;

  // --- machine part ---
  // Database definition file.
  const std::string& FileDef() const { return m_FileDef; }
  void SetFileDef(const std::string& v) { m_FileDef = v; }
  // Installation folder.
  const std::string& Path() const { return m_Path; }
  // Folder of HTML styles.
  const std::string& PathStyles() const { return m_PathStyles; }
  void SetPathStyles(const std::string& v) { m_PathStyles = v; }
  // Naming rules of new entities, attributes, user-defined types and primary keys.
  const std::string& RuleTableName() const { return m_RuleTableName; }
  void SetRuleTableName(const std::string& v) { m_RuleTableName = v; }
  const std::string& RuleColName() const { return m_RuleColName; }
  void SetRuleColName(const std::string& v) { m_RuleColName = v; }
  const std::string& RuleDictName() const { return m_RuleDictName; }
  void SetRuleDictName(const std::string& v) { m_RuleDictName = v; }
  const std::string& RulePkConstraintName() const { return m_RulePkConstraintName; }
  void SetRulePkConstraintName(const std::string& v) { m_RulePkConstraintName = v; }
  // Default integrity rules of new relationships (kRule... codes).
  int ParentUpdate() const { return m_ParentUpdate; }
  void SetParentUpdate(int v) { m_ParentUpdate = v; }
  int ParentDelete() const { return m_ParentDelete; }
  void SetParentDelete(int v) { m_ParentDelete = v; }
  int ChildInsert() const { return m_ChildInsert; }
  void SetChildInsert(int v) { m_ChildInsert = v; }
  int ChildUpdate() const { return m_ChildUpdate; }
  void SetChildUpdate(int v) { m_ChildUpdate = v; }
  // Machine defaults of the editor, diagram text and model fonts.
  const TFont& MachineEditorFont() const { return m_MachineEditorFont; }
  const TFont& MachineGlobalFont() const { return m_MachineGlobalFont; }
  const TFont& MachineModelFont() const { return m_MachineModelFont; }
  const std::string& MachineDefaultLanguage() const { return m_MachineDefaultLanguage; }
  // Saving method of the version manager.
  int VCSSaveType() const { return m_VCSSaveType; }
  void SetVCSSaveType(int v) { m_VCSSaveType = v; }
  // Ask before saving in the version manager; always true while VCSSaveType is 0.
  bool VCSAskSaveType() const { return m_VCSSaveType == 0 || m_VCSAskSaveType; }
  void SetVCSAskSaveType(bool v) { m_VCSAskSaveType = v; }

  // --- user part: directory ---
  // Models folder.
  const std::string& Files() const { return m_Files; }
  void SetFiles(const std::string& v) { m_Files = v; }
  // Pictures folder.
  const std::string& Bitmaps() const { return m_Bitmaps; }
  void SetBitmaps(const std::string& v) { m_Bitmaps = v; }
  // RTF folder.
  const std::string& Rtf() const { return m_Rtf; }
  void SetRtf(const std::string& v) { m_Rtf = v; }
  // Script file of the generation dialog.
  const std::string& FileScript() const { return m_FileScript; }
  void SetFileScript(const std::string& v) { m_FileScript = v; }
  const std::string& FileReport() const { return m_FileReport; }
  void SetFileReport(const std::string& v) { m_FileReport = v; }
  const std::string& FileHtml() const { return m_FileHtml; }
  void SetFileHtml(const std::string& v) { m_FileHtml = v; }
  // Gallery file.
  const std::string& FileGaller() const { return m_FileGaller; }
  void SetFileGaller(const std::string& v) { m_FileGaller = v; }
  // User definition file.
  const std::string& FileDefsAlter() const { return m_FileDefsAlter; }
  void SetFileDefsAlter(const std::string& v) { m_FileDefsAlter = v; }
  // Load additional database templates (".qad" files).
  bool AlterDefFiles() const { return m_AlterDefFiles; }
  void SetAlterDefFiles(bool v) { m_AlterDefFiles = v; }
  bool SaveAlterTemplates() const { return m_SaveAlterTemplates; }
  void SetSaveAlterTemplates(bool v) { m_SaveAlterTemplates = v; }
  // First line of written XML files.
  const std::string& XmlHeader() const { return m_XmlHeader; }
  void SetXmlHeader(const std::string& v) { m_XmlHeader = v; }
  bool LockFiles() const { return m_LockFiles; }
  void SetLockFiles(bool v) { m_LockFiles = v; }
  bool Backup() const { return m_Backup; }
  void SetBackup(bool v) { m_Backup = v; }
  // Further folders whose files templates may read and write during generation, besides
  // the model's, the output's and the definitions' folders; separated by ";".
  const std::string& FileAccessFolders() const { return m_FileAccessFolders; }
  void SetFileAccessFolders(const std::string& v) { m_FileAccessFolders = v; }
  // External editor command.
  const std::string& ExtEdit() const { return m_ExtEdit; }
  void SetExtEdit(const std::string& v) { m_ExtEdit = v; }

  // --- user part: Databases ---
  int DefaultDatabaseId() const { return m_DefaultDatabaseId; }
  void SetDefaultDatabaseId(int v) { m_DefaultDatabaseId = v; }

  // --- user part: desktop ---
  bool Tracking() const { return m_Tracking; }
  void SetTracking(bool v) { m_Tracking = v; }
  // Switch back to the pointer after placing an object.
  bool AutoReturnStyle() const { return m_AutoReturnStyle; }
  void SetAutoReturnStyle(bool v) { m_AutoReturnStyle = v; }
  bool PageVisible() const { return m_PageVisible; }
  void SetPageVisible(bool v) { m_PageVisible = v; }
  // Editor type: 0 internal, 1 external (ExtEdit), 2 associated.
  int Edit() const { return m_Edit; }
  void SetEdit(int v) { m_Edit = v; }
  bool SaveDesktop() const { return m_SaveDesktop; }
  void SetSaveDesktop(bool v) { m_SaveDesktop = v; }
  int SynchronAtr() const { return m_SynchronAtr; }
  void SetSynchronAtr(int v) { m_SynchronAtr = v; }
  // Colours, red in the low byte (the background of new submodels: DisplayDefaults).
  std::uint32_t ColorIndependentEntity() const { return m_ColorIndependentEntity; }
  void SetColorIndependentEntity(std::uint32_t v) { m_ColorIndependentEntity = v; }
  std::uint32_t ColorDependentEntity() const { return m_ColorDependentEntity; }
  void SetColorDependentEntity(std::uint32_t v) { m_ColorDependentEntity = v; }
  std::uint32_t ColorPrimaryKey() const { return m_ColorPrimaryKey; }
  void SetColorPrimaryKey(std::uint32_t v) { m_ColorPrimaryKey = v; }
  std::uint32_t ColorForeignKey() const { return m_ColorForeignKey; }
  void SetColorForeignKey(std::uint32_t v) { m_ColorForeignKey = v; }
  std::uint32_t ColorPrimaryForeignKey() const { return m_ColorPrimaryForeignKey; }
  void SetColorPrimaryForeignKey(std::uint32_t v) { m_ColorPrimaryForeignKey = v; }
  std::uint32_t ColorMandatoryAttr() const { return m_ColorMandatoryAttr; }
  void SetColorMandatoryAttr(std::uint32_t v) { m_ColorMandatoryAttr = v; }
  std::uint32_t ColorOptionalAttr() const { return m_ColorOptionalAttr; }
  void SetColorOptionalAttr(std::uint32_t v) { m_ColorOptionalAttr = v; }
  std::uint32_t ColorIdentifyingRelation() const { return m_ColorIdentifyingRelation; }
  void SetColorIdentifyingRelation(std::uint32_t v) { m_ColorIdentifyingRelation = v; }
  std::uint32_t ColorNonIdentifyingRelation() const { return m_ColorNonIdentifyingRelation; }
  void SetColorNonIdentifyingRelation(std::uint32_t v) { m_ColorNonIdentifyingRelation = v; }
  // User fonts (the model font: DisplayDefaults). Not written back: the italic style of
  // all three, underline and strikeout of the global font.
  const TFont& EditorFont() const { return m_EditorFont; }
  void SetEditorFont(const TFont& v) { m_EditorFont = v; }
  const TFont& GlobalFont() const { return m_GlobalFont; }
  void SetGlobalFont(const TFont& v) { m_GlobalFont = v; }
  // Custom colours of the colour dialog.
  const std::string& CustomColors() const { return m_CustomColors; }
  void SetCustomColors(const std::string& v) { m_CustomColors = v; }
  bool OneInstance() const { return m_OneInstance; }
  // Entries of the recent-files menu.
  int MaxRecentMenu() const { return m_MaxRecentMenu; }
  void SetMaxRecentMenu(int v) { m_MaxRecentMenu = v; }
  // At least 1.
  int AliasesMax() const { return m_AliasesMax; }
  bool XP() const { return m_XP; }
  void SetXP(bool v) { m_XP = v; }
  bool TipOfTheDay() const { return m_TipOfTheDay; }
  void SetTipOfTheDay(bool v) { m_TipOfTheDay = v; }
  // New data-flow processes are of the lowest level.
  bool DFDDefaultMinispec() const { return m_DFDDefaultMinispec; }
  void SetDFDDefaultMinispec(bool v) { m_DFDDefaultMinispec = v; }
  bool ShowHint() const { return m_ShowHint; }
  bool ConfirmAutoLayout() const { return m_ConfirmAutoLayout; }
  void SetConfirmAutoLayout(bool v) { m_ConfirmAutoLayout = v; }
  // Scroll speed.
  int DScroll() const { return m_DScroll; }
  void SetDScroll(int v) { m_DScroll = v; }
  bool GalleryVisible() const { return m_GalleryVisible; }
  void SetGalleryVisible(bool v) { m_GalleryVisible = v; }
  // Expert diagnostics mode.
  bool ExpertsOnly() const { return m_ExpertsOnly; }

  // --- user part: printer ---
  bool PrintColor() const { return m_PrintColor; }
  void SetPrintColor(bool v) { m_PrintColor = v; }
  // Save printer settings.
  bool PrinterSave() const { return m_PrinterSave; }
  void SetPrinterSave(bool v) { m_PrinterSave = v; }

  // --- user part: display defaults of new models ---
  // From section DefaultValues, except the background colour (desktop, defaultcolor) and
  // the font (the model font, desktop, ModelFont...). Zoom and detail level are read
  // within 0 to 255.
  const TDisplaySettings& DisplayDefaults() const { return m_DisplayDefaults; }
  void SetDisplayDefaults(const TDisplaySettings& v) { m_DisplayDefaults = v; }

  // --- user part: scripting ---
  // Default language version of scripts and templates.
  const std::string& DefaultLanguage() const { return m_DefaultLanguage; }
  void SetDefaultLanguage(const std::string& v) { m_DefaultLanguage = v; }
  // Run the "OnAppStart" event.
  bool StartEventEnabled() const { return m_StartEventEnabled; }
  void SetStartEventEnabled(bool v) { m_StartEventEnabled = v; }

  // --- user part: SyntaxHighlight ---
  bool HighLight() const { return m_HighLight; }
  void SetHighLight(bool v) { m_HighLight = v; }
  std::uint32_t ColorComment() const { return m_ColorComment; }
  void SetColorComment(std::uint32_t v) { m_ColorComment = v; }
  std::uint32_t ColorString() const { return m_ColorString; }
  void SetColorString(std::uint32_t v) { m_ColorString = v; }
  std::uint32_t ColorDefault() const { return m_ColorDefault; }
  void SetColorDefault(std::uint32_t v) { m_ColorDefault = v; }
  std::uint32_t ColorKeyword() const { return m_ColorKeyword; }
  void SetColorKeyword(std::uint32_t v) { m_ColorKeyword = v; }

  // --- user part: NameRules ---
  // Default entity name, followed by a number.
  const std::string& EntityNameRule() const { return m_EntityNameRule; }
  void SetEntityNameRule(const std::string& v) { m_EntityNameRule = v; }

  // --- Config.ini ---
  // Kilobytes.
  int MemoryStreamSize() const { return m_MemoryStreamSize; }
  bool IntellisenseEntityEditDisabled() const { return m_IntellisenseEntityEditDisabled; }
  bool IntellisenseAttributeEditDisabled() const { return m_IntellisenseAttributeEditDisabled; }
  bool IntellisenseAlterKeyEditDisabled() const { return m_IntellisenseAlterKeyEditDisabled; }
  bool IntellisenseDictTypeEditDisabled() const { return m_IntellisenseDictTypeEditDisabled; }
  // Level gap of the automatic layout.
  int GridCellSize() const { return m_GridCellSize; }

 private:
  struct TField;
  static const TField* MachineFields(std::size_t& count);
  static const TField* UserFields(std::size_t& count);

  // machine part
  std::string m_FileDef;
  std::string m_Path;
  std::string m_PathStyles;
  std::string m_RuleTableName = "%entname%";
  std::string m_RuleColName = "%atrname%";
  std::string m_RuleDictName = "%dictname%";
  std::string m_RulePkConstraintName = "pk_%tablename%";
  int m_ParentUpdate = kRuleRestrict;
  int m_ParentDelete = kRuleRestrict;
  int m_ChildInsert = kRuleNone;
  int m_ChildUpdate = kRuleNone;
  TFont m_MachineEditorFont{"courier", 10, 1, 0, 0};
  TFont m_MachineGlobalFont{"MS Sans Serif", 8, 1, 0, 0};
  TFont m_MachineModelFont{"Arial", 8, 1, 0, 0};
  std::string m_MachineDefaultLanguage;
  int m_VCSSaveType = 0;
  bool m_VCSAskSaveType = true;

  // user part
  std::string m_Files;
  std::string m_Bitmaps;
  std::string m_Rtf;
  std::string m_FileScript;
  std::string m_FileReport = "report.txt";
  std::string m_FileHtml;
  std::string m_FileGaller;
  std::string m_FileDefsAlter;
  bool m_AlterDefFiles = false;
  bool m_SaveAlterTemplates = false;
  std::string m_XmlHeader = kDefaultXmlHeader;
  bool m_LockFiles = false;
  bool m_Backup = true;
  std::string m_ExtEdit;
  std::string m_FileAccessFolders;
  int m_DefaultDatabaseId = 0;
  bool m_Tracking = true;
  bool m_AutoReturnStyle = true;
  bool m_PageVisible = true;
  int m_Edit = 0;
  bool m_SaveDesktop = false;
  int m_SynchronAtr = 1;
  std::uint32_t m_ColorIndependentEntity = 0xFFFFFF;
  std::uint32_t m_ColorDependentEntity = 0xFFFFFF;
  std::uint32_t m_ColorPrimaryKey = 0x0000FF;
  std::uint32_t m_ColorForeignKey = 0xFF0000;
  std::uint32_t m_ColorPrimaryForeignKey = 0x008000;
  std::uint32_t m_ColorMandatoryAttr = 0;
  std::uint32_t m_ColorOptionalAttr = 0x808080;
  std::uint32_t m_ColorIdentifyingRelation = 0;
  std::uint32_t m_ColorNonIdentifyingRelation = 0;
  TFont m_EditorFont = m_MachineEditorFont;
  TFont m_GlobalFont = m_MachineGlobalFont;
  std::string m_CustomColors;
  bool m_OneInstance = false;
  int m_MaxRecentMenu = 5;
  int m_AliasesMax = 10;
  bool m_XP = true;
  bool m_TipOfTheDay = true;
  bool m_DFDDefaultMinispec = true;
  bool m_ShowHint = true;
  bool m_ConfirmAutoLayout = true;
  int m_DScroll = 3;
  bool m_GalleryVisible = true;
  bool m_ExpertsOnly = false;
  bool m_PrintColor = false;
  bool m_PrinterSave = true;
  // The model font starts as the machine's (see ReadUser).
  TDisplaySettings m_DisplayDefaults{.Font = m_MachineModelFont};
  std::string m_DefaultLanguage;
  bool m_StartEventEnabled = false;
  bool m_HighLight = true;
  std::uint32_t m_ColorComment = 0x008000;
  std::uint32_t m_ColorString = 0xFF0000;
  std::uint32_t m_ColorDefault = 0;
  std::uint32_t m_ColorKeyword = 0;
  std::string m_EntityNameRule = "Entity";

  // Config.ini
  int m_MemoryStreamSize = 0;
  bool m_IntellisenseEntityEditDisabled = false;
  bool m_IntellisenseAttributeEditDisabled = false;
  bool m_IntellisenseAlterKeyEditDisabled = false;
  bool m_IntellisenseDictTypeEditDisabled = false;
  int m_GridCellSize = 50;
};
