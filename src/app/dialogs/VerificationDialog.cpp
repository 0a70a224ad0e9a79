/*
 * Builds the model verification dialog and runs a chosen verification template against the model.
 * The constructor creates one check box per OptionList entry and seeds each from the model through
 * its member pointer; UpdateEnabled keeps a dependent box enabled only while the box it depends on
 * is checked. FillScripts fills m_Templates and the combo box at matching indexes and preselects
 * the template stored in the user settings file. Run copies the boxes back into the model and
 * records the chosen template's name. It then builds a TVerify collector and a TConsole whose
 * callbacks write into the message pane and the log page, and runs the template with every button
 * disabled.
 */
#include "app/dialogs/VerificationDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "app/config/SettingsStore.h"
#include "app/config/glob.h"
#include "app/dialogs/MessagePane.h"
#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"
#include "gen/Verify.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"
#include "script/Console.h"
#include "script/ScriptRuns.h"
#include "script/ScriptingError.h"

namespace {

// Section of the user settings file that holds the last chosen script; FillScripts reads it and
// Run writes it.
constexpr const char* kFormSection =
    "software\\Morvane\\Veltrand Freeware\\Desktop\\Forms\\Tf_ExVerify";
constexpr const char* kLastScript = "LastScript";

// The error box of a script error: source, description, line and column (from 1).
std::string ScriptErrorText(const TScriptErrorInfo& error) {
  return Format("Source: %s\r\n", error.Source) + Format("Description: %s\r\n", error.Description) +
         Format("Line %d", error.Line + 1) + "\r\n" + Format("Column %d", error.Column + 1);
}

}  // namespace

// Built once, on the first call. This order is the order of the check boxes and of StoreOptions'
// copying. Each Switch points to a bool member of TModel and is read and written as
// m_Model.*Switch.
const std::vector<TVerificationDialog::TOption>& TVerificationDialog::OptionList() {
  static const std::vector<TOption> kOptions = {
      {"basic", "Execute basic model verification", &TModel::VerifyBasic},
      {"erd", "Verify ERD", &TModel::VerifyErd},
      {"relduplicity", "Duplicity of relationships", &TModel::VerifyRelationshipDuplicity},
      {"entduplicity", "Duplicity of entities", &TModel::VerifyEntityDuplicity},
      {"dfd", "Verify DFD", &TModel::VerifyDfd},
      {"dfdagainsterd", "Verify DFD against the ERD", &TModel::VerifyDfdAgainstErd},
      {"warnings", "Show warnings", &TModel::VerifyWarnings},
      {"hints", "Show hints", &TModel::VerifyHints},
  };
  return kOptions;
}

TVerificationDialog::TVerificationDialog(TGlobal& global, TModel& model, QWidget* parent)
    : QDialog(parent), m_Global(global), m_Model(model) {
  setObjectName(QStringLiteral("verificationdialog"));
  setWindowTitle(QString::fromUtf8(kCaption));

  auto* top = new QHBoxLayout;
  m_Scripts = new QComboBox(this);
  m_Scripts->setObjectName(QStringLiteral("scripts"));
  auto* scriptLabel = new QLabel(QStringLiteral("&Skript:"), this);
  scriptLabel->setBuddy(m_Scripts);
  top->addWidget(scriptLabel);
  top->addWidget(m_Scripts, 1);

  auto* options = new QGroupBox(QStringLiteral("Basic model verification"), this);
  auto* grid = new QVBoxLayout(options);
  for (const TOption& o : OptionList()) {
    auto* box = new QCheckBox(QString::fromUtf8(o.Caption), options);
    box->setObjectName(QString::fromLatin1(o.Name));
    // The boxes start from the model's stored values, so they show what StoreOptions last wrote.
    box->setChecked(m_Model.*o.Switch);
    // Keyed by object name, which OptionBox and UpdateEnabled look up, so names in OptionList must
    // be unique.
    m_Options[box->objectName()] = box;
    // The dependent options are indented under the one that enables them.
    const std::string name = o.Name;
    // Example: "basic" gets no indent, "erd" and the other options 20 pixels, and the two
    // duplicity options 40 pixels.
    const int indent = name == "basic"                                      ? 0
                       : (name == "relduplicity" || name == "entduplicity") ? 2
                                                                            : 1;
    auto* row = new QHBoxLayout;
    row->addSpacing(indent * 20);
    row->addWidget(box, 1);
    grid->addLayout(row);
    // Every toggle re-evaluates all enable states, so unchecking "basic" also disables the
    // duplicity boxes.
    connect(box, &QCheckBox::toggled, this, &TVerificationDialog::UpdateEnabled);
  }
  grid->addStretch(1);

  m_Pane = new TMessagePane(this);
  m_Log = new QPlainTextEdit(this);
  m_Log->setObjectName(QStringLiteral("log"));
  m_Log->setReadOnly(true);
  m_Pages = new QTabWidget(this);
  m_Pages->addTab(m_Pane, QStringLiteral("&Messages"));
  m_Pages->addTab(m_Log, QStringLiteral("&Log"));

  auto* middle = new QHBoxLayout;
  middle->addWidget(options);
  middle->addWidget(m_Pages, 1);

  m_Summary = new QLabel(this);
  m_Summary->setObjectName(QStringLiteral("summary"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(m_Summary, 1);
  for (const auto& [name, caption] :
       {std::pair{"run", "&Run"}, std::pair{"exit", "E&xit"}, std::pair{"help", "&Help"}}) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // autoDefault is off for every button, so only "run", made default below, reacts to Enter.
    b->setAutoDefault(false);
    m_Buttons[b->objectName()] = b;
    buttons->addWidget(b);
  }
  Button("run")->setDefault(true);
  // The click drops Run's result; Run itself refuses to start while a run is in progress.
  connect(Button("run"), &QPushButton::clicked, this, [this] { Run(); });
  connect(Button("exit"), &QPushButton::clicked, this, &QDialog::reject);
  connect(Button("help"), &QPushButton::clicked, this, [this] {
    // Help opens index.html from the help subfolder of the program folder with the system's
    // handler for local files.
    const auto page = m_Global.Folders().ProgramFolder() / "help" / "index.html";
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
  });

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);
  // FillScripts needs the "run" button created above, because it enables that button only when a
  // template was found; UpdateEnabled then sets the first enable states from the seeded boxes.
  FillScripts();
  UpdateEnabled();
  resize(860, 520);
}

