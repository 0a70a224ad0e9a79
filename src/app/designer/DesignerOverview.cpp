// The trees beside the diagram: the overview tree in the entity-relationship views, the
// process tree in the data-flow views, in the splitter left of the drawing panel; the
// "overview tree" command shows or hides them.

#include <QSplitter>
#include <algorithm>

#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "app/designer/OverviewTree.h"
#include "app/designer/ProcessTree.h"

namespace {

// The width a tree starts with.
constexpr int kTreeWidth = 180;

}  // namespace

void TDesignerWindow::CreateOverviewTree(QSplitter& split) {
  m_Overview = new TOverviewTree(*m_Model, &split);
  split.insertWidget(0, m_Overview);
  split.setCollapsible(split.indexOf(m_Panel), false);
  ShowTrees();
}

void TDesignerWindow::SetTreesShown(bool shown) {
  if (shown == m_TreesShown) return;
  m_TreesShown = shown;
  ShowTrees();
  emit StateChanged();
}

void TDesignerWindow::ShowTrees() {
  const bool dfd = m_View->Kind() == TErdContext::TViewKind::Dfd;
  QWidget* shown = dfd ? static_cast<QWidget*>(m_Tree) : m_Overview;
  m_Overview->setVisible(m_TreesShown && !dfd);
  m_Tree->setVisible(m_TreesShown && dfd);
  auto* split = qobject_cast<QSplitter*>(m_Panel->parentWidget());
  if (!split || !m_TreesShown) return;
  // A tree hidden when the splitter shared out its width starts at its own width.
  QList<int> sizes = split->sizes();
  const int index = split->indexOf(shown);
  if (sizes.value(index) > 0) return;
  int total = 0;
  for (int s : sizes) total += s;
  total = std::max(total, 2 * kTreeWidth);
  for (int& s : sizes) s = 0;
  sizes[index] = kTreeWidth;
  sizes[split->indexOf(m_Panel)] = total - kTreeWidth;
  split->setSizes(sizes);
}
