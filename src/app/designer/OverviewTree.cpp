/*
 * Builds and keeps current the read-only tree of diagrams and their entity names. DiagramsOf turns
 * the model into one text list per diagram, the diagram name followed by sorted entity names.
 * Refresh compares that with m_Shown and rebuilds the whole tree only when the lists differ or the
 * tree lacks its single root. Rebuilding restores the current item by its path of texts and the
 * collapsed diagram nodes by their position under the root. The constructor fills once and then
 * subscribes, so later model changes arrive through Changed; the destructor resets the
 * subscription first.
 */
#include "app/designer/OverviewTree.h"

#include <QContextMenuEvent>
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/Entity.h"
#include "core/SubmodItem.h"
#include "core/Submodel.h"
#include "core/Submodels.h"
#include "core/model.h"

namespace {

// Names in alphabetical order, letter case aside (ties by the exact text).
void SortNames(QStringList& names) {
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // Case-insensitive equals fall back to exact comparison so the order is fixed: "abc" and "ABC"
    // compare as 0, then "ABC" sorts first because 'A' (65) is below 'a' (97).
    return c != 0 ? c < 0 : a < b;
  });
}

// Per diagram its name, then the names of its entities: the main diagram first with every
// entity, then each submodel with the entities placed in it.
std::vector<QStringList> DiagramsOf(const TModel& model) {
  std::unordered_map<std::int32_t, QString> names;
  QStringList all;
  for (const TEntity* e : model.Entities) {
    names[e->ID] = QString::fromStdString(e->Name);
    all << names[e->ID];
  }
  SortNames(all);
  // The main diagram is the submodel with ID 0; without one the list still starts with
  // kMainSubmodelName.
  const TSubmodel* main = model.Submodels.FindById(0);
  std::vector<QStringList> diagrams;
  diagrams.push_back(QStringList{main ? QString::fromStdString(main->Name)
                                      : QString::fromUtf8(kMainSubmodelName)} +
                     all);
  // A set per submodel, so an entity placed twice in the same submodel is listed once.
  std::unordered_map<std::int32_t, std::unordered_set<std::int32_t>> placed;
  for (const Tsubmod_item* s : model.SubmodItems)
    if (s->ObjectType == otEntity) placed[s->SubmodelId].insert(s->ObjectId);
  for (const TSubmodel* s : model.Submodels) {
    // Submodel 0 is already the first entry, with every entity.
    if (s->ID == 0) continue;
    QStringList entities;
    // operator[] yields an empty set for a submodel with nothing placed, giving a node with no
    // children; IDs with no entity are skipped.
    for (std::int32_t id : placed[s->ID])
      if (auto it = names.find(id); it != names.end()) entities << it->second;
    SortNames(entities);
    diagrams.push_back(QStringList{QString::fromStdString(s->Name)} + entities);
  }
  return diagrams;
}

}  // namespace

TOverviewTree::TOverviewTree(TModel& model, QWidget* parent) : QTreeWidget(parent), m_Model(model) {
  setObjectName(QStringLiteral("overviewtree"));
  setHeaderHidden(true);
  setColumnCount(1);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragDropMode(QAbstractItemView::NoDragDrop);
  Refresh();
  m_Subscription = m_Model.Subscribe(*this);
}

TOverviewTree::~TOverviewTree() {
  m_Subscription.Reset();
}

void TOverviewTree::Refresh() {
  std::vector<QStringList> diagrams = DiagramsOf(m_Model);
  // Equal lists with the root present mean nothing visible changed, so the current item and
  // expansion stay untouched.
  if (diagrams == m_Shown && topLevelItemCount() == 1) return;
  // The current item and the collapsed diagrams stay as they were, by their texts.
  QStringList currentPath;
  // Walks up to the root, prepending, so the path reads root first, e.g. {"ERD", "Main",
  // "Customer"}.
  for (QTreeWidgetItem* i = currentItem(); i; i = i->parent()) currentPath.prepend(i->text(0));
  std::unordered_set<int> collapsed;
  if (QTreeWidgetItem* root = topLevelItem(0))
    for (int i = 0; i < root->childCount(); ++i)
      if (!root->child(i)->isExpanded()) collapsed.insert(i);
  // m_Shown is empty only before the first fill, since every fill stores at least the main
  // diagram.
  const bool firstFill = m_Shown.empty();
  clear();
  auto* root = new QTreeWidgetItem(this, {QString::fromUtf8(kRootText)});
  QTreeWidgetItem* current = nullptr;
  for (std::size_t d = 0; d < diagrams.size(); ++d) {
    const QStringList& texts = diagrams[d];
    auto* node = new QTreeWidgetItem(root, {texts.front()});
    for (qsizetype i = 1; i < texts.size(); ++i) {
      auto* entity = new QTreeWidgetItem(node, {texts[i]});
      // With two equal names in one diagram the later item wins.
      if (currentPath == QStringList{root->text(0), node->text(0), entity->text(0)})
        current = entity;
    }
    if (currentPath == QStringList{root->text(0), node->text(0)}) current = node;
    // The first fill opens only the main diagram; later the nodes keep their state and
    // new ones open.
    node->setExpanded(firstFill ? d == 0 : !collapsed.contains(static_cast<int>(d)));
  }
  root->setExpanded(true);
  // When the old path no longer exists, clear() has left no current item and none is set.
  if (current) setCurrentItem(current);
  m_Shown = std::move(diagrams);
}

QStringList TOverviewTree::ChildTexts(const QTreeWidgetItem* item) {
  QStringList texts;
  // A null item gives an empty list.
  if (!item) return texts;
  for (int i = 0; i < item->childCount(); ++i) texts << item->child(i)->text(0);
  return texts;
}

void TOverviewTree::contextMenuEvent(QContextMenuEvent* event) {
  // No menu is shown; the event is accepted even over empty space so it is not passed on.
  if (QTreeWidgetItem* item = itemAt(event->pos())) setCurrentItem(item);
  event->accept();
}
