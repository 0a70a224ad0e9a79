#pragma once
// The to-do dialogs: one item ("To-Do Item": text, priority, owner, category, date,
// "Done") and the model's list with "Done", "Text", "Category", "Owner", "Object", "Date".

#include "app/dialogs/EditDialogBase.h"

class QCheckBox;
class QDateTimeEdit;
class QLineEdit;
class QSpinBox;
class QTableWidget;
class TModel;
class TToDoItem;

class TToDoItemDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  TToDoItemDialog(TModel& model, TToDoItem& item, QWidget* parent = nullptr);

 protected:
  void Save() override;

 private:
  TModel& m_Model;
  TToDoItem& m_Item;
  QPlainTextEdit* m_Text = nullptr;
  QSpinBox* m_Priority = nullptr;
  QLineEdit* m_Owner = nullptr;
  QLineEdit* m_Category = nullptr;
  QDateTimeEdit* m_Date = nullptr;
  QCheckBox* m_Done = nullptr;
};

class TToDoListDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgDelete = "Are you sure you want to delete the To-Do item ?";

  TToDoListDialog(TModel& model, QWidget* parent = nullptr);

  QTableWidget* Table() const { return m_Table; }
  void AddItem();
  void EditItem(int row);
  void DeleteItem(int row);

 private:
  void Fill();

  TModel& m_Model;
  QTableWidget* m_Table = nullptr;
};
