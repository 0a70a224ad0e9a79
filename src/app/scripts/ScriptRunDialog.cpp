/*
 * Runs template scripts in a dialog, either as the general "Execute script" dialog that lists
 * qualifying templates, or, through the second constructor, as a report dialog with a variant
 * list, an output file row and pages that subclasses add. Choosing a template runs its
 * "DefineVariables" to fill the Settings page. Run hands a copy of the variables and a console
 * wired to the Log page to the virtual RunTemplate, and calls AfterRun on success. The chosen
 * template's name is saved in the user settings file under a key for each dialog, and Populate
 * selects it again. Closing during a run asks whether to abort, and the dialog closes once the run
 * returns.
 */
#include "app/scripts/ScriptRunDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "app/config/SettingsStore.h"
#include "app/config/glob.h"
#include "app/frame/QtUserInteraction.h"
#include "app/frame/StopButton.h"
#include "app/scripts/VariableEditor.h"
#include "core/Dates.h"
#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"
#include "platform/UserInteraction.h"
#include "script/Console.h"
#include "script/ScriptingError.h"

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The settings key is appended after a backslash, e.g. Desktop\ScriptRun\ExecScript for the script
// dialog.
constexpr const char* kSection = "Desktop\\ScriptRun";

// The properties page lists these, in this order.
constexpr const char* kPropertyCaptions[] = {
    "Template name:", "Author:", "Company:", "Version:", "Created:", "Modified:", "Description:"};

std::string DateText(TDateTime value) {
  // A zero date is shown as an empty field rather than as a date.
  return value == 0 ? std::string() : ShortDateText(value) + " " + ShortTimeText(value);
}

// Templates the "Execute script" dialog offers: those with a script language, enabled and
// main scripts, of any category that is not run by a dialog or an event of its own.
bool QualifiesForScriptRun(const TTemplate& t) {
  return t.Language != 0 && t.Enabled && t.MainScript && t.Category != scHtmlReports &&
         t.Category != scRtfReports && t.Category != scEvents;
}

}  // namespace

std::string ScriptErrorText(const TScriptErrorInfo& error) {
  return "Source: " + error.Source + "\r\nDescription: " + error.Description + "\r\nLine " +
         std::to_string(error.Line + 1) + "\r\nColumn " + std::to_string(error.Column + 1);
}

void ShowScriptError(const TScriptErrorInfo& error) {
  // A single button, because the message only informs the user.
  UserInteraction().ShowMessage(TMessageKind::Error, ScriptErrorText(error), mbYes);
}

// A non-blank onlyTemplate limits the list to the template of that name, and it is also selected
// first.
TScriptRunDialog::TScriptRunDialog(TGlobal& global, TModel* model, QWidget* parent,
                                   const std::string& onlyTemplate, const std::string& procedure)
    : QDialog(parent),
      m_Global(global),
      m_Model(model),
      m_OnlyTemplate(Trim(onlyTemplate)),
      m_AbortPrompt(QString::fromUtf8(kMsgAbortScript)),
      m_SettingsKey(QStringLiteral("ExecScript")) {
  // A blank procedure keeps the member's default procedure name.
  if (!Trim(procedure).empty()) m_Procedure = Trim(procedure);
  setWindowTitle(QStringLiteral("Execute script"));
  Build(false);
  Populate();
}

// Unlike the script constructor, this one does not call Populate, so the template list stays empty
// until Populate is called.
TScriptRunDialog::TScriptRunDialog(TGlobal& global, TModel* model, QWidget* parent,
                                   const TReportSetup& report)
    : QDialog(parent),
      m_Global(global),
      m_Model(model),
      m_IsReport(true),
      m_Kind(report.Kind),
      m_AbortPrompt(report.AbortPrompt),
      m_SettingsKey(report.SettingsKey) {
  Build(true);
  m_Run->setText(report.RunCaption);
}

TScriptRunDialog::~TScriptRunDialog() = default;

