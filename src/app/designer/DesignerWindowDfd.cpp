// The data-flow side of the designer window: the view kind, the process tree, moving
// between levels, Ctrl + double click on a process and the popup commands of the
// data-flow shapes.

#include <QMenu>

#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "app/designer/ProcessTree.h"
#include "core/DataFlowRules.h"
#include "core/DataStore.h"
#include "core/Process.h"
#include "core/ProcessNumbers.h"
#include "core/Terminator.h"
#include "core/model.h"
#include "diagram/dfd/GrDataFlow.h"
#include "diagram/dfd/GrShapeDFD.h"
#include "platform/Format.h"

void TDesignerWindow::SetViewKind(TErdContext::TViewKind kind) {
  if (kind == m_View->Kind()) return;
  // The new kind starts with nothing selected, current or hovered, and with the pointer tool.
  m_View->ClearSelection();
  m_View->CurrentShape = nullptr;
  m_View->HoverShape = nullptr;
  m_View->SetTool(tmPointer, false);
  const bool dfd = kind == TErdContext::TViewKind::Dfd;
  // A level whose process is gone shows the top instead.
  if (dfd && m_Model->IdProcess != 0 && !m_Model->Processes.FindById(m_Model->IdProcess))
    m_Model->IdProcess = 0;
  m_View->SetKind(kind);
  ShowTrees();
  // The process tree is refilled only when switching to the data-flow view.
  if (dfd) RefreshProcessTree();
  m_Panel->viewport()->update();
  emit StateChanged();
}

void TDesignerWindow::ShowDfdLevel(int level) {
  // Level 0 is the top; a nonzero id with no process is ignored.
  if (level != 0 && !m_Model->Processes.FindById(level)) return;
  // When PrepareLevel refuses, the level shown stays the same.
  if (level != 0 && !m_View->PrepareLevel(level)) {
    // A lowest-level process has no level to show: the tree marks the level shown again.
    RefreshProcessTree();
    return;
  }
  m_View->ClearSelection();
  m_View->CurrentShape = nullptr;
  m_View->HoverShape = nullptr;
  m_View->ShowDfdLevel(level);
  RefreshProcessTree();
  m_Panel->viewport()->update();
  emit StateChanged();
}

void TDesignerWindow::RefreshProcessTree() {
  if (m_View->Kind() != TErdContext::TViewKind::Dfd) return;
  // When the consistency pass reports any changes, the view is reloaded before the processes are
  // numbered and the tree is filled.
  if (CheckDataFlowConsistency(*m_Model) > 0) m_View->Reload();
  // Numbers are computed before Fill so the tree shows the current numbering.
  ComputeProcessNumbers(*m_Model);
  m_Tree->Fill(*m_Model, m_View->DfdLevel());
}

QString TDesignerWindow::DfdLevelText() const {
  const TProcess* process = m_Model->Processes.FindById(m_View->DfdLevel());
  // Level 0, or an id no longer found, shows the root process's name.
  if (!process) return QString::fromStdString(m_Model->RootProcess.Name);
  const std::string number =
      process->NumberText.empty() ? std::to_string(process->ProcessNo) : process->NumberText;
  return QString::fromStdString(Format("%s - %s", number, process->Name));
}

bool TDesignerWindow::OpenLevelOnCtrl(TGrBase* shape) {
  auto* process = dynamic_cast<TGrProcess*>(shape);
  // The modifiers are the ones the panel recorded at the double click.
  if (!process || !(m_Panel->DoubleClickModifiers() & Qt::ControlModifier)) return false;
  if (m_View->OpenProcess(process->Object())) {
    m_Panel->viewport()->update();
    emit StateChanged();
  }
  // True even when OpenProcess fails, so a Ctrl double click on a process never opens the edit
  // dialog.
  return true;
}

void TDesignerWindow::AddDfdMenuItems(QMenu& menu, TGrBase* current) {
  if (m_View->Kind() != TErdContext::TViewKind::Dfd) return;
  if (auto* flow = dynamic_cast<TGrDataFlow*>(current)) {
    // Each disconnect item appears only when that end of the flow is connected.
    if (flow->From())
      menu.addAction(QStringLiteral("Disconnect From Source"), this,
                     [this, flow] { m_View->DisconnectFlowEnd(*flow, true); });
    if (flow->To())
      menu.addAction(QStringLiteral("Disconnect Form Target"), this,
                     [this, flow] { m_View->DisconnectFlowEnd(*flow, false); });
    menu.addAction(QStringLiteral("Remove break-points"), this,
                   [this, flow] { m_View->RemoveBreakPoints(*flow); });
  }
  auto* box = dynamic_cast<TGrShapeDFD*>(current);
  // Only reference boxes that are not processes get the remove item.
  if (box && box->IsReference() && box->BoxCode() != bcProcess) {
    // Any box code other than a terminator gets the data-store wording.
    const QString text = box->BoxCode() == bcTerminator
                             ? QStringLiteral("Remove Terminator From This Process")
                             : QStringLiteral("Remove Data Store From This Process");
    menu.addAction(text, this, [this, box] { m_View->RemoveReference(*box); });
  }
}
