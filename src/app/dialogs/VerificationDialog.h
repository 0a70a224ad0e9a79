#pragma once
// TVerificationDialog: runs a model verification script (a template of the category
// "Model verification") with the collector registered as "Verify". The eight options are
// stored in the model and copied into the collector at each run; "Execute basic model
// verification" enables the others and "Verify ERD" the two duplicity options. The
// collector's lines go to the message pane, the script's own log to the "Log" page.
//
//   TVerificationDialog dialog(global, model, frame);
//   dialog.Run();                      // or the user presses "&Run"

#include <QDialog>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TGlobal;
class TMessagePane;
class TModel;
class TTemplate;

class TVerificationDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Model Verification";

  // The options: check box caption and the model's switch.
  struct TOption {
    const char* Name;  // object name of the check box
    const char* Caption;
    bool TModel::*Switch;
  };
  static const std::vector<TOption>& OptionList();

  TVerificationDialog(TGlobal& global, TModel& model, QWidget* parent = nullptr);
  ~TVerificationDialog() override;

  // "&Run": the chosen template with the options; false when nothing ran.
  bool Run();
  // The options shown go into the model (marked modified when one changed).
  void StoreOptions();

  QCheckBox* OptionBox(const QString& name) const;
  QComboBox* ScriptBox() const { return m_Scripts; }
  TMessagePane& Messages() const { return *m_Pane; }
  QPlainTextEdit* LogPage() const { return m_Log; }
  QLabel* Summary() const { return m_Summary; }
  QPushButton* Button(const QString& name) const;
  // The template of each entry of the script list, in list order.
  const std::vector<TTemplate*>& Templates() const { return m_Templates; }

 private:
  void FillScripts();
  void UpdateEnabled();

  TGlobal& m_Global;
  TModel& m_Model;
  QComboBox* m_Scripts = nullptr;
  std::vector<TTemplate*> m_Templates;
  std::map<QString, QCheckBox*> m_Options;
  TMessagePane* m_Pane = nullptr;
  QPlainTextEdit* m_Log = nullptr;
  QTabWidget* m_Pages = nullptr;
  QLabel* m_Summary = nullptr;
  std::map<QString, QPushButton*> m_Buttons;
  bool m_Running = false;
};