void TScriptRunDialog::Build(bool report) {
  setObjectName(m_SettingsKey);
  // Entries keeps the first template of each name, so the order of these lists decides which
  // duplicate wins.
  m_Sources = ScriptTemplateSources(m_Model, &m_Global.UserDefinitions().SystemTemplates,
                                    &m_Global.Definitions().SystemTemplates);
  auto* top = new QVBoxLayout(this);

  auto* chooser = new QFormLayout;
  m_TemplateBox = new QComboBox(this);
  m_TemplateBox->setObjectName(QStringLiteral("template"));
  m_TemplateBox->setMinimumContentsLength(30);
  auto* scriptLabel = new QLabel(QStringLiteral("&Skript"), this);
  scriptLabel->setBuddy(m_TemplateBox);
  chooser->addRow(scriptLabel, m_TemplateBox);
  // These widgets stay null in the script dialog; TemplateChosen only touches them after checking
  // m_IsReport.
  if (report) {
    m_VariantBox = new QComboBox(this);
    m_VariantBox->setObjectName(QStringLiteral("variant"));
    auto* variantLabel = new QLabel(QStringLiteral("L&ocalized script version"), this);
    variantLabel->setBuddy(m_VariantBox);
    chooser->addRow(variantLabel, m_VariantBox);
    auto* outputRow = new QHBoxLayout;
    m_Output = new QLineEdit(this);
    m_Output->setObjectName(QStringLiteral("output"));
    m_Choose = new QPushButton(QStringLiteral("..."), this);
    m_Choose->setObjectName(QStringLiteral("chooseoutput"));
    m_Choose->setToolTip(QStringLiteral("Choose the output file"));
    // Wide enough for "...." plus 16 pixels of padding.
    m_Choose->setFixedWidth(m_Choose->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    m_View = new QPushButton(QStringLiteral("&View"), this);
    m_View->setObjectName(QStringLiteral("view"));
    outputRow->addWidget(m_Output, 1);
    outputRow->addWidget(m_Choose);
    outputRow->addWidget(m_View);
    auto* outputLabel = new QLabel(QStringLiteral("Output &file"), this);
    outputLabel->setBuddy(m_Output);
    chooser->addRow(outputLabel, outputRow);
    connect(m_Choose, &QPushButton::clicked, this, &TScriptRunDialog::ChooseOutputFile);
    connect(m_View, &QPushButton::clicked, this, &TScriptRunDialog::ViewOutput);
    // activated fires only on a user's choice, not on setCurrentIndex, so filling the boxes in
    // code does not call back into these slots.
    connect(m_VariantBox, &QComboBox::activated, this, &TScriptRunDialog::VariantChosen);
  }
  top->addLayout(chooser);

  m_Pages = new QTabWidget(this);
  m_Pages->setObjectName(QStringLiteral("pages"));
  m_Settings = new TVariableEditor;
  m_Settings->setObjectName(QStringLiteral("settings"));
  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidget(m_Settings);
  // The tabs start as Settings, Properties and Log; report pages are inserted in front of them.
  m_Pages->addTab(scroll, QStringLiteral("&Settings"));

  auto* properties = new QWidget;
  auto* form = new QFormLayout(properties);
  // Each caption gets an empty value label; ShowProperties fills the labels in this same order.
  for (const char* caption : kPropertyCaptions) {
    auto* value = new QLabel(properties);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(QString::fromUtf8(caption), value);
  }
  properties->setObjectName(QStringLiteral("properties"));
  m_Pages->addTab(properties, QStringLiteral("&Properties"));

  m_Log = new QPlainTextEdit;
  m_Log->setObjectName(QStringLiteral("log"));
  m_Log->setReadOnly(true);
  m_Log->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_Pages->addTab(m_Log, QStringLiteral("&Log"));
  top->addWidget(m_Pages, 1);

  auto* buttons = new QHBoxLayout;
  m_Stop = new TStopButton(this);
  buttons->addWidget(m_Stop);
  buttons->addStretch(1);
  m_Run = new QPushButton(QStringLiteral("&Run"), this);
  m_Run->setObjectName(QStringLiteral("run"));
  m_Run->setDefault(true);
  m_Exit = new QPushButton(QStringLiteral("E&xit"), this);
  m_Exit->setObjectName(QStringLiteral("exit"));
  m_Help = new QPushButton(QStringLiteral("&Help"), this);
  m_Help->setObjectName(QStringLiteral("help"));
  for (QPushButton* b : {m_Run, m_Exit, m_Help}) buttons->addWidget(b);
  top->addLayout(buttons);

  connect(m_Run, &QPushButton::clicked, this, [this] { Run(); });
  connect(m_Exit, &QPushButton::clicked, this, &QDialog::close);
  connect(m_Help, &QPushButton::clicked, this, [this] {
    const fs::path page = m_Global.Folders().ProgramFolder() / "help" / "index.html";
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(page.string())));
  });
  // Populate calls TemplateChosen itself, since setting the index in code does not emit activated.
  connect(m_TemplateBox, &QComboBox::activated, this, &TScriptRunDialog::TemplateChosen);
  resize(620, 480);
}

