/*
 * Maps TConfig members to settings-store values and back. MachineFields and UserFields list each
 * plain value as a group, a value name and an accessor that returns a reference to the member;
 * ReadFields and WriteFields walk such a list and pick the store call from the member's type
 * through std::visit. Fonts are kept apart by ReadFont and WriteFont, one stored value per
 * selected part, named prefix plus part. ReadMachine must run before ReadUser, because ReadUser
 * starts the user fonts and default language from the machine values. ReadConfigIni reads bare
 * sections that are not under kConfigKey.
 */
#include "app/config/config.h"

#include <algorithm>
#include <variant>

#include "app/config/SettingsStore.h"

namespace {

// Parts of a font description kept in the settings, value name = prefix + part.
enum TFontPart : unsigned {
  // Single bits, so the masks below can pick any set of parts for ReadFont and WriteFont to touch.
  fpName = 1u << 0,
  fpSize = 1u << 1,
  fpCharset = 1u << 2,
  fpColor = 1u << 3,
  fpBold = 1u << 4,
  fpItalic = 1u << 5,
  fpUnderline = 1u << 6,
  fpStrikeout = 1u << 7,
};

// The editor font keeps no colour, underline or strikeout, so those parts of m_EditorFont stay as
// they were built.
constexpr unsigned kEditorFontParts = fpName | fpSize | fpCharset | fpBold | fpItalic;
constexpr unsigned kGlobalFontParts =
    fpName | fpSize | fpCharset | fpColor | fpBold | fpItalic | fpUnderline | fpStrikeout;
// Only name, size and charset here; ReadMachine copies bold and italic from the global font, and
// ReadUser adds fpBold and fpItalic to this mask.
constexpr unsigned kModelFontParts = fpName | fpSize | fpCharset;
// Styles the Options dialog does not change, so they are never written back.
constexpr unsigned kUserReadOnlyParts = fpItalic | fpUnderline | fpStrikeout;

// Each pair links a TFont style to its bit, so the loops in ReadFont and WriteFont handle all four
// styles the same way and in this order.
constexpr std::pair<TFontStyle, TFontPart> kStyleParts[] = {
    {fsBold, fpBold}, {fsItalic, fpItalic}, {fsUnderline, fpUnderline}, {fsStrikeOut, fpStrikeout}};

// Every call passes a part taken from kStyleParts, so fpStrikeout is the only part that reaches
// the default branch.
const char* StyleSuffix(TFontPart part) {
  switch (part) {
    case fpBold:
      return "Bold";
    case fpItalic:
      return "Italic";
    case fpUnderline:
      return "Underline";
    default:
      return "Strikeout";
  }
}

// Each selected part is read with the font's current value as the default, so a missing or damaged
// value leaves that part as it was. With prefix "EditorFont" and kEditorFontParts the names read
// are EditorFontName, EditorFontSize, EditorFontCharset, EditorFontBold and EditorFontItalic.
void ReadFont(const TSettingsStore& store, const std::string& section, const std::string& prefix,
              unsigned parts, TFont& font) {
  if (parts & fpName) font.Name = store.ReadString(section, prefix + "Name", font.Name);
  if (parts & fpSize) font.Size = store.ReadInteger(section, prefix + "Size", font.Size);
  if (parts & fpCharset)
    font.Charset = store.ReadInteger(section, prefix + "Charset", font.Charset);
  // The colour passes through int because ReadInteger returns int; casting back to uint32 restores
  // the bits, e.g. 0xFFFFFFFF goes in as -1 and comes back unchanged.
  if (parts & fpColor)
    font.Color = static_cast<std::uint32_t>(
        store.ReadInteger(section, prefix + "Color", static_cast<int>(font.Color)));
  for (auto [style, part] : kStyleParts)
    if (parts & part)
      font.Set(style, store.ReadBool(section, prefix + StyleSuffix(part), font.Has(style)));
}

// Only the selected parts are written, so any other stored value with the same prefix is left in
// the store untouched.
void WriteFont(TSettingsStore& store, const std::string& section, const std::string& prefix,
               unsigned parts, const TFont& font) {
  if (parts & fpName) store.WriteString(section, prefix + "Name", font.Name);
  if (parts & fpSize) store.WriteInteger(section, prefix + "Size", font.Size);
  if (parts & fpCharset) store.WriteInteger(section, prefix + "Charset", font.Charset);
  // The uint32 colour widens to long long, so it is stored as non-negative decimal text, e.g.
  // 0xFFFFFF as 16777215.
  if (parts & fpColor) store.WriteInteger(section, prefix + "Color", font.Color);
  for (auto [style, part] : kStyleParts)
    if (parts & part) store.WriteBool(section, prefix + StyleSuffix(part), font.Has(style));
}

}  // namespace

