/*
 * Shows a key as a two-column grid with combo boxes in every row. The attribute column lists
 * m_Choices by RoleOrName and holds each attribute's ID as item data; the order column offers
 * "Asc"/"Desc". Rows reads the combos back as (ID, descending) pairs, and SetRows rebuilds the
 * whole grid from such pairs. The Add, Remove, Up and Down buttons work through these methods: a
 * move reads the rows, swaps two pairs and rebuilds, rather than moving widgets.
 */
#include "app/dialogs/KeyItemsTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TKeyItemsTable::TKeyItemsTable(const TAttributeChoices& choices, QWidget* parent)
    : QWidget(parent), m_Choices(choices) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_Table = new QTableWidget(0, 2, this);
  m_Table->setObjectName(QStringLiteral("items"));
  m_Table->setHorizontalHeaderLabels({QStringLiteral("Attribute"), QStringLiteral("Order")});
  m_Table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  layout->addWidget(m_Table, 1);
  auto* buttons = new QVBoxLayout;
  auto button = [&](const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(b);
    return b;
  };
  QPushButton* add = button("&Add", "addItem");
  QPushButton* remove = button("&Remove", "removeItem");
  QPushButton* up = button("&Up", "itemUp");
  QPushButton* down = button("Do&wn", "itemDown");
  buttons->addStretch();
  layout->addLayout(buttons);
  // Example: with choices of IDs 5 and 7 and one row holding 5, the new row gets 7. If every
  // choice is already used, the loop finds nothing and the row repeats the first choice. With no
  // choices at all the ID stays 0.
  connect(add, &QPushButton::clicked, this, [this] {
    // The first attribute not in the key yet.
    std::int32_t id = m_Choices.empty() ? 0 : m_Choices.front()->ID;
    const auto rows = Rows();
    for (const TAttribute* a : m_Choices)
      if (std::none_of(rows.begin(), rows.end(), [a](auto& r) { return r.first == a->ID; })) {
        id = a->ID;
        break;
      }
    AddRow(id, false);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    // currentRow is -1 when no row is current, and then nothing is removed.
    if (m_Table->currentRow() >= 0) m_Table->removeRow(m_Table->currentRow());
  });
  // A move that would leave the grid is ignored: Up on row 0, or Down on the last row. Rebuilding
  // recreates every combo, so the current cell is set again afterwards. This keeps the moved row
  // selected for repeated moves.
  auto move = [this](int step) {
    auto rows = Rows();
    const int row = m_Table->currentRow();
    if (row < 0 || row + step < 0 || row + step >= static_cast<int>(rows.size())) return;
    std::swap(rows[static_cast<std::size_t>(row)], rows[static_cast<std::size_t>(row + step)]);
    SetRows(rows);
    m_Table->setCurrentCell(row + step, 0);
  };
  connect(up, &QPushButton::clicked, this, [move] { move(-1); });
  connect(down, &QPushButton::clicked, this, [move] { move(1); });
}

void TKeyItemsTable::AddRow(std::int32_t attributeId, bool descending) {
  const int row = m_Table->rowCount();
  m_Table->insertRow(row);
  auto* attribute = new QComboBox(m_Table);
  for (const TAttribute* a : m_Choices)
    attribute->addItem(QString::fromStdString(a->RoleOrName()), a->ID);
  // An ID missing from the choices gives findData -1, so the combo falls back to the first choice.
  // Rows then reports that choice's ID instead of the one passed in.
  attribute->setCurrentIndex(std::max(0, attribute->findData(attributeId)));
  m_Table->setCellWidget(row, 0, attribute);
  auto* order = new QComboBox(m_Table);
  order->addItems({QStringLiteral("Asc"), QStringLiteral("Desc")});
  order->setCurrentIndex(descending ? 1 : 0);
  m_Table->setCellWidget(row, 1, order);
}

void TKeyItemsTable::SetRows(const std::vector<std::pair<std::int32_t, bool>>& rows) {
  // Removing every row also discards the old cell combos before AddRow builds new ones.
  m_Table->setRowCount(0);
  for (const auto& [id, descending] : rows) AddRow(id, descending);
}

std::vector<std::pair<std::int32_t, bool>> TKeyItemsTable::Rows() const {
  std::vector<std::pair<std::int32_t, bool>> rows;
  for (int row = 0; row < m_Table->rowCount(); ++row) {
    // The casts rely on every row being built by AddRow, with a combo box in both columns.
    const auto* attribute = static_cast<QComboBox*>(m_Table->cellWidget(row, 0));
    const auto* order = static_cast<QComboBox*>(m_Table->cellWidget(row, 1));
    // Index 1 of the order combo is "Desc".
    rows.emplace_back(attribute->currentData().toInt(), order->currentIndex() == 1);
  }
  return rows;
}
