/*
 * Builds the Options dialog as tabs of form rows, each row bound to one configuration setting.
 * Every row pushes a closure into m_Stores that copies its widget's value into a TConfig. The
 * dialog therefore changes no setting until Apply runs those closures, in the order they were
 * added. Database enabled states go into separate closures run by ApplyDatabases, and conversion
 * edits go through the conversion page and ApplyConversion, so each of the three apply steps is
 * separate. Values edited by buttons or by several widgets, such as the display defaults and the
 * fonts, live in shared pointers so that slots and closures use the same copy.
 */
#include "app/options/OptionsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

#include "app/config/glob.h"
#include "app/options/ConversionPage.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/CustomModelDef.h"
#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"

namespace {

// The integrity lists show the rules in this order and store these codes.
const std::vector<QString> kParentRules = {"None", "Restrict", "Cascade", "Set Null",
                                           "Set Default"};
// Codes follow the captions by index. Choosing "Set Null", the fourth entry, stores 1, and a
// stored 1 selects "Set Null" again.
const std::vector<int> kParentCodes = {0, 2, 3, 1, 4};
const std::vector<QString> kChildRules = {"None", "Restrict"};
const std::vector<int> kChildCodes = {0, 2};

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

QString FontText(const TFont& f) {
  return QStringLiteral("%1, %2 pt").arg(Q(f.Name)).arg(f.Size);
}

}  // namespace

