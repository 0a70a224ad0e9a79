/*
 * Implements the script window. The constructor builds a bar with the language list, load, save,
 * stop and run buttons above a splitter that holds a QScintilla editor and a read-only console.
 * Edits and language changes set a modified flag, which the title shows as " *"; m_Loading keeps
 * LoadFile's own changes from setting it. Run connects a TConsole's callbacks to the console pane
 * and runs the editor text's "Main" procedure against the model the callback returns, then marks
 * the failing line. Closing during a run requests an abort instead; closing with unsaved changes
 * asks whether to save.
 */
#include "app/scripts/RunScriptWindow.h"

#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qsciscintilla.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/config/ListScriptLang.h"
#include "app/config/glob.h"
#include "app/frame/QtUserInteraction.h"
#include "app/frame/StopButton.h"
#include "app/scripts/ScriptRunDialog.h"
#include "app/scripts/VbScriptLexer.h"
#include "core/tools.h"
#include "platform/UserDialogs.h"
#include "platform/UserInteraction.h"
#include "script/Console.h"
#include "script/ScriptingError.h"

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// The file a user picks, through the program's dialogs when they are installed.
std::optional<std::string> PickFile(QWidget* parent, bool save, const char* filter,
                                    const std::string& current) {
  // The setup carries the filter, "js" and the folder of the current file; with no current file
  // that folder is an empty string.
  const TFileDialogSetup setup{
      filter, "js", current.empty() ? std::string() : fs::path(current).parent_path().string()};
  // When UserDialogs() returns an instance, it alone decides the result; the Qt dialogs below
  // serve only when none is installed.
  if (IUserDialogs* dialogs = UserDialogs())
    return save ? dialogs->ChooseFileToSave(setup) : dialogs->ChooseFileToOpen(setup);
  // The program's "caption|pattern|..." filter string is converted to the form QFileDialog takes.
  const QString qfilter = TQtUserInteraction::DialogFilter(filter);
  const QString chosen = save ? QFileDialog::getSaveFileName(parent, QStringLiteral("Save script"),
                                                             Q(current), qfilter)
                              : QFileDialog::getOpenFileName(parent, QStringLiteral("Load script"),
                                                             Q(current), qfilter);
  // A cancelled Qt dialog gives an empty string, which becomes nullopt so that callers do nothing.
  if (chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

}  // namespace

TRunScriptWindow::TRunScriptWindow(TGlobal& global, std::function<TModel*()> currentModel,
                                   QWidget* parent)
    : QDialog(parent), m_Global(global), m_CurrentModel(std::move(currentModel)) {
  setObjectName(QStringLiteral("runscript"));
  // Closing only hides the window, so the same instance keeps its text and file name and can be
  // shown again.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* top = new QVBoxLayout(this);

  auto* bar = new QHBoxLayout;
  auto* languageLabel = new QLabel(QStringLiteral("&Language"), this);
  m_Language = new QComboBox(this);
  m_Language->setObjectName(QStringLiteral("language"));
  // A language name that appears more than once is listed only once, with the first item's number
  // as data; UpdateLexer reads that number.
  for (const TListScriptLang::TItem& item : global.ScriptLanguages().Items())
    if (m_Language->findText(Q(item.Name)) < 0) m_Language->addItem(Q(item.Name), item.Number);
  languageLabel->setBuddy(m_Language);
  auto* load = new QPushButton(QStringLiteral("L&oad..."), this);
  load->setObjectName(QStringLiteral("load"));
  auto* save = new QPushButton(QStringLiteral("&Save..."), this);
  save->setObjectName(QStringLiteral("save"));
  m_Run = new QPushButton(QStringLiteral("&Run"), this);
  m_Run->setObjectName(QStringLiteral("run"));
  m_Stop = new TStopButton(this);
  bar->addWidget(languageLabel);
  bar->addWidget(m_Language);
  bar->addSpacing(12);
  bar->addWidget(load);
  bar->addWidget(save);
  bar->addStretch(1);
  bar->addWidget(m_Stop);
  bar->addWidget(m_Run);
  top->addLayout(bar);

  auto* split = new QSplitter(Qt::Vertical, this);
  m_Editor = new QsciScintilla(split);
  m_Editor->setObjectName(QStringLiteral("editor"));
  m_Editor->setUtf8(true);
  m_Editor->setMarginLineNumbers(0, true);
  // Wide enough for four-digit line numbers.
  m_Editor->setMarginWidth(0, QStringLiteral("0000"));
  // The horizontal scroll bar only when a line is wider than the editor.
  m_Editor->setScrollWidth(1);
  m_Editor->setScrollWidthTracking(true);
  m_Editor->setAutoIndent(true);
  m_Editor->setIndentationsUseTabs(false);
  m_Editor->setTabWidth(2);
  m_Editor->setCaretLineVisible(true);
  m_Editor->setCaretLineBackgroundColor(QColor(0xf4, 0xf4, 0xff));
  m_Editor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
  // The line of the last error, marked until the next run.
  m_Editor->markerDefine(QsciScintilla::Background, kErrorMarker);
  m_Editor->setMarkerBackgroundColor(QColor(0xff, 0xd8, 0xd8), kErrorMarker);
  // Both lexers are children of the window and are kept for the life of the window, so switching
  // languages only swaps which one the editor uses.
  m_JsLexer = new QsciLexerJavaScript(this);
  m_JsLexer->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_VbLexer = new TVbScriptLexer(this);
  m_Console = new QPlainTextEdit(split);
  m_Console->setObjectName(QStringLiteral("console"));
  m_Console->setReadOnly(true);
  m_Console->setPlaceholderText(QStringLiteral("Console: what the script writes to Log"));
  m_Console->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // The editor gets three parts of the height for every one part the console gets.
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  top->addWidget(split, 1);

  // A language change re-highlights the text and counts as an edit, unless it comes from LoadFile
  // picking the language of a file it is loading.
  connect(m_Language, &QComboBox::currentIndexChanged, this, [this] {
    UpdateLexer();
    if (!m_Loading) m_Modified = true;
    UpdateTitle();
  });
  // setText in LoadFile also fires this signal; m_Loading keeps a freshly loaded file unmodified.
  connect(m_Editor, &QsciScintilla::textChanged, this, [this] {
    if (m_Loading) return;
    m_Modified = true;
    UpdateTitle();
  });
  connect(load, &QPushButton::clicked, this, &TRunScriptWindow::ChooseFileToLoad);
  // The button always asks for a name, even when the window already has a file.
  connect(save, &QPushButton::clicked, this, [this] { SaveFile({}, true); });
  connect(m_Run, &QPushButton::clicked, this, [this] { Run(); });

  // The first highlighting follows whichever language the list shows first.
  UpdateLexer();
  UpdateTitle();
  resize(760, 560);
}

TRunScriptWindow::~TRunScriptWindow() {
  // Detaches the lexer while the editor and both lexers still exist.
  m_Editor->setLexer(nullptr);
}

QsciLexer* TRunScriptWindow::Lexer() const {
  return m_Editor->lexer();
}

std::string TRunScriptWindow::Language() const {
  return m_Language->currentText().toStdString();
}

void TRunScriptWindow::SetLanguage(const std::string& name) {
  // MatchFixedString compares case-insensitively, so "jscript" finds "JScript"; an unknown name
  // leaves the current language as it is.
  const int at = m_Language->findText(Q(name), Qt::MatchFixedString);
  if (at >= 0) m_Language->setCurrentIndex(at);
}

// VBScript highlighting for language 2, the other one otherwise.
void TRunScriptWindow::UpdateLexer() {
  // Compares the number stored with the list item; every other language, Perl included, gets the
  // JavaScript lexer.
  const bool vb = m_Language->currentData().toInt() == TListScriptLang::kVBScript;
  QsciLexer* wanted = vb ? m_VbLexer : m_JsLexer;
  if (m_Editor->lexer() != wanted) m_Editor->setLexer(wanted);
  // Line numbers, their font and the margin width are set again after each lexer change, so the
  // margin looks the same for every language.
  m_Editor->setMarginLineNumbers(0, true);
  m_Editor->setMarginsFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  m_Editor->setMarginWidth(0, QStringLiteral("0000"));
}

void TRunScriptWindow::UpdateTitle() {
  QString title = QStringLiteral("Run script");
  // Only the file's name is shown, not its folder.
  if (!m_FileName.empty())
    title += QStringLiteral(" - ") + Q(fs::path(m_FileName).filename().string());
  if (m_Modified) title += QStringLiteral(" *");
  setWindowTitle(title);
}

void TRunScriptWindow::ChooseFileToLoad() {
  // A cancelled pick leaves the editor and the file name untouched.
  if (const auto file = PickFile(this, false, kOpenFilter, m_FileName)) LoadFile(*file);
}

bool TRunScriptWindow::LoadFile(const std::string& fileName) {
  // Read in binary so the bytes arrive unchanged; EnsureUtf8 then prepares them for the editor.
  std::ifstream in(fileName, std::ios::binary);
  // Any failure to open gets this message, not only a missing file.
  if (!in) {
    ShowErrorMessage("File " + fileName + " doesn't exist.");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  m_Loading = true;
  // The language is set inside the m_Loading span so that it does not mark the script as modified.
  const std::string language = ScriptLanguageOfFile(fileName);
  if (!language.empty()) SetLanguage(language);
  m_Editor->setText(Q(EnsureUtf8(text.str())));
  m_Loading = false;
  m_FileName = fileName;
  m_Modified = false;
  UpdateTitle();
  return true;
}

bool TRunScriptWindow::SaveFile(const std::string& fileName, bool ask) {
  // An explicit name wins over the window's file. With m_FileName "a.js": SaveFile() writes a.js
  // without asking, SaveFile({}, true) asks, and SaveFile("b.js", true) writes b.js without
  // asking, because ask only matters when no name is passed.
  std::string target = fileName.empty() ? m_FileName : fileName;
  if (target.empty() || (ask && fileName.empty())) {
    const auto chosen = PickFile(this, true, kSaveFilter, m_FileName);
    if (!chosen) return false;
    target = *chosen;
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out << m_Editor->text().toStdString();
  // Closing flushes the stream first, so a failed write shows in its state when it is checked.
  out.close();
  if (!out) {
    ShowErrorMessage("Cannot write file \"" + target + "\"");
    return false;
  }
  // After a successful save, the target becomes the window's file; this also happens for a
  // "Save..." to a new name.
  m_FileName = target;
  m_Modified = false;
  UpdateTitle();
  return true;
}

void TRunScriptWindow::ConsoleWrite(const QString& text, bool newLine) {
  QTextCursor end(m_Console->document());
  end.movePosition(QTextCursor::End);
  end.insertText(newLine ? text + QLatin1Char('\n') : text);
  m_Console->ensureCursorVisible();
}

TScriptRunResult TRunScriptWindow::Run() {
  TScriptRunResult run;
  // A second Run during a busy one returns a default-constructed result without running anything.
  if (m_Busy) return run;
  TConsole log;
  // The callbacks capture this; the console object lives only for this call.
  log.OnWriteText = [this](const std::string& text) { ConsoleWrite(Q(text), false); };
  log.OnWriteLine = [this](const std::string& text) { ConsoleWrite(Q(text), true); };
  log.OnClear = [this] { m_Console->clear(); };
  log.OnSaveToFile = [this](const std::string& fileName) {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file << m_Console->toPlainText().toStdString();
    if (!file) throw KVAO_Exception("Cannot write file \"%s\"", fileName);
  };
  // The mark from the previous error is removed before the new run.
  m_Editor->markerDeleteAll(kErrorMarker);
  m_Busy = true;
  m_Run->setEnabled(false);
  {
    TLongWork work(*m_Stop);
    try {
      // With no callback, or no model open, the script runs with a null model; "Main" is the
      // procedure that is called.
      run = RunScriptText(m_CurrentModel ? m_CurrentModel() : nullptr, Language(),
                          m_Editor->text().toStdString(), "Main", log);
    } catch (const EScriptingError& e) {
      ConsoleWrite(Q(e.what()), true);
    } catch (const std::exception& e) {
      ShowErrorMessage(e.what());
    }
  }
  m_Busy = false;
  m_Run->setEnabled(true);
  if (run.Failed) {
    const TScriptErrorInfo& e = run.Error;
    // Error lines and columns are zero-based, like the editor's; ScriptErrorText adds 1 for
    // display.
    m_Editor->markerAdd(e.Line, kErrorMarker);
    m_Editor->setCursorPosition(e.Line, e.Column);
    m_Editor->ensureLineVisible(e.Line);
    m_Editor->setFocus();
    ShowScriptError(e);
  }
  return run;
}

void TRunScriptWindow::closeEvent(QCloseEvent* event) {
  // During a run, closing only asks the run to stop; the user has to close again after it ends.
  if (m_Busy) {
    UserInteraction().SetAbortRequested(true);
    event->ignore();
    return;
  }
  if (m_Modified) {
    // Yes saves, asking for a name when there is none; cancelling that file dialog also keeps the
    // window open.
    switch (UserInteraction().ShowMessage(TMessageKind::Confirmation, kMsgSave,
                                          mbYes | mbNo | mbCancel)) {
      case TModalResult::Yes:
        if (!SaveFile()) {
          event->ignore();
          return;
        }
        break;
      case TModalResult::No:
        break;
      default:
        event->ignore();
        return;
    }
  }
  // Not the dialog's own close handling: that rejects, and rejecting comes back here.
  event->accept();
}

void TRunScriptWindow::reject() {
  // Escape goes through close(), so it gets the same busy and save checks as the close box.
  close();
}