// One plain value of a settings part: where it is kept, which member holds it and
// whether the Options dialog writes it back.
struct TConfig::TField {
  using TRef = std::variant<std::string& (*)(TConfig&), int& (*)(TConfig&), bool& (*)(TConfig&),
                            std::uint32_t& (*)(TConfig&), std::uint8_t& (*)(TConfig&)>;
  // Group name below kConfigKey; Section turns it into the full key path before each read or
  // write.
  const char* Group;
  const char* Name;
  // The variant alternative that is set follows the member's type and decides which store call
  // ReadFields and WriteFields make.
  TRef Ref;
  // False for values that are read but never written back by WriteFields, such as path,
  // OneInstance or AliasesMax.
  bool Written;
};

// The parentheses around c.member make decltype(auto) return an lvalue reference to the member
// instead of a copy; the unary + turns the captureless lambda into a plain function pointer, which
// is what TRef holds.
#define VELTRAND_CONFIG_REF(member) +[](TConfig& c) -> decltype(auto) { return (c.member); }

// The function-local static table is built on the first call and shared by every later call; the
// count is returned through the out parameter.
const TConfig::TField* TConfig::MachineFields(std::size_t& count) {
  static const TField fields[] = {
      {"directory", "filedef", VELTRAND_CONFIG_REF(m_FileDef), true},
      {"directory", "path", VELTRAND_CONFIG_REF(m_Path), false},
      {"directory", "pathstyles", VELTRAND_CONFIG_REF(m_PathStyles), true},
      {"namerules", "ruletablename", VELTRAND_CONFIG_REF(m_RuleTableName), true},
      {"namerules", "rulecolname", VELTRAND_CONFIG_REF(m_RuleColName), true},
      {"namerules", "ruledictname", VELTRAND_CONFIG_REF(m_RuleDictName), true},
      {"namerules", "rulepkconstraintname", VELTRAND_CONFIG_REF(m_RulePkConstraintName), true},
      {"integ", "parent_update", VELTRAND_CONFIG_REF(m_ParentUpdate), true},
      {"integ", "parent_delete", VELTRAND_CONFIG_REF(m_ParentDelete), true},
      {"integ", "child_insert", VELTRAND_CONFIG_REF(m_ChildInsert), true},
      {"integ", "child_update", VELTRAND_CONFIG_REF(m_ChildUpdate), true},
      {"scripting", "defaultlanguage", VELTRAND_CONFIG_REF(m_MachineDefaultLanguage), false},
      {"VerMan", "VCSSAVETYPE", VELTRAND_CONFIG_REF(m_VCSSaveType), true},
  };
  count = std::size(fields);
  return fields;
}

