#pragma once
// The items grid of the index and alternate key dialogs: one row per column of the key,
// the attribute chosen from the entity's attributes and the order ("Asc"/"Desc"), with
// commands to add, remove and move rows.

#include <QWidget>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/dialogs/EntityWork.h"

class QTableWidget;

class TKeyItemsTable : public QWidget {
  Q_OBJECT

 public:
  TKeyItemsTable(const TAttributeChoices& choices, QWidget* parent = nullptr);

  // Rows of (attribute ID, descending).
  void SetRows(const std::vector<std::pair<std::int32_t, bool>>& rows);
  std::vector<std::pair<std::int32_t, bool>> Rows() const;
  void AddRow(std::int32_t attributeId, bool descending);
  QTableWidget* Table() const { return m_Table; }

 private:
  TAttributeChoices m_Choices;
  QTableWidget* m_Table = nullptr;
};
