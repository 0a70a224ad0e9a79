#pragma once
// The user-defined type dialogs: one item ("User Defined Type Item", with "OK&+Add") and
// the list ("User Defined Types") with add, edit, delete, load and save.

#include <memory>
#include <vector>

#include "app/dialogs/EditDialogBase.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTableWidget;
class TDictType;
class TModel;

class TDictTypeDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgUnknownType = "Unknown type, internal error";
  static constexpr const char* kMsgEmptyName = "Name is empty";
  static constexpr const char* kMsgSaveQuestion = "Are you sure you want to save it ?";

  TDictTypeDialog(TModel& model, TDictType& item, QWidget* parent = nullptr);
  bool AddAnother() const { return m_AddAnother; }

 protected:
  bool Validate() override;
  void Save() override;

 private:
  TModel& m_Model;
  TDictType& m_Item;
  bool m_AddAnother = false;
  QLineEdit* m_Name = nullptr;
  QLineEdit* m_Physical = nullptr;
  QComboBox* m_Type = nullptr;
  QSpinBox* m_Width = nullptr;
  QSpinBox* m_Scale = nullptr;
  QLineEdit* m_Check = nullptr;
  QLineEdit* m_Default = nullptr;
  QLineEdit* m_Def = nullptr;
  QLineEdit* m_Def2 = nullptr;
  QPlainTextEdit* m_Comments = nullptr;
  QPlainTextEdit* m_Notes = nullptr;
};

class TDictTypesDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgDuplicateNames = "User Defined Types contains duplicate names.";
  // Name, then line breaks between the parts.
  static std::string InUseQuestion(const std::string& name);

  TDictTypesDialog(TModel& model, QWidget* parent = nullptr);
  ~TDictTypesDialog() override;

  QTableWidget* Table() const { return m_Table; }
  void AddItem();
  void EditItem(int row);
  void DeleteItem(int row);
  // The list written to (read from) an XML model file holding only the types.
  bool SaveList(const std::string& fileName);
  bool LoadList(const std::string& fileName);

 protected:
  bool Validate() override;
  void Save() override;

 private:
  void Fill();

  TModel& m_Model;
  std::vector<std::unique_ptr<TDictType>> m_Items;
  QTableWidget* m_Table = nullptr;
};

// Edits one user-defined type of the model through its dialog; true when saved.
bool EditDictType(QWidget* parent, TModel& model, std::int32_t id);