// Every widget is parented to the dialog or its pages, so the raw widget pointers captured by the
// closures stay valid only while the dialog lives. Apply and ApplyDatabases must run before it is
// destroyed.
TOptionsDialog::TOptionsDialog(TGlobal& global, QWidget* parent)
    : QDialog(parent), m_Global(global) {
  setWindowTitle(QStringLiteral("Options"));
  setObjectName(QStringLiteral("OptionsDialog"));
  m_Pages = new QTabWidget(this);
  // Every page caption visible at once.
  m_Pages->setUsesScrollButtons(false);
  const TConfig& c = global.Config();

  QFormLayout* general = AddPage(QStringLiteral("&General"));
  AddCheck(general, "Lock Models", c.LockFiles(), [](TConfig& t, bool v) { t.SetLockFiles(v); });
  AddCheck(general, "Create Backup Files", c.Backup(), [](TConfig& t, bool v) { t.SetBackup(v); });
  AddCheck(general, "Switch back to pointer after placing obj.", c.AutoReturnStyle(),
           [](TConfig& t, bool v) { t.SetAutoReturnStyle(v); });
  AddCheck(general, "Visible page boundaries", c.PageVisible(),
           [](TConfig& t, bool v) { t.SetPageVisible(v); });
  AddCheck(general, "Save desktop", c.SaveDesktop(),
           [](TConfig& t, bool v) { t.SetSaveDesktop(v); });
  AddCheck(general, "Tip of the day at start-up", c.TipOfTheDay(),
           [](TConfig& t, bool v) { t.SetTipOfTheDay(v); });
  AddCheck(general, "Color printing", c.PrintColor(),
           [](TConfig& t, bool v) { t.SetPrintColor(v); });
  AddCheck(general, "Save printer settings", c.PrinterSave(),
           [](TConfig& t, bool v) { t.SetPrinterSave(v); });
  AddCheck(general, "New processes are of the lowest level", c.DFDDefaultMinispec(),
           [](TConfig& t, bool v) { t.SetDFDDefaultMinispec(v); });
  AddNumber(general, "Files in \"Reopen\"", c.MaxRecentMenu(), 1, 20, 1,
            [](TConfig& t, int v) { t.SetMaxRecentMenu(v); });
  AddNumber(general, "Scroll speed", c.DScroll(), 1, 50, 1,
            [](TConfig& t, int v) { t.SetDScroll(v); });
  AddText(general, "XML header", c.XmlHeader(),
          [](TConfig& t, const std::string& v) { t.SetXmlHeader(v); });

  QFormLayout* display = AddPage(QStringLiteral("&Display Defaults"));
  display->addRow(
      new QLabel(QStringLiteral("Options on this tab are applicable for new models only")));
  // The display page edits this copy. Its store writes every field back but keeps the
  // configuration's current font, which the Fonts page edits. The model font store is pushed
  // later, so it runs after this one and its font wins.
  auto defaults = std::make_shared<TDisplaySettings>(c.DisplayDefaults());
  m_Stores.push_back([defaults](TConfig& t) {
    TDisplaySettings d = t.DisplayDefaults();
    TFont font = d.Font;
    d = *defaults;
    d.Font = font;
    t.SetDisplayDefaults(d);
  });
  // A pointer to member lets one helper bind any bool field of TDisplaySettings. The helper
  // captures locals by reference, so it must only be called during the constructor, as it is
  // below.
  auto check = [&](const char* caption, bool TDisplaySettings::*field) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setChecked((*defaults).*field);
    connect(box, &QCheckBox::toggled, this,
            [defaults, field](bool on) { (*defaults).*field = on; });
    display->addRow(box);
  };
  auto* zoom = new QSpinBox(this);
  // The range keeps the value inside what the std::uint8_t field can hold.
  zoom->setRange(10, 140);
  zoom->setSingleStep(10);
  zoom->setValue(defaults->Zoom);
  connect(zoom, &QSpinBox::valueChanged, this,
          [defaults](int v) { defaults->Zoom = static_cast<std::uint8_t>(v); });
  display->addRow(QStringLiteral("Zoom"), zoom);
  auto* level = new QComboBox(this);
  level->addItems({"Entities", "Primary Keys", "All Keys", "Attributes"});
  // A stored level above 3 shows as "Attributes", the last entry. The connection is made after the
  // index is set, so a stored 5 stays 5 unless the user picks another entry.
  level->setCurrentIndex(std::min<int>(defaults->DisplayLevel, 3));
  connect(level, &QComboBox::currentIndexChanged, this,
          [defaults](int v) { defaults->DisplayLevel = static_cast<std::uint8_t>(v); });
  display->addRow(QStringLiteral("Display level"), level);
  // A pointer to member selects which std::int32_t grid field each spin box edits. The field is
  // copied into f for the capture.
  for (auto [caption, field] :
       std::initializer_list<std::pair<const char*, std::int32_t TDisplaySettings::*>>{
           {"Grid size X", &TDisplaySettings::GridSizeX},
           {"Grid size Y", &TDisplaySettings::GridSizeY}}) {
    auto* spin = new QSpinBox(this);
    spin->setRange(1, 200);
    spin->setValue((*defaults).*field);
    connect(spin, &QSpinBox::valueChanged, this,
            [defaults, f = field](int v) { (*defaults).*f = v; });
    display->addRow(QString::fromUtf8(caption), spin);
  }
  check("Display grid", &TDisplaySettings::DisplayGrid);
  check("Snap to grid", &TDisplaySettings::SnapToGrid);
  check("Shadow", &TDisplaySettings::Shadow);
  check("Full role names", &TDisplaySettings::FullRoleName);
  check("Align in columns", &TDisplaySettings::AlignInColumns);
  check("Physical view", &TDisplaySettings::PhysicalView);
  check("Display indexes", &TDisplaySettings::DisplayIndexes);
  check("Relationship names", &TDisplaySettings::DisplayRelationNames);
  check("Attribute syntax highlighting", &TDisplaySettings::SyntaxHighlighting);
  check("User-defined types", &TDisplaySettings::DisplayUserType);
  check("Straight relationship lines", &TDisplaySettings::StraightRelationLines);
  check("Primary key indicator", &TDisplaySettings::DisplayPKIndicator);
  check("Foreign key indicator", &TDisplaySettings::DisplayFKIndicator);

  QFormLayout* dirs = AddPage(QStringLiteral("Di&rectories"));
  AddText(
      dirs, "Models", c.Files(), [](TConfig& t, const std::string& v) { t.SetFiles(v); }, true);
  AddText(
      dirs, "Pictures", c.Bitmaps(), [](TConfig& t, const std::string& v) { t.SetBitmaps(v); },
      true);
  AddText(
      dirs, "RTF", c.Rtf(), [](TConfig& t, const std::string& v) { t.SetRtf(v); }, true);
  AddText(dirs, "Script file", c.FileScript(),
          [](TConfig& t, const std::string& v) { t.SetFileScript(v); });
  AddText(dirs, "Report file", c.FileReport(),
          [](TConfig& t, const std::string& v) { t.SetFileReport(v); });
  AddText(dirs, "HTML file", c.FileHtml(),
          [](TConfig& t, const std::string& v) { t.SetFileHtml(v); });
  AddText(
      dirs, "HTML styles", c.PathStyles(),
      [](TConfig& t, const std::string& v) { t.SetPathStyles(v); }, true);
  AddText(dirs, "Gallery file", c.FileGaller(),
          [](TConfig& t, const std::string& v) { t.SetFileGaller(v); });
  AddText(dirs, "Definition file", c.FileDef(),
          [](TConfig& t, const std::string& v) { t.SetFileDef(v); });
  // The value at opening is kept so that m_UserFileChanged can compare against it. Apply then
  // reports true when the user changed the file name.
  const std::string userFile = c.FileDefsAlter();
  auto* userEdit = new QLineEdit(Q(userFile), this);
  userEdit->setObjectName(QStringLiteral("User definition file"));
  dirs->addRow(QStringLiteral("User definition file"), userEdit);
  m_Stores.push_back(
      [userEdit](TConfig& t) { t.SetFileDefsAlter(userEdit->text().toStdString()); });
  m_UserFileChanged = [userEdit, userFile] { return userEdit->text().toStdString() != userFile; };
  AddCheck(dirs, "Load additional database templates", c.AlterDefFiles(),
           [](TConfig& t, bool v) { t.SetAlterDefFiles(v); });
  AddCheck(dirs, "Save user templates", c.SaveAlterTemplates(),
           [](TConfig& t, bool v) { t.SetSaveAlterTemplates(v); });

  QFormLayout* editor = AddPage(QStringLiteral("Text &Editor"));
  AddChoice(editor, "Editor", {"Internal", "External", "Associated"}, {0, 1, 2}, c.Edit(),
            [](TConfig& t, int v) { t.SetEdit(v); });
  AddText(editor, "External editor", c.ExtEdit(),
          [](TConfig& t, const std::string& v) { t.SetExtEdit(v); });
  AddCheck(editor, "Syntax highlighting", c.HighLight(),
           [](TConfig& t, bool v) { t.SetHighLight(v); });
  auto editorFont = std::make_shared<TFont>(c.EditorFont());
  auto* editorFontButton = new QPushButton(FontText(*editorFont), this);
  connect(editorFontButton, &QPushButton::clicked, this, [this, editorFont, editorFontButton] {
    bool ok = false;
    // When the font dialog is cancelled, ok stays false and the font is left as it was.
    const QFont chosen = QFontDialog::getFont(&ok, QFont(Q(editorFont->Name), editorFont->Size),
                                              this, QStringLiteral("Editor font"));
    if (!ok) return;
    editorFont->Name = chosen.family().toStdString();
    editorFont->Size = chosen.pointSize();
    editorFont->Set(fsBold, chosen.bold());
    editorFontButton->setText(FontText(*editorFont));
  });
  editor->addRow(QStringLiteral("Font"), editorFontButton);
  m_Stores.push_back([editorFont](TConfig& t) { t.SetEditorFont(*editorFont); });

  QFormLayout* sync = AddPage(QStringLiteral("&Synchronization"));
  std::vector<QLineEdit*> rules;
  auto rule = [&](const char* caption, const std::string& value,
                  void (TConfig::*setter)(const std::string&)) {
    auto* edit = new QLineEdit(Q(value), this);
    edit->setObjectName(QString::fromUtf8(caption));
    sync->addRow(QString::fromUtf8(caption), edit);
    m_Stores.push_back([edit, setter](TConfig& t) { (t.*setter)(edit->text().toStdString()); });
    rules.push_back(edit);
  };
  rule("Table name", c.RuleTableName(), &TConfig::SetRuleTableName);
  rule("Column name", c.RuleColName(), &TConfig::SetRuleColName);
  rule("User-defined type name", c.RuleDictName(), &TConfig::SetRuleDictName);
  rule("Primary key constraint", c.RulePkConstraintName(), &TConfig::SetRulePkConstraintName);
  auto* reset = new QPushButton(QStringLiteral("Default Values"), this);
  // The values are in the order the rules were added: table, column, type name, primary key
  // constraint. rules is captured by value because the local vector ends with the constructor.
  connect(reset, &QPushButton::clicked, this, [rules] {
    const char* values[] = {"%entname%", "%atrname%", "%dictname%", "pk_%tablename%"};
    for (std::size_t i = 0; i < rules.size(); ++i) rules[i]->setText(QString::fromUtf8(values[i]));
  });
  sync->addRow(reset);
  AddChoice(sync, "Attribute synchronisation", {"Complete", "Partial", "None"}, {0, 1, 2},
            c.SynchronAtr(), [](TConfig& t, int v) { t.SetSynchronAtr(v); });
  AddText(sync, "Default entity name", c.EntityNameRule(),
          [](TConfig& t, const std::string& v) { t.SetEntityNameRule(v); });

  QFormLayout* integ = AddPage(QStringLiteral("&Integrity"));
  AddChoice(integ, "Parent update", kParentRules, kParentCodes, c.ParentUpdate(),
            [](TConfig& t, int v) { t.SetParentUpdate(v); });
  AddChoice(integ, "Parent delete", kParentRules, kParentCodes, c.ParentDelete(),
            [](TConfig& t, int v) { t.SetParentDelete(v); });
  AddChoice(integ, "Child insert", kChildRules, kChildCodes, c.ChildInsert(),
            [](TConfig& t, int v) { t.SetChildInsert(v); });
  AddChoice(integ, "Child update", kChildRules, kChildCodes, c.ChildUpdate(),
            [](TConfig& t, int v) { t.SetChildUpdate(v); });

  QFormLayout* verman = AddPage(QStringLiteral("&Version Manager"));
  AddChoice(verman, "Saving method", {"Ask", "New version", "Current version"}, {0, 1, 2},
            c.VCSSaveType(), [](TConfig& t, int v) { t.SetVCSSaveType(v); });
  AddCheck(verman, "Ask before saving", c.VCSAskSaveType(),
           [](TConfig& t, bool v) { t.SetVCSAskSaveType(v); });

  QFormLayout* scripting = AddPage(QStringLiteral("S&cripting"));
  auto* language = new QComboBox(this);
  language->setObjectName(QStringLiteral("Default language version"));
  language->setEditable(true);
  // The combo is editable, so a language not in the list can still be typed, and whatever text is
  // shown is stored.
  for (const auto& item : global.ScriptLanguages().Items()) language->addItem(Q(item.Name));
  language->setCurrentText(Q(c.DefaultLanguage()));
  scripting->addRow(QStringLiteral("Default language version"), language);
  m_Stores.push_back(
      [language](TConfig& t) { t.SetDefaultLanguage(language->currentText().toStdString()); });
  AddCheck(scripting, "Execute event \"OnAppStart\"", c.StartEventEnabled(),
           [](TConfig& t, bool v) { t.SetStartEventEnabled(v); });

  QFormLayout* databases = AddPage(QStringLiteral("Enabled Databases"));
  // One check per database: whether new models may choose it (the user definition's
  // enabled state).
  std::vector<QString> names;
  std::vector<int> ids;
  // User definitions are found by the definition's ID. A definition without one gets a check box,
  // but toggling it changes nothing.
  for (TModelDef* def : global.Definitions()) {
    TCustomModelDef* user = global.UserDefinitions().FindById(def->ID);
    const bool shown = IsDefinitionShown(*def, user);
    auto* box = new QCheckBox(Q(def->Name), this);
    box->setObjectName(QStringLiteral("database %1").arg(def->ID));
    box->setChecked(shown);
    databases->addRow(box);
    // The closure returns whether it changed anything. It changes the user definition in place,
    // not the TConfig, and returns false for an unchanged box or a missing user definition.
    m_DatabaseStores.push_back([box, user, shown]() {
      if (!user || box->isChecked() == shown) return false;
      user->EnabledState = box->isChecked() ? udShown : udHidden;
      return true;
    });
    names.push_back(Q(def->Name));
    ids.push_back(def->ID);
  }
  // The captions and codes are the database names and IDs gathered in the loop above, in the same
  // order.
  AddChoice(databases, "Default Database", names, ids, c.DefaultDatabaseId(),
            [](TConfig& t, int v) { t.SetDefaultDatabaseId(v); });

  // The conversion page keeps its own working set. Its edits go through ApplyConversion, not
  // m_Stores.
  m_Conversion = new TConversionPage(global.Definitions(), global.UserDefinitions(), m_Pages);
  m_Pages->addTab(m_Conversion, QStringLiteral("Conversion Between Databases"));

  QFormLayout* fonts = AddPage(QStringLiteral("Fonts"));
  AddFont(fonts, "Diagram text", c.GlobalFont(),
          [](TConfig& t, const TFont& f) { t.SetGlobalFont(f); });
  // The model font is the font of new models (after the display defaults' store above).
  AddFont(fonts, "Model font", c.DisplayDefaults().Font, [](TConfig& t, const TFont& f) {
    TDisplaySettings d = t.DisplayDefaults();
    d.Font = f;
    t.SetDisplayDefaults(d);
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_Pages);
  layout->addWidget(buttons);
}

