/*
 * Shows the model's entities as one flat row each, in the model's current order. Column 0 holds a
 * 1-based position number, and under Qt::UserRole it also holds the entity ID. Fill rebuilds the
 * rows from a list of IDs, and Renumber rewrites the numbers after every drag, Up/Down move or
 * Auto ordering. RowIds reads the IDs back in row order. accept turns them into entities and
 * passes them to ApplyEntityOrder before closing, so Cancel leaves the model as it was.
 */
#include "app/dialogs/EntityOrderDialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Entity.h"
#include "core/model.h"
#include "diagram/layout/EntityOrder.h"
#include "platform/UserInteraction.h"

TEntityOrderDialog::TEntityOrderDialog(TModel& model, QWidget* parent)
    : QDialog(parent), m_Model(model) {
  setWindowTitle(QStringLiteral("Entity order"));
  m_Grid = new QTreeWidget(this);
  m_Grid->setObjectName(QStringLiteral("grid"));
  m_Grid->setColumnCount(3);
  m_Grid->setHeaderLabels({QString(), QStringLiteral("Entity"), QStringLiteral("Table")});
  m_Grid->setColumnWidth(0, 30);
  m_Grid->setColumnWidth(1, 200);
  m_Grid->setColumnWidth(2, 200);
  m_Grid->setRootIsDecorated(false);
  m_Grid->setAllColumnsShowFocus(true);
  m_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // InternalMove lets a row be dragged only within this tree. Fill clears each item's drop flag,
  // so a drop can only reorder the top-level rows.
  m_Grid->setDragDropMode(QAbstractItemView::InternalMove);
  m_Grid->setDefaultDropAction(Qt::MoveAction);
  // A drop removes and inserts rows: number them again once it is done.
  connect(m_Grid->model(), &QAbstractItemModel::rowsInserted, this,
          [this] { QTimer::singleShot(0, this, [this] { Renumber(); }); });

  auto* up = new QPushButton(QStringLiteral("Up"), this);
  up->setObjectName(QStringLiteral("up"));
  auto* down = new QPushButton(QStringLiteral("Down"), this);
  down->setObjectName(QStringLiteral("down"));
  auto* automatic = new QPushButton(QStringLiteral("Auto"), this);
  automatic->setObjectName(QStringLiteral("auto"));
  connect(up, &QPushButton::clicked, this, &TEntityOrderDialog::MoveUp);
  connect(down, &QPushButton::clicked, this, &TEntityOrderDialog::MoveDown);
  connect(automatic, &QPushButton::clicked, this, &TEntityOrderDialog::AutoOrder);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TEntityOrderDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* side = new QVBoxLayout;
  side->addWidget(up);
  side->addWidget(down);
  side->addStretch();
  side->addWidget(automatic);
  auto* row = new QHBoxLayout;
  row->addWidget(m_Grid, 1);
  row->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
  resize(560, 420);

  std::vector<int> ids;
  for (const TEntity* e : m_Model.Entities) ids.push_back(e->ID);
  Fill(ids);
}

void TEntityOrderDialog::Fill(const std::vector<int>& ids) {
  m_Grid->clear();
  for (int id : ids) {
    const TEntity* e = m_Model.Entities.FindById(id);
    // An ID with no entity in the model is skipped, so the grid can end up with fewer rows than
    // the list has IDs.
    if (!e) continue;
    auto* item = new QTreeWidgetItem(
        m_Grid, {QString(), QString::fromStdString(e->Name), QString::fromStdString(e->TableName)});
    // The stored ID, not the displayed name, is what RowIds reads back. Reordering therefore does
    // not depend on the text shown.
    item->setData(0, Qt::UserRole, id);
    // Rows move as a whole: none may take another as a child.
    item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
  }
  Renumber();
}

void TEntityOrderDialog::Renumber() {
  for (int i = 0; i < m_Grid->topLevelItemCount(); ++i)
    m_Grid->topLevelItem(i)->setText(0, QString::number(i + 1));
}

std::vector<int> TEntityOrderDialog::RowIds() const {
  std::vector<int> ids;
  for (int i = 0; i < m_Grid->topLevelItemCount(); ++i)
    ids.push_back(m_Grid->topLevelItem(i)->data(0, Qt::UserRole).toInt());
  return ids;
}

void TEntityOrderDialog::MoveCurrent(int by) {
  QTreeWidgetItem* item = m_Grid->currentItem();
  if (!item) return;
  const int from = m_Grid->indexOfTopLevelItem(item);
  // For example, the first row moved by -1 gives -1, and the last of five rows moved by +1 gives
  // 5. Both are out of range, and the click does nothing.
  const int to = from + by;
  if (to < 0 || to >= m_Grid->topLevelItemCount()) return;
  m_Grid->takeTopLevelItem(from);
  m_Grid->insertTopLevelItem(to, item);
  // Keeping the moved row current lets repeated Up or Down clicks keep moving the same entity.
  m_Grid->setCurrentItem(item);
  Renumber();
}

void TEntityOrderDialog::MoveUp() {
  MoveCurrent(-1);
}
void TEntityOrderDialog::MoveDown() {
  MoveCurrent(1);
}

void TEntityOrderDialog::AutoOrder() {
  // Only a Yes answer goes on. No and Cancel both leave the rows unchanged.
  if (UserInteraction().ShowMessage(TMessageKind::Confirmation, kMsgAuto,
                                    mbYes | mbNo | mbCancel) != TModalResult::Yes)
    return;
  std::vector<TEntity*> rows;
  for (int id : RowIds()) rows.push_back(m_Model.Entities.FindById(id));
  std::vector<int> ids;
  // AutoEntityOrder starts from the rows as they stand now, including any manual moves, and its
  // result replaces the whole grid.
  for (const TEntity* e : AutoEntityOrder(m_Model, rows)) ids.push_back(e->ID);
  Fill(ids);
}

void TEntityOrderDialog::accept() {
  std::vector<TEntity*> rows;
  // Rows are resolved by ID at the moment OK is pressed, so the order passed to the model is
  // exactly the one shown.
  for (int id : RowIds()) rows.push_back(m_Model.Entities.FindById(id));
  ApplyEntityOrder(m_Model, rows);
  QDialog::accept();
}
