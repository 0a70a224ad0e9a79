#pragma once
// TGenerationDialog: "Script Generating", the SQL script of a model. The options become the
// generation switches; options the model's database cannot serve are disabled and cleared.
// The "Entity list" page chooses the entities, the "Advanced" page edits the model's user
// variables. "&Generate" (F9) runs the generation: the optional check first ("Project
// contains errors. Generate anyway ?"), then the script written to the output file;
// "&Stop" sets the abort flag, which the run reads where it lets pending input run;
// "&View" opens the written file with the configured viewer; "Default" stores the
// options as the model's generation defaults. The dialog keeps one generation run for its
// whole life.
//
//   TGenerationDialog dialog(global, model, selectedEntityIds, frame);
//   dialog.exec();

#include <QDialog>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gen/GenerationRun.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TGlobal;
class TMessagePane;
class TModel;
class TTemplateScriptRunner;

class TGenerationDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Script Generating";
  static constexpr const char* kSaveCaption = "Save script as";
  static constexpr const char* kSaveFilter = "SQL (*.sql, *.ddl)|*.sql;*.ddl|All (*.*)|*.*";

  // selectedEntities: the IDs of the entities selected in the diagram ("Only selected
  // entities").
  TGenerationDialog(TGlobal& global, TModel& model, std::vector<std::int32_t> selectedEntities,
                    QWidget* parent = nullptr);
  ~TGenerationDialog() override;

  // The options as the controls show them.
  TGenerationOptions Options() const;
  // "&Generate": one run; its outcome (none when the run raised).
  std::optional<TGenerationOutcome> Generate();
  // "Default": the options become the model's generation defaults.
  void StoreDefaults();
  // "&View".
  void View();
  // "&Exit" and Escape; while a run goes on, a request to stop it instead.
  void reject() override;
  bool Running() const { return m_Running; }
  // The file the last run wrote (empty before).
  const std::string& WrittenFile() const { return m_WrittenFile; }

  // The control of an option, by its variable (LTABLEGENER, ...); none for others.
  QCheckBox* OptionBox(const std::string& variable) const;
  // The "Declarative"/"Trigger" list of an integrity choice (LPARUPDRESTDEKL, ...).
  QComboBox* IntegrityBox(const std::string& variable) const;
  QComboBox* CaseBox() const { return m_Case; }
  QCheckBox* CheckScriptBox() const { return m_CheckScript; }
  QLineEdit* FileEdit() const { return m_File; }
  QListWidget* EntityList() const { return m_Entities; }
  QComboBox* SubmodelBox() const { return m_Submodels; }
  QCheckBox* OnlySelectedBox() const { return m_OnlySelected; }
  QTableWidget* VariablesTable() const { return m_Variables; }
  TMessagePane& Messages() const { return *m_Pane; }
  QLabel* ElapsedLabel() const { return m_Elapsed; }
  QPushButton* Button(const QString& name) const;
  QTabWidget* Pages() const { return m_Pages; }

  // The save dialog ("Save script as"): the name chosen, or none. Replaceable (tests).
  std::function<std::optional<std::string>(const std::string& current)> ChooseFile;

  // The entries of the entity list's pop-up menu, in order.
  static const std::vector<QString>& EntityMenuCaptions();
  // Runs one entry of the pop-up menu by its position.
  void EntityMenuCommand(int index);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* CreateOptionsPage();
  QWidget* CreateEntityPage();
  QWidget* CreateAdvancedPage();
  void ShowOptions(const TGenerationOptions& options);
  void CheckAllEntities(bool on);
  void CheckSubmodelEntities(std::int32_t submodelId);
  void CheckSelectedEntities();
  void FillVariables();
  void StoreVariables();
  void SetRunning(bool running);

  TGlobal& m_Global;
  TModel& m_Model;
  std::vector<std::int32_t> m_Selected;
  TMessagePane* m_Pane = nullptr;
  std::unique_ptr<TTemplateScriptRunner> m_Scripts;
  std::unique_ptr<TGenerationRun> m_Run;
  std::map<std::string, QCheckBox*> m_OptionBoxes;
  std::map<std::string, QComboBox*> m_IntegrityBoxes;
  QTabWidget* m_Pages = nullptr;
  QComboBox* m_Case = nullptr;
  QCheckBox* m_CheckScript = nullptr;
  QLineEdit* m_File = nullptr;
  QListWidget* m_Entities = nullptr;
  QComboBox* m_Submodels = nullptr;
  QCheckBox* m_OnlySelected = nullptr;
  QTableWidget* m_Variables = nullptr;
  QLabel* m_Elapsed = nullptr;
  std::map<QString, QPushButton*> m_Buttons;
  std::vector<QWidget*> m_Inputs;
  std::string m_WrittenFile;
  bool m_Running = false;
  bool m_FillingVariables = false;
};
