#pragma once
// The common form of the object edit dialogs: a caption, a tab widget, OK and Cancel, and
// the pages most dialogs share (comments, notes, user variables under "Advanced", the
// read-only DDL preview). OK runs the dialog's checks and saves only when they pass; the
// caller asks exec() whether anything was saved.
//
//   TNoteDialog dialog(model, note, parent);
//   if (dialog.exec() == QDialog::Accepted) designer.Reload();

#include <QDateTime>
#include <QDialog>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/tools.h"

class QDialogButtonBox;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TListVars;
class TUserVariablesEditor;

// The closing line of the soft checks' question.
inline constexpr const char* kMsgSaveQuestion = "Are you sure you want to save it?";

// Soft problems: none passes; otherwise the problems, one a line, then the question, in a
// warning with Yes, No and Cancel; only Yes passes.
bool ConfirmSoftProblems(const std::vector<std::string>& problems,
                         const char* question = kMsgSaveQuestion);
// Hard problems: none passes; otherwise they are shown, one a line, in an error box with
// OK, and the check fails.
bool ReportHardProblems(const std::vector<std::string>& problems);

class TEditDialogBase : public QDialog {
  Q_OBJECT

 public:
  TEditDialogBase(const QString& caption, QWidget* parent);

  QTabWidget* Tabs() const { return m_Tabs; }
  QDialogButtonBox* Buttons() const { return m_Buttons; }

  // Asks a name (prompt, proposal) in an input box titled like the dialog; none when
  // cancelled. Tests replace it.
  std::function<std::optional<std::string>(const QString& prompt, const QString& proposal)> AskName;

  // Runs Validate, then Save; closes only when Validate passes.
  void accept() override;
  void done(int result) override;

  // The settings file where each dialog keeps its placement (none: not kept).
  static void SetPlacementFile(const std::filesystem::path& file);
  // The settings section of a dialog's placement, named after its caption.
  static std::string PlacementSection(const QString& caption);

 protected:
  // True when the input may be saved (the dialog asks what it has to ask).
  virtual bool Validate() { return true; }
  // Writes the input into the object.
  virtual void Save() {}

  // A page holding one plain text (no word wrap) with the given object name.
  QPlainTextEdit* AddTextPage(const QString& caption, const QString& objectName,
                              const std::string& text, bool readOnly = false);
  QPlainTextEdit* AddTextPage(const QString& caption, const QString& objectName,
                              const TStrings& lines, bool readOnly = false);
  // The "Advanced" page with the user variables of the object.
  TUserVariablesEditor* AddAdvancedPage(TListVars& variables);
  // The read-only "&DDL" page; the text is filled by RefreshDdl when the page is shown.
  QPlainTextEdit* AddDdlPage();
  // The DDL preview of the object as edited now (empty: no preview).
  virtual std::string PreviewDdl() { return {}; }
  // An extra button beside OK and Cancel.
  QPushButton* AddButton(const QString& text, const QString& objectName);
  // The OK button captioned "&Close" (for dialogs that save as they go), with the close
  // icon where the style puts icons on dialog buttons; Cancel is hidden.
  void OkBecomesClose();
  // A widget's page with a vertical layout.
  QWidget* AddPage(const QString& caption, QVBoxLayout*& layout);

 private:
  void RefreshDdl();
  void showEvent(QShowEvent* event) override;

  QTabWidget* m_Tabs = nullptr;
  QDialogButtonBox* m_Buttons = nullptr;
  QPlainTextEdit* m_Ddl = nullptr;
  bool m_PlacementRestored = false;
};

// Joins the lines of a plain text edit into the stored line list form.
TStrings LinesOf(const QPlainTextEdit& edit);
std::string TextOf(const QPlainTextEdit& edit);

// Date-times of the model (days since 30 December 1899, local time) and Qt's.
QDateTime DateTimeFromDays(double days);
double DaysFromDateTime(const QDateTime& time);
