#pragma once
// TScriptRunDialog: the dialog that runs a script template ("Execute script" and the report
// dialogs built on it). It lists the templates that qualify, runs the chosen one's
// "DefineVariables" so that the "&Settings" page shows its variables, shows its properties,
// and runs it with "&Run" while the "&Log" page shows what the script writes. "Stop" sets
// the abort flag, which the script reads when it writes to the log. Closing while a run is
// busy asks whether to abort it.
//
//   TScriptRunDialog dialog(global, &model, frame);      // every qualifying template
//   dialog.exec();

#include <QDialog>
#include <string>
#include <vector>

#include "script/ScriptRuns.h"
#include "script/TemplateVariables.h"
#include "script/report/ReportRuns.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TConsole;
class TGlobal;
class TModel;
class TStopButton;
class TVariableEditor;

// The engine's error box text: "Source: ...", "Description: ...", "Line n", "Column n"
// (one-based), shown with one button, Yes.
std::string ScriptErrorText(const TScriptErrorInfo& error);
void ShowScriptError(const TScriptErrorInfo& error);

class TScriptRunDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kMsgAbortScript =
      "Executing script !!!\r\nAbort executing process ?";

  // model: the current model, or none. onlyTemplate: the "Execute script" dialog a script
  // opens, listing only that name. procedure: what "&Run" calls ("Main" when empty).
  TScriptRunDialog(TGlobal& global, TModel* model, QWidget* parent = nullptr,
                   const std::string& onlyTemplate = {}, const std::string& procedure = {});
  ~TScriptRunDialog() override;

  QComboBox* TemplateBox() const { return m_TemplateBox; }
  // The localized-version list of the report dialogs; none in the others.
  QComboBox* VariantBox() const { return m_VariantBox; }
  QTabWidget* Pages() const { return m_Pages; }
  TVariableEditor* Settings() const { return m_Settings; }
  QPlainTextEdit* LogPage() const { return m_Log; }
  QPushButton* RunButton() const { return m_Run; }
  QPushButton* ExitButton() const { return m_Exit; }
  TStopButton* Stop() const { return m_Stop; }
  // The output file of the report dialogs; none in the others.
  QLineEdit* OutputFile() const { return m_Output; }
  QPushButton* ViewButton() const { return m_View; }

  // The template that runs: the chosen entry's, or its chosen language variant.
  TTemplate* CurrentTemplate() const { return m_Current; }
  const std::vector<TTemplateVariable>& Variables() const { return m_Variables; }
  bool Busy() const { return m_Busy; }
  // What "&Run" does; false when nothing ran or the script failed.
  bool Run();
  // The last run's outcome.
  const TScriptRunResult& LastRun() const { return m_LastRun; }

 protected:
  // Report dialogs: the kind decides the list, the language variants and the output file.
  struct TReportSetup {
    TReportKind Kind;
    QString RunCaption;   // "&Generate"
    QString AbortPrompt;  // asked when closing while busy
    QString SettingsKey;  // where the last template is remembered
  };
  TScriptRunDialog(TGlobal& global, TModel* model, QWidget* parent, const TReportSetup& report);

  // Fills the template list and chooses the remembered entry; the derived dialog calls it
  // once its own pages are built.
  void Populate();
  // A page of the report's own settings, before "&Settings".
  void AddReportPage(QWidget* page, const QString& caption);
  // The run of the chosen template with the dialog's values; the report dialogs write their
  // output file.
  virtual TScriptRunResult RunTemplate(TTemplate& script, TConsole& log,
                                       std::vector<TTemplateVariable>& variables);
  // Called after a run that did not fail (report dialogs remember the output file).
  virtual void AfterRun() {}
  // The output file for a template, when the dialog has none yet.
  virtual std::string DefaultOutputFile(const TTemplate&) const { return {}; }
  // The output file chooser's default extension and filter.
  virtual QString OutputFilter() const { return {}; }
  virtual QString OutputExtension() const { return {}; }

  void closeEvent(QCloseEvent* event) override;
  void reject() override;

  TGlobal& m_Global;
  TModel* m_Model;
  std::vector<const TTemplateList*> m_Sources;

 private:
  void Build(bool report);
  std::vector<TReportEntry> Entries() const;
  void TemplateChosen(int index);
  void VariantChosen(int index);
  void ShowTemplate(TTemplate* script);
  void ShowProperties(const TTemplate* script);
  void DefineTemplateVariables(TTemplate& script, TConsole& log);
  void SetBusy(bool busy);
  void ChooseOutputFile();
  void ViewOutput();
  void AppendLog(const QString& text, bool newLine);
  std::string Language() const;
  void RememberTemplate() const;
  std::string RememberedTemplate() const;

  bool m_IsReport = false;
  TReportKind m_Kind = TReportKind::Rtf;
  std::string m_OnlyTemplate;
  std::string m_Procedure = "Main";
  QString m_AbortPrompt;
  QString m_SettingsKey;
  std::string m_PreviousLanguage;
  std::vector<TReportEntry> m_Entries;
  std::vector<TTemplate*> m_VariantTemplates;
  TTemplate* m_Current = nullptr;
  std::vector<TTemplateVariable> m_Variables;
  TScriptRunResult m_LastRun;
  bool m_Busy = false;
  bool m_CloseAfterRun = false;

  QComboBox* m_TemplateBox = nullptr;
  QComboBox* m_VariantBox = nullptr;
  QTabWidget* m_Pages = nullptr;
  TVariableEditor* m_Settings = nullptr;
  QPlainTextEdit* m_Log = nullptr;
  QPushButton* m_Run = nullptr;
  QPushButton* m_Exit = nullptr;
  QPushButton* m_Help = nullptr;
  TStopButton* m_Stop = nullptr;
  QLineEdit* m_Output = nullptr;
  QPushButton* m_View = nullptr;
  QPushButton* m_Choose = nullptr;
  int m_ReportPages = 0;
};