TVerificationDialog::~TVerificationDialog() = default;

// Returns null for an unknown name; the callers here pass only names created in the constructor.
QCheckBox* TVerificationDialog::OptionBox(const QString& name) const {
  auto it = m_Options.find(name);
  return it == m_Options.end() ? nullptr : it->second;
}

QPushButton* TVerificationDialog::Button(const QString& name) const {
  auto it = m_Buttons.find(name);
  return it == m_Buttons.end() ? nullptr : it->second;
}

void TVerificationDialog::FillScripts() {
  // One entry per name among the runnable verification templates, in source order: the
  // first template of a name is the one run; a later one may only lend its caption, when
  // it speaks the program's language (or English) and the first does not.
  const std::string current = UpperCase(m_Global.Config().DefaultLanguage());
  struct TEntry {
    TTemplate* Script;
    std::string Caption;
  };
  std::vector<TEntry> entries;
  for (const TTemplateList* list :
       ScriptTemplateSources(&m_Model, &m_Global.UserDefinitions().SystemTemplates,
                             &m_Global.Definitions().SystemTemplates)) {
    for (TTemplate* t : *list) {
      // Skips templates with Language 0, disabled ones, non-main scripts and those of any other
      // category.
      if (t->Language == 0 || !t->Enabled || !t->MainScript || t->Category != scModelVerification)
        continue;
      // A blank or whitespace-only caption falls back to the template's name.
      const std::string caption = Trim(t->Caption).empty() ? t->Name : t->Caption;
      // Matches names without regard to case; the entry keeps the first template found in the
      // order ScriptTemplateSources returns the lists.
      auto same = std::find_if(entries.begin(), entries.end(),
                               [&](const TEntry& e) { return SameText(e.Script->Name, t->Name); });
      if (same == entries.end()) {
        entries.push_back({t, caption});
      } else if (UpperCase(same->Script->LanguageWin) != current &&
                 (UpperCase(t->LanguageWin) == current || SameText(t->LanguageWin, "enu"))) {
        same->Caption = caption;
      }
    }
  }
  // stable_sort keeps source order among captions that compare equal, and filling both lists from
  // the same sorted vector keeps combo index i and m_Templates[i] on the same template.
  std::stable_sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) {
    return CompareText(a.Caption, b.Caption) < 0;
  });
  m_Templates.clear();
  m_Scripts->clear();
  for (const TEntry& e : entries) {
    m_Templates.push_back(e.Script);
    m_Scripts->addItem(QString::fromStdString(e.Caption));
  }
  // The template chosen last time, else the one the generation runs.
  TSettingsStore store;
  store.LoadFromFile(m_Global.Folders().UserSettingsFile());
  // Falls back to kVerificationTemplate when nothing was saved. When no name matches, the combo
  // stays on the first item it received, or on -1 when it is empty.
  const std::string last = store.ReadString(kFormSection, kLastScript, kVerificationTemplate);
  for (std::size_t i = 0; i < m_Templates.size(); ++i)
    if (SameText(m_Templates[i]->Name, last)) m_Scripts->setCurrentIndex(static_cast<int>(i));
  Button("run")->setEnabled(!m_Templates.empty());
}

