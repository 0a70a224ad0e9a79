#pragma once
// The attribute dialog ("Attribute"): name, role name, data type (or a user-defined type)
// with length and scale, column name, default, check, constraint names, NOT NULL, key,
// unique, the two user definitions, comments, notes and user variables. It edits the
// attribute it is given (the entity dialog's working copy); "Ok&+Add" saves and asks the
// caller for another new attribute.

#include "app/dialogs/EditDialogBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class TAttribute;
class TEntity;
class TModel;

class TAttributeDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgEmptyName = "Attribute name is empty.";
  static constexpr const char* kMsgEmptyColumn = "Column name is empty.";
  static constexpr const char* kMsgKeyNotNull = "Key attribut must be NOT NULL.";

  TAttributeDialog(TModel& model, const TEntity& entity, TAttribute& attribute,
                   QWidget* parent = nullptr);

  // True when the dialog was closed with "Ok&+Add".
  bool AddAnother() const { return m_AddAnother; }

 protected:
  bool Validate() override;
  void Save() override;

 private:
  void TypeChanged();

  TModel& m_Model;
  const TEntity& m_Entity;
  TAttribute& m_Attribute;
  bool m_AddAnother = false;
  QLineEdit* m_Name = nullptr;
  QLineEdit* m_Role = nullptr;
  QComboBox* m_Type = nullptr;
  QSpinBox* m_Length = nullptr;
  QSpinBox* m_Decimal = nullptr;
  QLineEdit* m_Column = nullptr;
  QLineEdit* m_Default = nullptr;
  QLineEdit* m_DefaultConstraint = nullptr;
  QLineEdit* m_Check = nullptr;
  QLineEdit* m_CheckConstraint = nullptr;
  QLineEdit* m_UniqueConstraint = nullptr;
  QCheckBox* m_NotNull = nullptr;
  QCheckBox* m_Key = nullptr;
  QCheckBox* m_Unique = nullptr;
  QLineEdit* m_Def = nullptr;
  QLineEdit* m_Def2 = nullptr;
  QPlainTextEdit* m_Comments = nullptr;
  QPlainTextEdit* m_Notes = nullptr;
  TUserVariablesEditor* m_Variables = nullptr;
};
