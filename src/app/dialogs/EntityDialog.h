#pragma once
// The entity dialog ("Entity"): entity and table name, primary-key constraint name,
// "Generate", the attribute list (add, edit, delete, reorder), indexes, alternate keys,
// storage, user triggers, the relationships (parents and children, read only), comments,
// notes, user variables and the DDL preview. Attributes, indexes and keys are edited as
// working copies and reach the model, with the foreign-key synchronisation, on OK.

#include <memory>
#include <vector>

#include "app/dialogs/EditDialogBase.h"
#include "app/dialogs/EntityWork.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTableWidget;
class TEntity;
class TModel;

class TEntityDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgDuplicateAttribute = "Duplicate attribut name \"%s\"";
  static constexpr const char* kMsgDuplicateColumn =
      "Duplicate column name \"%s\" in attribut \"%s\"";
  static constexpr const char* kMsgDuplicateEntity = "Duplicate entity name";
  static constexpr const char* kMsgDuplicateTable = "Duplicate table name";
  static constexpr const char* kMsgEmptyEntity = "Entity name is empty";
  static constexpr const char* kMsgEmptyTable = "Table name is empty";
  static constexpr const char* kMsgDeleteForeignKey = "Foreign key cannot be deleted";
  static constexpr const char* kMsgDeleteIndexed =
      "Attribute %s is used in index\r\nIt cannot be deleted.";
  static constexpr const char* kMsgDeleteAlterKey =
      " Attribut %s is used in index.%s Unable to delete it.";
  // The duplicate messages listed at most.
  static constexpr int kMaxDuplicateLines = 20;

  TEntityDialog(TModel& model, TEntity& entity, QWidget* parent = nullptr);
  ~TEntityDialog() override;

  // The working attributes in the order shown.
  const std::vector<std::unique_ptr<TAttribute>>& Attributes() const { return m_Attributes; }
  // Commands of the attribute page on the row given (tests call them as the buttons do).
  void AddAttribute();
  void EditAttribute(int row);
  // Deletes unless the attribute is a foreign key or in an index or alternate key (each
  // refused with its error). True when deleted.
  bool DeleteAttribute(int row);
  void MoveAttribute(int row, int step);
  void AddIndex();
  void AddAlterKey();
  std::vector<TIndexWork>& Indexes() { return m_Indexes; }
  std::vector<TAlterKeyWork>& AlterKeys() { return m_AlterKeys; }
  // The soft problems of the input, as OK lists them.
  std::vector<std::string> Problems() const;

 protected:
  bool Validate() override;
  void Save() override;
  std::string PreviewDdl() override;

 private:
  void FillAttributes();
  void FillIndexes();
  void FillAlterKeys();
  void EditIndex(int row);
  void EditAlterKey(int row);
  TAttributeChoices Choices() const;
  // The entity with the fields as edited now.
  void WriteEntity(TEntity& entity) const;

  TModel& m_Model;
  TEntity& m_Entity;
  std::vector<std::unique_ptr<TAttribute>> m_Attributes;
  std::vector<std::int32_t> m_RemovedAttributes;
  std::vector<TIndexWork> m_Indexes;
  std::vector<std::int32_t> m_RemovedIndexes;
  std::vector<TAlterKeyWork> m_AlterKeys;
  std::vector<std::int32_t> m_RemovedAlterKeys;
  QLineEdit* m_Name = nullptr;
  QLineEdit* m_Table = nullptr;
  QLineEdit* m_PKConstraint = nullptr;
  QCheckBox* m_Generate = nullptr;
  QTableWidget* m_AttributeTable = nullptr;
  QTableWidget* m_IndexTable = nullptr;
  QTableWidget* m_AlterKeyTable = nullptr;
  QPlainTextEdit* m_Storage = nullptr;
  QPlainTextEdit* m_Triggers = nullptr;
  QPlainTextEdit* m_Comments = nullptr;
  QPlainTextEdit* m_Notes = nullptr;
  TUserVariablesEditor* m_Variables = nullptr;
  bool m_TableFollowsName = false;
};