// Same shape as MachineFields; desktop/defaultcolor and the DefaultValues entries point into
// m_DisplayDefaults, not into plain members.
const TConfig::TField* TConfig::UserFields(std::size_t& count) {
  static const TField fields[] = {
      {"directory", "files", VELTRAND_CONFIG_REF(m_Files), true},
      {"directory", "bitmaps", VELTRAND_CONFIG_REF(m_Bitmaps), true},
      {"directory", "rtf", VELTRAND_CONFIG_REF(m_Rtf), true},
      {"directory", "filescript", VELTRAND_CONFIG_REF(m_FileScript), true},
      {"directory", "filereport", VELTRAND_CONFIG_REF(m_FileReport), true},
      {"directory", "filehtml", VELTRAND_CONFIG_REF(m_FileHtml), true},
      {"directory", "filegaller", VELTRAND_CONFIG_REF(m_FileGaller), true},
      {"directory", "filedefsalter", VELTRAND_CONFIG_REF(m_FileDefsAlter), true},
      {"directory", "alterdeffiles", VELTRAND_CONFIG_REF(m_AlterDefFiles), true},
      {"directory", "SaveAlterTemplates", VELTRAND_CONFIG_REF(m_SaveAlterTemplates), true},
      {"directory", "XmlHeader", VELTRAND_CONFIG_REF(m_XmlHeader), true},
      {"directory", "LockFiles", VELTRAND_CONFIG_REF(m_LockFiles), true},
      {"directory", "backup", VELTRAND_CONFIG_REF(m_Backup), true},
      {"directory", "extedit", VELTRAND_CONFIG_REF(m_ExtEdit), true},
      {"directory", "FileAccessFolders", VELTRAND_CONFIG_REF(m_FileAccessFolders), true},
      {"Databases", "DefaultDatabaseId", VELTRAND_CONFIG_REF(m_DefaultDatabaseId), true},
      {"desktop", "tracking", VELTRAND_CONFIG_REF(m_Tracking), true},
      {"desktop", "autoreturnstyle", VELTRAND_CONFIG_REF(m_AutoReturnStyle), true},
      {"desktop", "pagevisible", VELTRAND_CONFIG_REF(m_PageVisible), true},
      {"desktop", "edit", VELTRAND_CONFIG_REF(m_Edit), true},
      {"desktop", "savedesktop", VELTRAND_CONFIG_REF(m_SaveDesktop), true},
      {"desktop", "synchronAtr", VELTRAND_CONFIG_REF(m_SynchronAtr), true},
      {"desktop", "defaultcolor", VELTRAND_CONFIG_REF(m_DisplayDefaults.Color), true},
      {"desktop", "ColorIndependentEntity", VELTRAND_CONFIG_REF(m_ColorIndependentEntity), true},
      {"desktop", "ColorDependentEntity", VELTRAND_CONFIG_REF(m_ColorDependentEntity), true},
      {"desktop", "ColorPrimaryKey", VELTRAND_CONFIG_REF(m_ColorPrimaryKey), true},
      {"desktop", "ColorForeignKey", VELTRAND_CONFIG_REF(m_ColorForeignKey), true},
      {"desktop", "ColorPrimaryForeignKey", VELTRAND_CONFIG_REF(m_ColorPrimaryForeignKey), true},
      {"desktop", "ColorMandatoryAttr", VELTRAND_CONFIG_REF(m_ColorMandatoryAttr), true},
      {"desktop", "ColorOptionalAttr", VELTRAND_CONFIG_REF(m_ColorOptionalAttr), true},
      {"desktop", "ColorIdentifyingRelation", VELTRAND_CONFIG_REF(m_ColorIdentifyingRelation),
       true},
      {"desktop", "ColorNonIdentifyingRelation", VELTRAND_CONFIG_REF(m_ColorNonIdentifyingRelation),
       true},
      {"desktop", "CustomColors", VELTRAND_CONFIG_REF(m_CustomColors), true},
      {"desktop", "OneInstance", VELTRAND_CONFIG_REF(m_OneInstance), false},
      {"desktop", "MaxRecentMenu", VELTRAND_CONFIG_REF(m_MaxRecentMenu), true},
      {"desktop", "AliasesMax", VELTRAND_CONFIG_REF(m_AliasesMax), false},
      {"desktop", "XP", VELTRAND_CONFIG_REF(m_XP), true},
      {"desktop", "TipOfTheDay", VELTRAND_CONFIG_REF(m_TipOfTheDay), true},
      {"desktop", "DFDDefaultMinispec", VELTRAND_CONFIG_REF(m_DFDDefaultMinispec), true},
      {"desktop", "ShowHint", VELTRAND_CONFIG_REF(m_ShowHint), false},
      {"desktop", "ConfirmAutoLayout", VELTRAND_CONFIG_REF(m_ConfirmAutoLayout), false},
      {"desktop", "dScroll", VELTRAND_CONFIG_REF(m_DScroll), true},
      {"desktop", "GalleryVisible", VELTRAND_CONFIG_REF(m_GalleryVisible), true},
      {"desktop", "ExpertsOnly", VELTRAND_CONFIG_REF(m_ExpertsOnly), false},
      {"printer", "printcolor", VELTRAND_CONFIG_REF(m_PrintColor), true},
      {"printer", "save", VELTRAND_CONFIG_REF(m_PrinterSave), true},
      {"DefaultValues", "Zoom", VELTRAND_CONFIG_REF(m_DisplayDefaults.Zoom), true},
      {"DefaultValues", "DisplayLevel", VELTRAND_CONFIG_REF(m_DisplayDefaults.DisplayLevel), true},
      {"DefaultValues", "DisplayGrid", VELTRAND_CONFIG_REF(m_DisplayDefaults.DisplayGrid), true},
      {"DefaultValues", "SnapToGrid", VELTRAND_CONFIG_REF(m_DisplayDefaults.SnapToGrid), true},
      {"DefaultValues", "GridSizeX", VELTRAND_CONFIG_REF(m_DisplayDefaults.GridSizeX), true},
      {"DefaultValues", "GridSizeY", VELTRAND_CONFIG_REF(m_DisplayDefaults.GridSizeY), true},
      {"DefaultValues", "Shadow", VELTRAND_CONFIG_REF(m_DisplayDefaults.Shadow), true},
      {"DefaultValues", "FullRoleName", VELTRAND_CONFIG_REF(m_DisplayDefaults.FullRoleName), true},
      {"DefaultValues", "AlignInColumns", VELTRAND_CONFIG_REF(m_DisplayDefaults.AlignInColumns),
       true},
      {"DefaultValues", "PhysicalView", VELTRAND_CONFIG_REF(m_DisplayDefaults.PhysicalView), true},
      {"DefaultValues", "DisplayIndexes", VELTRAND_CONFIG_REF(m_DisplayDefaults.DisplayIndexes),
       true},
      {"DefaultValues", "DisplayRelationshipNames",
       VELTRAND_CONFIG_REF(m_DisplayDefaults.DisplayRelationNames), true},
      {"DefaultValues", "AttrSyntaxHighlighting",
       VELTRAND_CONFIG_REF(m_DisplayDefaults.SyntaxHighlighting), true},
      {"DefaultValues", "DisplayUserType", VELTRAND_CONFIG_REF(m_DisplayDefaults.DisplayUserType),
       true},
      {"DefaultValues", "StraightRelationshipLines",
       VELTRAND_CONFIG_REF(m_DisplayDefaults.StraightRelationLines), true},
      {"DefaultValues", "DefaultDisplayPkIndicator",
       VELTRAND_CONFIG_REF(m_DisplayDefaults.DisplayPKIndicator), true},
      {"DefaultValues", "DefaultDisplayFkIndicator",
       VELTRAND_CONFIG_REF(m_DisplayDefaults.DisplayFKIndicator), true},
      {"scripting", "StartEventEnabled", VELTRAND_CONFIG_REF(m_StartEventEnabled), true},
      {"SyntaxHighlight", "HighLight", VELTRAND_CONFIG_REF(m_HighLight), true},
      {"SyntaxHighlight", "ColorComment", VELTRAND_CONFIG_REF(m_ColorComment), true},
      {"SyntaxHighlight", "ColorString", VELTRAND_CONFIG_REF(m_ColorString), true},
      {"SyntaxHighlight", "ColorDefault", VELTRAND_CONFIG_REF(m_ColorDefault), true},
      {"SyntaxHighlight", "ColorKeyword", VELTRAND_CONFIG_REF(m_ColorKeyword), true},
      {"NameRules", "EntityNameRule", VELTRAND_CONFIG_REF(m_EntityNameRule), true},
  };
  count = std::size(fields);
  return fields;
}