// The page widget is parented to the tab widget, and the form it returns receives the rows.
QFormLayout* TOptionsDialog::AddPage(const QString& caption) {
  auto* page = new QWidget(m_Pages);
  auto* form = new QFormLayout(page);
  // Numbers and lists keep their size; texts take the width.
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  m_Pages->addTab(page, caption);
  return form;
}

void TOptionsDialog::AddCheck(QFormLayout* page, const QString& caption, bool value,
                              std::function<void(TConfig&, bool)> store) {
  auto* box = new QCheckBox(caption, this);
  box->setObjectName(caption);
  box->setChecked(value);
  page->addRow(box);
  m_Stores.push_back([box, store](TConfig& t) { store(t, box->isChecked()); });
}

// With folder set, a browse button sits beside the edit. Cancelling the directory dialog returns
// an empty string, which leaves the edit unchanged.
void TOptionsDialog::AddText(QFormLayout* page, const QString& caption, const std::string& value,
                             std::function<void(TConfig&, const std::string&)> store, bool folder) {
  auto* edit = new QLineEdit(Q(value), this);
  edit->setObjectName(caption);
  if (folder) {
    auto* row = new QWidget(this);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* browse = new QPushButton(QStringLiteral("..."), row);
    h->addWidget(edit);
    h->addWidget(browse);
    connect(browse, &QPushButton::clicked, this, [this, edit] {
      const QString dir = QFileDialog::getExistingDirectory(this, QString(), edit->text());
      if (!dir.isEmpty()) edit->setText(dir);
    });
    page->addRow(caption, row);
  } else {
    page->addRow(caption, edit);
  }
  m_Stores.push_back([edit, store](TConfig& t) { store(t, edit->text().toStdString()); });
}

