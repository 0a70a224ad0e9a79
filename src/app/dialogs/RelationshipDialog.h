#pragma once
// The relationship dialog ("Relationship"): name, the parent key used for linking, type,
// partialities, cardinality, referential integrity with the generation kind of each rule,
// foreign-key constraint name, the key pairing grid, "Generate", comments, notes, user
// variables and the DDL preview. OK checks the type against the identifying chains and the
// cardinality text; the change reaches the child's foreign keys through the
// synchronisation.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/dialogs/EditDialogBase.h"
#include "core/Relationships.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class TModel;
class TRelace;

class TRelationshipDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgSelfIdentifying = "Self relationship cannot be identifying";
  static constexpr const char* kMsgRecursive = "Recursive relationship";
  static constexpr const char* kMsgNegative = "Cardinality must contain positive numbers only";
  static constexpr const char* kMsgNotNumber =
      "Cardinality must contain positive numbers or char \"N\" only";
  static constexpr const char* kMsgNoIntegrity =
      "The referential integrity is not supported in this database.";

  // Reads a cardinality text: an integer from 0, or (trimmed) one letter or "*" for many
  // (-1). False with the message otherwise.
  static bool ParseCardinality(const std::string& text, std::int32_t& value, std::string& message);
  // The text shown for a stored cardinality ("N" for many).
  static std::string CardinalityText(std::int32_t value);

  TRelationshipDialog(TModel& model, TRelace& relation, QWidget* parent = nullptr);

 protected:
  bool Validate() override;
  void Save() override;
  std::string PreviewDdl() override;

 private:
  void WriteRelation(TRelace& relation) const;
  void FillKeyGrid();
  // The pairing as chosen in the grid.
  std::vector<TRelationMapRow> ChosenMap() const;

  TModel& m_Model;
  TRelace& m_Relation;
  QLineEdit* m_Name = nullptr;
  QComboBox* m_Linking = nullptr;
  QComboBox* m_Type = nullptr;
  QComboBox* m_ParentPartiality = nullptr;
  QComboBox* m_ChildPartiality = nullptr;
  QLineEdit* m_Cardinality = nullptr;
  QComboBox* m_ParentUpdate = nullptr;
  QComboBox* m_ParentDelete = nullptr;
  QComboBox* m_ChildInsert = nullptr;
  QComboBox* m_ChildUpdate = nullptr;
  std::array<QComboBox*, 10> m_Kinds{};
  QLineEdit* m_FKConstraint = nullptr;
  QTableWidget* m_KeyGrid = nullptr;
  // The key pairing as the model holds it; the grid's combo boxes choose the child columns.
  std::vector<TRelationMapRow> m_MapRows;
  QCheckBox* m_Generate = nullptr;
  QPlainTextEdit* m_Comments = nullptr;
  QPlainTextEdit* m_Notes = nullptr;
  TUserVariablesEditor* m_Variables = nullptr;
};