#undef VELTRAND_CONFIG_REF

namespace {

// Each field is read with the member's current value as its default, so values missing from the
// store keep their defaults or what an earlier read set.
template <class TFieldT>
void ReadFields(const TSettingsStore& store, const TFieldT* fields, std::size_t count,
                TConfig& config) {
  for (std::size_t i = 0; i < count; ++i) {
    const TFieldT& f = fields[i];
    const std::string section = TConfig::Section(f.Group);
    std::visit(
        [&](auto ref) {
          // A reference into config, so the assignments below change the member itself.
          auto& value = ref(config);
          using T = std::remove_reference_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            value = store.ReadString(section, f.Name, value);
          } else if constexpr (std::is_same_v<T, bool>) {
            value = store.ReadBool(section, f.Name, value);
          } else if constexpr (std::is_same_v<T, int>) {
            value = store.ReadInteger(section, f.Name, value);
          } else if constexpr (std::is_same_v<T, std::uint8_t>) {
            // Clamped before narrowing so an out-of-range number saturates instead of wrapping:
            // "300" gives 255 and "-5" gives 0.
            value = static_cast<std::uint8_t>(
                std::clamp(store.ReadInteger(section, f.Name, value), 0, 255));
          } else {
            // Only the uint32 alternative reaches this branch; it takes the same int round trip as
            // font colours.
            value = static_cast<std::uint32_t>(
                store.ReadInteger(section, f.Name, static_cast<int>(value)));
          }
        },
        f.Ref);
  }
}

