#pragma once
// TOverviewTree: the left panel of a designer showing an entity-relationship view: the
// root "ERD" holds a node named after the main diagram listing every entity by name in
// alphabetical order, then a node per submodel listing the entities placed there. It
// follows the model's changes (new, renamed and deleted entities, submodels) by itself;
// it is read-only, and a right click makes the item under the mouse current.

#include <QStringList>
#include <QTreeWidget>

#include "core/ModelListener.h"

class TModel;

class TOverviewTree : public QTreeWidget, public IModelListener {
  Q_OBJECT

 public:
  static constexpr const char* kRootText = "ERD";

  explicit TOverviewTree(TModel& model, QWidget* parent = nullptr);
  ~TOverviewTree() override;

  // Refills when the names differ from those shown.
  void Refresh();
  // The texts under a node of the tree, in order (for the diagram nodes: the entities).
  static QStringList ChildTexts(const QTreeWidgetItem* item);

  void Changed(TModel&) override { Refresh(); }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  TModel& m_Model;
  TModelSubscription m_Subscription;
  // What is shown: per diagram its name and then its entities.
  std::vector<QStringList> m_Shown;
};
