#pragma once
// The dialogs of converting a model to another database. TConversionDialog ("Con&vert")
// offers the other databases and the parts to keep; "&Convert" makes the converted copy
// (the conversion engine), lists its report lines and hands the copy on (the frame opens
// it in a new designer window). "&Setup" opens TConversionSetupDialog ("Database
// Conversion Setup"), the map editor of the pair (the model's database, the chosen one);
// its "&OK" stores the maps and writes the user definition file.
//
//   TConversionDialog dialog(global, model, frame);
//   dialog.OnConverted = [&](std::unique_ptr<TModel> copy) { OpenInDesigner(std::move(copy)); };
//   dialog.exec();

#include <QDialog>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "dbdef/TransferRun.h"

class QCheckBox;
class QListWidget;
class QPushButton;
class TConversionPage;
class TGlobal;
class TMessagePane;
class TModel;

class TConversionSetupDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Database Conversion Setup";

  // The map editor showing the pair (from, to).
  TConversionSetupDialog(TGlobal& global, std::int32_t idFrom, std::int32_t idTo,
                         QWidget* parent = nullptr);
  TConversionPage& Page() const { return *m_Page; }
  // "&OK": the maps stored and the user definition file written; false (shown) when the
  // file cannot be written.
  bool Confirm();

 private:
  TGlobal& m_Global;
  TConversionPage* m_Page = nullptr;
};

class TConversionDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Convert";

  TConversionDialog(TGlobal& global, TModel& model, QWidget* parent = nullptr);
  ~TConversionDialog() override;

  // Receives each converted copy. Unset: the copy is dropped.
  std::function<void(std::unique_ptr<TModel> copy)> OnConverted;

  // The options as the check boxes show them.
  TTransferOptions Options() const;
  // "&Convert" to the chosen database; false when nothing was made (shown).
  bool Convert();
  // "&Setup" for the chosen database: the setup dialog, modal.
  void Setup();
  // The ID of the database chosen, or 0.
  std::int32_t ChosenDatabase() const;
  // Chooses a database by ID; false when the list does not offer it.
  bool ChooseDatabase(std::int32_t id);

  QListWidget* Databases() const { return m_Databases; }
  QCheckBox* OptionBox(const QString& name) const;
  TMessagePane& Report() const { return *m_Report; }
  QPushButton* Button(const QString& name) const;
  // The setup dialog while it is open (tests answer it).
  TConversionSetupDialog* SetupDialog() const { return m_SetupDialog; }

 private:
  TGlobal& m_Global;
  TModel& m_Model;
  QListWidget* m_Databases = nullptr;
  std::map<QString, QCheckBox*> m_Options;
  TMessagePane* m_Report = nullptr;
  std::map<QString, QPushButton*> m_Buttons;
  TConversionSetupDialog* m_SetupDialog = nullptr;
};