void TScriptRunDialog::AddReportPage(QWidget* page, const QString& caption) {
  // Each report page goes after the earlier ones and before Settings. With two pages the tabs are
  // 0–1 reports, 2 Settings, 3 Properties, the index ShowProperties computes as m_ReportPages + 1.
  m_Pages->insertTab(m_ReportPages++, page, caption);
  m_Pages->setCurrentIndex(0);
}

std::string TScriptRunDialog::Language() const {
  return m_Global.Config().DefaultLanguage();
}

std::vector<TReportEntry> TScriptRunDialog::Entries() const {
  // Report dialogs get their list from ReportEntries for their kind and the configured language.
  if (m_IsReport) return ReportEntries(m_Sources, m_Kind, Language());
  std::vector<TReportEntry> entries;
  for (const TTemplateList* list : m_Sources)
    for (TTemplate* t : *list) {
      if (!QualifiesForScriptRun(*t)) continue;
      // The name is compared case-insensitively.
      if (!m_OnlyTemplate.empty() && !SameText(t->Name, m_OnlyTemplate)) continue;
      // A later template with a name already listed (compared case-insensitively) is skipped.
      if (std::any_of(entries.begin(), entries.end(),
                      [t](const TReportEntry& e) { return SameText(e.Name, t->Name); }))
        continue;
      // A template without a caption is listed under its name.
      entries.push_back({t->Name, t->Caption.empty() ? t->Name : t->Caption, t});
    }
  // Sorted by name, not by caption.
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const TReportEntry& a, const TReportEntry& b) { return CompareText(a.Name, b.Name) < 0; });
  return entries;
}

void TScriptRunDialog::Populate() {
  m_Entries = Entries();
  m_TemplateBox->clear();
  for (const TReportEntry& e : m_Entries) m_TemplateBox->addItem(Q(e.Caption), Q(e.Name));
  // With nothing to offer, Run is disabled and the properties and settings are cleared.
  if (m_Entries.empty()) {
    m_Run->setEnabled(false);
    ShowTemplate(nullptr);
    return;
  }
  int chosen = 0;
  const std::string remembered = RememberedTemplate();
  // The last case-insensitive match wins; with no match the first entry is chosen.
  for (std::size_t i = 0; i < m_Entries.size(); ++i)
    if (SameText(m_Entries[i].Name, remembered)) chosen = static_cast<int>(i);
  m_TemplateBox->setCurrentIndex(chosen);
  TemplateChosen(chosen);
}

void TScriptRunDialog::TemplateChosen(int index) {
  if (index < 0 || index >= static_cast<int>(m_Entries.size())) return;
  const TReportEntry& entry = m_Entries[static_cast<std::size_t>(index)];
  if (!m_IsReport) {
    // Choosing the shown template again keeps its settings.
    if (entry.Template != m_Current) ShowTemplate(entry.Template);
    return;
  }
  // Choosing a report name rebuilds the variant list; ChooseReportVariant picks one from the
  // configured language and the language last chosen by hand.
  m_VariantTemplates = ReportVariants(m_Sources, m_Kind, entry.Name);
  TTemplate* chosen =
      ChooseReportVariant(m_Sources, m_Kind, entry.Name, Language(), m_PreviousLanguage);
  m_VariantBox->clear();
  for (TTemplate* t : m_VariantTemplates) {
    // Variants are shown by their LanguageWin, trimmed and in upper case.
    m_VariantBox->addItem(Q(UpperCase(Trim(t->LanguageWin))));
    if (t == chosen) m_VariantBox->setCurrentIndex(m_VariantBox->count() - 1);
  }
  // The output path is filled only while it is empty, so a path the user entered survives changes
  // of template.
  if (m_Output->text().isEmpty() && chosen) m_Output->setText(Q(DefaultOutputFile(*chosen)));
  if (chosen != m_Current) ShowTemplate(chosen);
}

