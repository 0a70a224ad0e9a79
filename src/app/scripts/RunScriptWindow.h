#pragma once
// TRunScriptWindow: the window where users write and run scripts of their own against the
// current model: an editor with JScript or VBScript highlighting, the language list, load
// and save of script files, a console that shows what the script writes to "Log", "&Run"
// and "Stop". A script error is shown with its line and column, and the editor's cursor
// is placed there. Closing after a change asks whether to save.
//
//   auto* w = new TRunScriptWindow(global, [&] { return activeModel(); }, frame);
//   w->show();

#include <QDialog>
#include <functional>
#include <string>

#include "script/ScriptRuns.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QsciLexer;
class QsciScintilla;
class TGlobal;
class TModel;
class TStopButton;

class TRunScriptWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kMsgSave = "Save file ?";
  // The editor's marker of the line where the last run failed.
  static constexpr int kErrorMarker = 1;
  static constexpr const char* kOpenFilter =
      "JScript files (*.js)|*.js|VBScript fiels (*.vbs)|*.vbs|Perl Script files "
      "(*.pl)|*.pl|All scripting languages|*.js;*.vbs,*.pl|All files (*.*)|*.*";
  static constexpr const char* kSaveFilter =
      "JScript file (*.js)|*.js|VBScript file (*.vbs)|*.vbs|Perl Script file (*.pl)|*.pl|Any "
      "scripting language|*.js;*.vbs,*.pl|Any file (*.*)|*.*";

  // currentModel: the model a run works on (none when no model is open).
  TRunScriptWindow(TGlobal& global, std::function<TModel*()> currentModel,
                   QWidget* parent = nullptr);
  ~TRunScriptWindow() override;

  QsciScintilla* Editor() const { return m_Editor; }
  QComboBox* LanguageBox() const { return m_Language; }
  QPlainTextEdit* Console() const { return m_Console; }
  QPushButton* RunButton() const { return m_Run; }
  TStopButton* Stop() const { return m_Stop; }
  QsciLexer* Lexer() const;

  // The script language chosen ("JScript", "VBScript", ...).
  std::string Language() const;
  void SetLanguage(const std::string& name);
  bool Modified() const { return m_Modified; }
  const std::string& FileName() const { return m_FileName; }

  // Loads a script file; the language follows its extension when it names one.
  bool LoadFile(const std::string& fileName);
  // Saves to fileName, else to the window's file; asks for a name when there is none, or
  // always with ask (the "&Save..." button).
  bool SaveFile(const std::string& fileName = {}, bool ask = false);
  // What "&Run" does.
  TScriptRunResult Run();
  bool Busy() const { return m_Busy; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void UpdateLexer();
  void UpdateTitle();
  void ChooseFileToLoad();
  void ConsoleWrite(const QString& text, bool newLine);

  TGlobal& m_Global;
  std::function<TModel*()> m_CurrentModel;
  QsciScintilla* m_Editor = nullptr;
  QsciLexer* m_JsLexer = nullptr;
  QsciLexer* m_VbLexer = nullptr;
  QComboBox* m_Language = nullptr;
  QPlainTextEdit* m_Console = nullptr;
  QPushButton* m_Run = nullptr;
  TStopButton* m_Stop = nullptr;
  std::string m_FileName;
  bool m_Modified = false;
  bool m_Busy = false;
  bool m_Loading = false;
};