// Fields marked Written false are skipped, so their stored values stay as they were in the store.
template <class TFieldT>
void WriteFields(TSettingsStore& store, const TFieldT* fields, std::size_t count,
                 const TConfig& config) {
  // The references are only read here.
  TConfig& source = const_cast<TConfig&>(config);
  for (std::size_t i = 0; i < count; ++i) {
    const TFieldT& f = fields[i];
    if (!f.Written) continue;
    const std::string section = TConfig::Section(f.Group);
    std::visit(
        [&](auto ref) {
          const auto& value = ref(source);
          using T = std::remove_cvref_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::string>) {
            store.WriteString(section, f.Name, value);
          } else if constexpr (std::is_same_v<T, bool>) {
            store.WriteBool(section, f.Name, value);
          } else {
            // int, uint32 and uint8 all take this branch; each widens to long long without loss.
            store.WriteInteger(section, f.Name, value);
          }
        },
        f.Ref);
  }
}

}  // namespace

// Builds kConfigKey, a backslash, then the name, e.g. Section("desktop") ends in "\desktop".
std::string TConfig::Section(std::string_view name) {
  std::string out = kConfigKey;
  out += '\\';
  out += name;
  return out;
}

void TConfig::ReadMachine(const TSettingsStore& store) {
  std::size_t count = 0;
  const TField* fields = MachineFields(count);
  ReadFields(store, fields, count, *this);
  // Kept out of the table because the getter is derived; the raw member is read here, with its
  // current value as the default.
  m_VCSAskSaveType = store.ReadBool(Section("VerMan"), "VCSAskSaveType", m_VCSAskSaveType);

  const std::string desktop = Section("desktop");
  ReadFont(store, desktop, "EditorFont", kEditorFontParts, m_MachineEditorFont);
  ReadFont(store, desktop, "GlobalFont", kGlobalFontParts, m_MachineGlobalFont);
  // Only name, size and charset come from the stored ModelFont values; the two lines below take
  // bold and italic from the global font just read.
  ReadFont(store, desktop, "ModelFont", kModelFontParts, m_MachineModelFont);
  // The machine part keeps no style of its own for the model font.
  m_MachineModelFont.Set(fsBold, m_MachineGlobalFont.Has(fsBold));
  m_MachineModelFont.Set(fsItalic, m_MachineGlobalFont.Has(fsItalic));
}

