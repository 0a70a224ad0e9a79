#pragma once
// The model properties dialog ("Model Properties", also the title stamp's dialog): the
// stamp's texts and dates, the database (read only), notes, the synchronisation switches,
// the naming rules, the default data type, statistics and the model's user variables.

#include "app/dialogs/EditDialogBase.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class TModel;

class TModelPropertiesDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  TModelPropertiesDialog(TModel& model, QWidget* parent = nullptr);

  // The statistics lines of the model ("Number of entities 3", ...).
  static QStringList Statistics(const TModel& model);

 protected:
  bool Validate() override;
  void Save() override;

 private:
  TModel& m_Model;
  QLineEdit* m_Project = nullptr;
  QLineEdit* m_ModelName = nullptr;
  QLineEdit* m_Company = nullptr;
  QLineEdit* m_Author = nullptr;
  QLineEdit* m_Version = nullptr;
  QDateTimeEdit* m_Created = nullptr;
  QDateTimeEdit* m_Updated = nullptr;
  QPlainTextEdit* m_Notes = nullptr;
  QComboBox* m_Synchronization = nullptr;
  QCheckBox* m_Partiality = nullptr;
  QLineEdit* m_RuleTable = nullptr;
  QLineEdit* m_RuleColumn = nullptr;
  QLineEdit* m_RuleDict = nullptr;
  QLineEdit* m_RulePK = nullptr;
  QLineEdit* m_RuleRel = nullptr;
  QLineEdit* m_DefaultFK = nullptr;
  TUserVariablesEditor* m_Variables = nullptr;
};
