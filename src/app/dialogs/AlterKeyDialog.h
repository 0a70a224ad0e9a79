#pragma once
// The alternate key dialog ("Alternate Keys"): name, physical name and items (attribute
// with "Asc"/"Desc"), comments and notes. It edits the entity dialog's working copy.

#include "app/dialogs/EditDialogBase.h"
#include "app/dialogs/EntityWork.h"

class QLineEdit;
class TKeyItemsTable;
class TModel;

class TAlterKeyDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgEmptyName = "Name of the alternate key is empty.";
  static constexpr const char* kMsgEmptyPhysical = "Physical name of the alternate key is empty.";
  static constexpr const char* kMsgEmpty = "Alternate key is empty.";

  TAlterKeyDialog(TModel& model, TAlterKeyWork& key, const TAttributeChoices& choices,
                  QWidget* parent = nullptr);

 protected:
  bool Validate() override;
  void Save() override;

 private:
  TModel& m_Model;
  TAlterKeyWork& m_Work;
  QLineEdit* m_Name = nullptr;
  QLineEdit* m_Physical = nullptr;
  TKeyItemsTable* m_Items = nullptr;
  QPlainTextEdit* m_Comments = nullptr;
  QPlainTextEdit* m_Notes = nullptr;
};
