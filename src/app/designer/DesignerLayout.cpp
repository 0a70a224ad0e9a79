// The designer's layout commands: the automatic layout of the current view (either
// engine) and the entity order dialog.

#include "app/config/glob.h"
#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "app/dialogs/EntityOrderDialog.h"
#include "core/model.h"
#include "diagram/layout/DiagramLayout.h"
#include "platform/UserInteraction.h"

// Engine 1 picks the graph engine and any other value, not only 0, the tree engine. Busy is set
// around the layout and cleared even when it throws, because the catch does not rethrow. The view
// is re-prepared and repainted on both outcomes.
bool TDesignerWindow::AutoLayout(int engine) {
  if (m_Global.Config().ConfirmAutoLayout() &&
      UserInteraction().ShowMessage(TMessageKind::Warning, kMsgAutoLayout,
                                    mbYes | mbNo | mbCancel) != TModalResult::Yes)
    return false;
  if (!m_View->CheckNotBusy()) return false;
  m_View->SetBusy(true);
  bool done = false;
  try {
    ::AutoLayout(*m_View, engine == 1 ? TLayoutEngine::Graph : TLayoutEngine::Tree,
                 m_Global.Config().GridCellSize());
    done = true;
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
  }
  m_View->SetBusy(false);
  m_View->Prepare();
  m_Panel->viewport()->update();
  emit StateChanged();
  return done;
}

void TDesignerWindow::ShowEntityOrder() {
  TEntityOrderDialog dialog(*m_Model, this);
  // A cancelled dialog leaves the view alone; on accept the view is reloaded from the model.
  if (dialog.exec() != QDialog::Accepted) return;
  m_View->Reload();
  m_Panel->viewport()->update();
  emit StateChanged();
}