void TConfig::ReadUser(const TSettingsStore& store) {
  std::size_t count = 0;
  const TField* fields = UserFields(count);
  ReadFields(store, fields, count, *this);
  // A stored 0 or negative count becomes 1, which keeps the "at least 1" promise of AliasesMax.
  m_AliasesMax = std::max(1, m_AliasesMax);

  const std::string desktop = Section("desktop");
  // Copying the machine fonts first makes every part missing from the user part fall back to the
  // machine value, not to the built-in default; that is why ReadMachine has to run first.
  m_EditorFont = m_MachineEditorFont;
  m_GlobalFont = m_MachineGlobalFont;
  m_DisplayDefaults.Font = m_MachineModelFont;
  ReadFont(store, desktop, "EditorFont", kEditorFontParts, m_EditorFont);
  ReadFont(store, desktop, "GlobalFont", kGlobalFontParts, m_GlobalFont);
  // Unlike the machine read, the user model font also reads its own bold and italic values.
  ReadFont(store, desktop, "ModelFont", kModelFontParts | fpBold | fpItalic,
           m_DisplayDefaults.Font);

  // The fallback is the machine language, not the current user value, so an absent user value
  // always follows the machine part.
  m_DefaultLanguage =
      store.ReadString(Section("scripting"), "defaultlanguage", m_MachineDefaultLanguage);
}

void TConfig::WriteMachine(TSettingsStore& store) const {
  std::size_t count = 0;
  const TField* fields = MachineFields(count);
  WriteFields(store, fields, count, *this);
  // Writes the getter, not the member: while VCSSaveType is 0 this stores "1" even if
  // m_VCSAskSaveType is false.
  store.WriteBool(Section("VerMan"), "VCSAskSaveType", VCSAskSaveType());
}

void TConfig::WriteUser(TSettingsStore& store) const {
  std::size_t count = 0;
  const TField* fields = UserFields(count);
  WriteFields(store, fields, count, *this);

  const std::string desktop = Section("desktop");
  // Removing kUserReadOnlyParts leaves name, size, charset and bold for the editor font, and those
  // plus colour for the global font.
  WriteFont(store, desktop, "EditorFont", kEditorFontParts & ~kUserReadOnlyParts, m_EditorFont);
  WriteFont(store, desktop, "GlobalFont", kGlobalFontParts & ~kUserReadOnlyParts, m_GlobalFont);
  // Name, size, charset and bold; italic is read by ReadUser but never written here.
  WriteFont(store, desktop, "ModelFont", (kModelFontParts | fpBold), m_DisplayDefaults.Font);

  // Always written, even when it equals the machine language, so after a save the user value no
  // longer follows later machine changes.
  store.WriteString(Section("scripting"), "defaultlanguage", m_DefaultLanguage);
}

// These sections are bare names, not Section() paths; each value keeps its current setting when
// missing or damaged.
void TConfig::ReadConfigIni(const TSettingsStore& store) {
  m_MemoryStreamSize = store.ReadInteger("system", "MemoryStreamSize", m_MemoryStreamSize);
  m_IntellisenseEntityEditDisabled =
      store.ReadBool("editors", "IntellisenseEntityEditDisabled", m_IntellisenseEntityEditDisabled);
  m_IntellisenseAttributeEditDisabled = store.ReadBool(
      "editors", "IntellisenseAttributeEditDisabled", m_IntellisenseAttributeEditDisabled);
  m_IntellisenseAlterKeyEditDisabled = store.ReadBool("editors", "IntellisenseAlterKeyEditDisabled",
                                                      m_IntellisenseAlterKeyEditDisabled);
  m_IntellisenseDictTypeEditDisabled = store.ReadBool("editors", "IntellisenseDictTypeEditDisabled",
                                                      m_IntellisenseDictTypeEditDisabled);
  m_GridCellSize = store.ReadInteger("autolayout", "gridcellsize", m_GridCellSize);
}
