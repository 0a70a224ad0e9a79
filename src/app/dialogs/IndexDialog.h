#pragma once
// The index dialog ("Index"): name, the items (attribute with "Asc"/"Desc") or an
// expression, filter, unique, descend, case sensitive, clustered, storage, comments and
// notes. It edits the entity dialog's working copy of the index.

#include "app/dialogs/EditDialogBase.h"
#include "app/dialogs/EntityWork.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TKeyItemsTable;
class TModel;

class TIndexDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgEmptyName = "Index name is empty";
  static constexpr const char* kMsgEmpty = "Index is empty";

  TIndexDialog(TModel& model, TIndexWork& index, const TAttributeChoices& choices,
               QWidget* parent = nullptr);

 protected:
  bool Validate() override;
  void Save() override;

 private:
  TModel& m_Model;
  TIndexWork& m_Work;
  QLineEdit* m_Name = nullptr;
  QRadioButton* m_Fields = nullptr;
  QRadioButton* m_Expression = nullptr;
  TKeyItemsTable* m_Items = nullptr;
  QPlainTextEdit* m_ExpressionText = nullptr;
  QLineEdit* m_Filter = nullptr;
  QCheckBox* m_Unique = nullptr;
  QCheckBox* m_Descend = nullptr;
  QCheckBox* m_CaseSensitive = nullptr;
  QCheckBox* m_Clustered = nullptr;
  QPlainTextEdit* m_Storage = nullptr;
  QPlainTextEdit* m_Comments = nullptr;
  QPlainTextEdit* m_Notes = nullptr;
};