void TOptionsDialog::AddNumber(QFormLayout* page, const QString& caption, int value, int min,
                               int max, int step, std::function<void(TConfig&, int)> store) {
  auto* spin = new QSpinBox(this);
  spin->setObjectName(caption);
  // The range is set before the value, so an outside value is clamped: a stored 30 files for
  // "Reopen" shows as 20, and Apply writes 20.
  spin->setRange(min, max);
  spin->setSingleStep(step);
  spin->setValue(value);
  page->addRow(caption, spin);
  m_Stores.push_back([spin, store](TConfig& t) { store(t, spin->value()); });
}

// QComboBox makes its first added item current. A value that matches no code therefore leaves the
// first entry selected, and Apply stores the first code. With no items the index stays -1 and the
// store writes nothing.
void TOptionsDialog::AddChoice(QFormLayout* page, const QString& caption,
                               const std::vector<QString>& items, const std::vector<int>& codes,
                               int value, std::function<void(TConfig&, int)> store) {
  auto* box = new QComboBox(this);
  box->setObjectName(caption);
  for (std::size_t i = 0; i < items.size(); ++i) {
    box->addItem(items[i], codes[i]);
    if (codes[i] == value) box->setCurrentIndex(static_cast<int>(i));
  }
  page->addRow(caption, box);
  m_Stores.push_back([box, store](TConfig& t) {
    if (box->currentIndex() >= 0) store(t, box->currentData().toInt());
  });
}