void TScriptRunDialog::VariantChosen(int index) {
  if (index < 0 || index >= static_cast<int>(m_VariantTemplates.size())) return;
  TTemplate* t = m_VariantTemplates[static_cast<std::size_t>(index)];
  // The remembered language steers the variant picked for the next template.
  m_PreviousLanguage = t->LanguageWin;
  if (t != m_Current) ShowTemplate(t);
}

// A fresh variable list from the template's "DefineVariables" (its top-level code runs
// too); the log is not wired yet, so that only a missing procedure shows on the log page.
void TScriptRunDialog::ShowTemplate(TTemplate* script) {
  m_Current = script;
  // Cleared first, so a template that defines no variables shows an empty Settings page.
  m_Variables.clear();
  ShowProperties(script);
  // Templates with language 0 have no script to run.
  if (script && script->Language != 0) {
    TConsole silent;
    try {
      DefineTemplateVariables(*script, silent);
    } catch (const EScriptingError& e) {
      AppendLog(Q(e.what()), true);
    }
  }
  m_Settings->Show(m_Variables);
}

void TScriptRunDialog::DefineTemplateVariables(TTemplate& script, TConsole& log) {
  // Runs the template's "DefineVariables" procedure, which fills m_Variables.
  RunDialogTemplate(script, "DefineVariables", m_Model, log, m_Variables,
                    &m_Global.ScriptLanguages());
}

void TScriptRunDialog::ShowProperties(const TTemplate* script) {
  // The Properties tab sits after the report pages and Settings; its layout is the form that Build
  // created.
  auto* form = static_cast<QFormLayout*>(m_Pages->widget(m_ReportPages + 1)->layout());
  const std::string values[] = {script ? script->Name : std::string(),
                                script ? script->Author : std::string(),
                                script ? script->Company : std::string(),
                                script ? script->Version : std::string(),
                                script ? DateText(script->Created) : std::string(),
                                script ? DateText(script->Modified) : std::string(),
                                script ? script->Description : std::string()};
  // Row i takes values[i]; the seven values follow kPropertyCaptions.
  for (int row = 0; row < form->rowCount(); ++row)
    if (auto* value = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget()))
      value->setText(Q(values[row]));
}

void TScriptRunDialog::AppendLog(const QString& text, bool newLine) {
  QTextCursor end(m_Log->document());
  end.movePosition(QTextCursor::End);
  end.insertText(newLine ? text + QLatin1Char('\n') : text);
  m_Log->ensureCursorVisible();
}

void TScriptRunDialog::SetBusy(bool busy) {
  m_Busy = busy;
  // The stop button is left enabled, since it is the way to interrupt the run.
  for (QPushButton* b : {m_Run, m_Exit, m_Help}) b->setEnabled(!busy);
  // Switches to the Log page so output is visible while the script runs.
  if (busy) m_Pages->setCurrentWidget(m_Log);
  // Lets pending input and paint events through before the run takes over.
  UserInteraction().ProcessPendingInput();
}

TScriptRunResult TScriptRunDialog::RunTemplate(TTemplate& script, TConsole& log,
                                               std::vector<TTemplateVariable>& variables) {
  // Runs the procedure named by m_Procedure; the report dialogs override this method.
  return RunDialogTemplate(script, m_Procedure, m_Model, log, variables,
                           &m_Global.ScriptLanguages());
}