void TVerificationDialog::UpdateEnabled() {
  // Both boxes are looked up by names that OptionList always creates.
  const bool basic = OptionBox("basic")->isChecked();
  const bool erd = basic && OptionBox("erd")->isChecked();
  for (const auto& [name, box] : m_Options) {
    if (name == "basic") continue;
    // The duplicity boxes follow erd, which already includes basic; all other boxes follow basic.
    // A disabled box keeps its check state.
    box->setEnabled(name == "relduplicity" || name == "entduplicity" ? erd : basic);
  }
}

void TVerificationDialog::StoreOptions() {
  // Every switch is written back, but changed records only whether a value differed, so closing an
  // untouched dialog does not mark the model modified.
  bool changed = false;
  for (const TOption& o : OptionList()) {
    const bool on = OptionBox(QString::fromLatin1(o.Name))->isChecked();
    if (m_Model.*o.Switch != on) changed = true;
    m_Model.*o.Switch = on;
  }
  if (changed) m_Model.SetModified(true);
}

bool TVerificationDialog::Run() {
  const int index = m_Scripts->currentIndex();
  // Refuses re-entry while a script runs, and refuses an empty list or no selection.
  if (m_Running || index < 0 || index >= static_cast<int>(m_Templates.size())) return false;
  TTemplate& script = *m_Templates[static_cast<std::size_t>(index)];
  // Stored first so that TakeOptions below reads the values currently shown.
  StoreOptions();
  {
    // The file is loaded before writing so its other sections survive; the store lives only for
    // this one write.
    TSettingsStore store;
    store.LoadFromFile(m_Global.Folders().UserSettingsFile());
    store.WriteString(kFormSection, kLastScript, script.Name);
    store.SaveToFile(m_Global.Folders().UserSettingsFile());
  }
  TVerify verify(m_Model);
  verify.TakeOptions(m_Model);
  // Options the dialog disables do not act.
  verify.VerifyErd = verify.BasicVerification && verify.VerifyErd;
  verify.RelationshipDuplicity = verify.VerifyErd && verify.RelationshipDuplicity;
  verify.EntityDuplicity = verify.VerifyErd && verify.EntityDuplicity;
  verify.KeyWords = DefinitionKeyWords(m_Model);
  verify.ExpertMode = m_Global.Config().ExpertsOnly();
  // Collector lines and clears go to the message pane; the script's console goes to the log page,
  // always appended at the end even if the user moved the cursor.
  verify.OnOutput = [this](const std::string& line) { m_Pane->WriteLn(line); };
  verify.OnClear = [this] { m_Pane->Clear(); };
  TConsole log;
  log.OnWriteText = [this](const std::string& text) {
    m_Log->moveCursor(QTextCursor::End);
    m_Log->insertPlainText(QString::fromStdString(text));
  };
  log.OnWriteLine = [this](const std::string& text) {
    m_Log->moveCursor(QTextCursor::End);
    m_Log->insertPlainText(QString::fromStdString(text) + QLatin1Char('\n'));
  };
  log.OnClear = [this] { m_Log->clear(); };

  m_Pane->Clear();
  m_Summary->clear();
  m_Running = true;
  // All buttons, Exit included, stay disabled for the run and are enabled again after it returns
  // or throws one of the caught exceptions.
  for (auto& [name, b] : m_Buttons) b->setEnabled(false);
  // When an exception is caught, run keeps its default-constructed values for the Failed and
  // Started checks below.
  TScriptRunResult run;
  try {
    run = RunVerificationTemplate(script, m_Model, verify, log, &m_Global.ScriptLanguages());
  } catch (const EScriptingError& e) {
    log.OnWriteLine(e.what());
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
  }
  m_Running = false;
  for (auto& [name, b] : m_Buttons) b->setEnabled(true);
  // A failure the run itself reports, rather than one thrown, shows the box built by
  // ScriptErrorText.
  if (run.Failed)
    UserInteraction().ShowMessage(TMessageKind::Error, ScriptErrorText(run.Error), mbYes);
  // The counters are read from the collector after every run, failed or not.
  m_Summary->setText(QStringLiteral("Errors: %1   Warnings: %2   Hints: %3")
                         .arg(verify.CountErrors)
                         .arg(verify.CountWarnings)
                         .arg(verify.CountHints));
  // Reports whether the script started, not whether it succeeded.
  return run.Started;
}