void TOptionsDialog::AddFont(QFormLayout* page, const QString& caption, const TFont& value,
                             std::function<void(TConfig&, const TFont&)> store) {
  auto font = std::make_shared<TFont>(value);
  auto* button = new QPushButton(FontText(*font), this);
  button->setObjectName(caption);
  connect(button, &QPushButton::clicked, this, [this, font, button, caption] {
    QFont start(Q(font->Name), font->Size);
    start.setBold(font->Has(fsBold));
    start.setItalic(font->Has(fsItalic));
    QFontDialog dialog(start, this);
    dialog.setWindowTitle(caption);
    if (dialog.exec() != QDialog::Accepted) return;
    const QFont chosen = dialog.selectedFont();
    font->Name = chosen.family().toStdString();
    // pointSize is -1 for a font sized in pixels, and then the previous size is kept.
    if (chosen.pointSize() > 0) font->Size = chosen.pointSize();
    font->Set(fsBold, chosen.bold());
    font->Set(fsItalic, chosen.italic());
    button->setText(FontText(*font));
  });
  page->addRow(caption, button);
  m_Stores.push_back([font, store](TConfig& t) { store(t, *font); });
}

bool TOptionsDialog::ApplyConversion(TCustomList_Sady& users,
                                     const std::string& userDefinitionFile) const {
  // When nothing was edited, no maps are replaced and no file is written.
  if (!m_Conversion->Edited()) return false;
  m_Conversion->Confirm(users, userDefinitionFile);
  return true;
}

bool TOptionsDialog::Apply(TConfig& config) const {
  // The stores run in the order they were added, which the display defaults and model font rely
  // on. The result is true only when the user definition file name was changed.
  for (const auto& store : m_Stores) store(config);
  return m_UserFileChanged && m_UserFileChanged();
}

bool TOptionsDialog::ApplyDatabases() const {
  bool changed = false;
  // store() is evaluated before the ||, so every closure runs even after an earlier one returned
  // true. Written as changed || store(), short-circuiting would skip the rest.
  for (const auto& store : m_DatabaseStores) changed = store() || changed;
  return changed;
}