bool TScriptRunDialog::Run() {
  if (!m_Current || m_Busy) return false;
  // The template is remembered even when the run then fails.
  RememberTemplate();
  // Writes the edited values back into m_Variables before they are copied for the run.
  m_Settings->Store(m_Variables);
  TConsole log;
  log.OnWriteText = [this](const std::string& text) { AppendLog(Q(text), false); };
  log.OnWriteLine = [this](const std::string& text) { AppendLog(Q(text), true); };
  log.OnClear = [this] { m_Log->clear(); };
  // Reset so that a run ending in an exception leaves Started false and counts as not ok.
  m_LastRun = {};
  SetBusy(true);
  {
    TLongWork work(*m_Stop);
    try {
      // The run works on a copy; m_Variables, and so the Settings page, are not changed by the
      // script.
      std::vector<TTemplateVariable> variables = m_Variables;
      m_LastRun = RunTemplate(*m_Current, log, variables);
    } catch (const EScriptingError& e) {
      AppendLog(Q(e.what()), true);
    } catch (const std::exception& e) {
      ShowErrorMessage(e.what());
    }
  }
  SetBusy(false);
  // Started false (after an exception), Failed or Aborted all count as not ok, and AfterRun is
  // skipped.
  const bool ok = m_LastRun.Started && !m_LastRun.Failed && !m_LastRun.Aborted;
  if (m_LastRun.Failed) ShowScriptError(m_LastRun.Error);
  if (ok) AfterRun();
  // Set by closeEvent when the user chose to abort during the run.
  if (m_CloseAfterRun) close();
  return ok;
}

void TScriptRunDialog::closeEvent(QCloseEvent* event) {
  if (!m_Busy) {
    // Outside a run, the dialog closes normally.
    QDialog::closeEvent(event);
    return;
  }
  event->ignore();
  // Any answer but Yes lets the run go on and keeps the dialog open.
  if (UserInteraction().ShowMessage(TMessageKind::Warning, m_AbortPrompt.toStdString(),
                                    mbYes | mbNo | mbCancel) != TModalResult::Yes)
    return;
  // The run stops at its next log output; the dialog closes once it has.
  UserInteraction().SetAbortRequested(true);
  // Run closes the dialog when its call returns.
  m_CloseAfterRun = true;
}

void TScriptRunDialog::reject() {
  // Escape goes the way of the close box, with its question while busy.
  if (m_Busy) {
    close();
    return;
  }
  QDialog::reject();
}

void TScriptRunDialog::ChooseOutputFile() {
  QFileDialog dialog(this, QStringLiteral("Output file"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilter(OutputFilter());
  dialog.setDefaultSuffix(OutputExtension());
  // Preselects the current path in the file dialog.
  if (!m_Output->text().isEmpty()) dialog.selectFile(m_Output->text());
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    m_Output->setText(dialog.selectedFiles().front());
}

void TScriptRunDialog::ViewOutput() {
  const QString file = m_Output->text();
  // An empty or missing path gets the same message.
  if (file.isEmpty() || !QFileInfo::exists(file)) {
    ShowErrorMessage("File " + file.toStdString() + " doesn't exist.");
    return;
  }
  // A relative path is resolved against the working directory before it is opened.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

void TScriptRunDialog::RememberTemplate() const {
  const int index = m_TemplateBox->currentIndex();
  // Nothing is stored when no entry is selected.
  if (index < 0 || index >= static_cast<int>(m_Entries.size())) return;
  TSettingsStore store;
  // The whole settings file is loaded first, so that saving keeps its other values.
  store.LoadFromFile(m_Global.Folders().UserSettingsFile());
  store.WriteString(std::string(kSection) + "\\" + m_SettingsKey.toStdString(), "Template",
                    m_Entries[static_cast<std::size_t>(index)].Name);
  store.SaveToFile(m_Global.Folders().UserSettingsFile());
}

std::string TScriptRunDialog::RememberedTemplate() const {
  // A template fixed by the constructor takes precedence over the stored choice.
  if (!m_OnlyTemplate.empty()) return m_OnlyTemplate;
  TSettingsStore store;
  store.LoadFromFile(m_Global.Folders().UserSettingsFile());
  return store.ReadString(std::string(kSection) + "\\" + m_SettingsKey.toStdString(), "Template",
                          "");
}
