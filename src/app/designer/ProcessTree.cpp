/*
 * Shows the process hierarchy as a tree whose items carry the process ID in Qt::UserRole, 0 for
 * the root. Fill rebuilds everything: processes with ParentId 0 are grouped by their ProcessId,
 * and a stack walks down from level 0, hanging each process under the item of its level. m_Filling
 * is set for the whole fill so the item changes caused by clear and setCurrentItem do not emit
 * LevelChosen. The key and context-menu handlers emit DeleteRequested only for items with a
 * positive ID.
 */
#include "app/designer/ProcessTree.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Process.h"
#include "core/model.h"
#include "platform/Format.h"

namespace {

int IdOf(const QTreeWidgetItem* item) {
  // -1 for no item, so the "> 0" checks below reject both a missing item and the root.
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

}  // namespace

TProcessTree::TProcessTree(QWidget* parent) : QTreeWidget(parent) {
  setObjectName(QStringLiteral("processtree"));
  setHeaderHidden(true);
  setColumnCount(1);
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (!m_Filling && item) emit LevelChosen(IdOf(item));
  });
}

void TProcessTree::Fill(const TModel& model, std::int32_t currentLevel) {
  m_Filling = true;
  clear();
  auto* root = new QTreeWidgetItem(this, {QString::fromStdString(model.RootProcess.Name)});
  root->setData(0, Qt::UserRole, 0);
  std::unordered_map<std::int32_t, std::vector<const TProcess*>> byLevel;
  for (const TProcess* p : model.Processes)
    if (p->ParentId == 0) byLevel[p->ProcessId].push_back(p);
  // From the top down, each process once (levels that contain each other end the walk).
  std::unordered_set<std::int32_t> seen{0};
  std::vector<std::pair<std::int32_t, QTreeWidgetItem*>> work{{0, root}};
  while (!work.empty()) {
    // The stack is last-in first-out, but children are appended to their parent in byLevel order,
    // so siblings keep the model's order.
    auto [level, parent] = work.back();
    work.pop_back();
    for (const TProcess* p : byLevel[level]) {
      if (!seen.insert(p->ID).second) continue;
      // An empty NumberText falls back to ProcessNo, e.g. ProcessNo 3 and name "Orders" give "3 -
      // Orders".
      const std::string number =
          p->NumberText.empty() ? std::to_string(p->ProcessNo) : p->NumberText;
      auto* item =
          new QTreeWidgetItem(parent, {QString::fromStdString(Format("%s - %s", number, p->Name))});
      item->setData(0, Qt::UserRole, p->ID);
      work.emplace_back(p->ID, item);
    }
  }
  expandAll();
  // An unknown level leaves no current item.
  if (QTreeWidgetItem* current = ItemOf(currentLevel)) setCurrentItem(current);
  m_Filling = false;
}

QTreeWidgetItem* TProcessTree::ItemOf(std::int32_t level) const {
  // Linear search over every item; the iterator needs a non-const tree, hence the cast.
  for (QTreeWidgetItemIterator it(const_cast<TProcessTree*>(this)); *it; ++it)
    if (IdOf(*it) == level) return *it;
  return nullptr;
}

void TProcessTree::keyPressEvent(QKeyEvent* event) {
  // Delete on the root or with nothing current falls through to the tree's usual key handling.
  if (event->key() == Qt::Key_Delete && IdOf(currentItem()) > 0) {
    emit DeleteRequested(IdOf(currentItem()));
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TProcessTree::contextMenuEvent(QContextMenuEvent* event) {
  QTreeWidgetItem* item = itemAt(event->pos());
  if (IdOf(item) <= 0) return;
  const int id = IdOf(item);
  QMenu menu(this);
  // The ID is captured by value, so the action deletes the item that was under the mouse when the
  // menu opened.
  menu.addAction(QStringLiteral("Delete"), this, [this, id] { emit DeleteRequested(id); });
  menu.exec(event->globalPos());
}
