// The data-flow side of the designer window: the view kind, the process tree, moving
// between levels, Ctrl + double click on a process and the popup commands of the
// data-flow shapes.

#include <QColorDialog>
#include <QMenu>
#include <QSplitter>
#include <algorithm>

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
#include "diagram/qt/QtCanvas.h"
#include "platform/Format.h"

namespace {

// The width the process tree starts with.
constexpr int kTreeWidth = 180;

TGrColor ToModelColor(const QColor& c) {
  return static_cast<TGrColor>(c.red()) | static_cast<TGrColor>(c.green()) << 8 |
         static_cast<TGrColor>(c.blue()) << 16;
}

}  // namespace

void TDesignerWindow::SetViewKind(TErdContext::TViewKind kind) {
  if (kind == m_View->Kind()) return;
  m_View->ClearSelection();
  m_View->CurrentShape = nullptr;
  m_View->HoverShape = nullptr;
  m_View->SetTool(tmPointer, false);
  const bool dfd = kind == TErdContext::TViewKind::Dfd;
  // A level whose process is gone shows the top instead.
  if (dfd && m_Model->IdProcess != 0 && !m_Model->Processes.FindById(m_Model->IdProcess))
    m_Model->IdProcess = 0;
  m_View->SetKind(kind);
  m_Tree->setVisible(dfd);
  if (auto* split = qobject_cast<QSplitter*>(m_Tree->parentWidget()); split && dfd) {
    // The tree was hidden when the splitter first shared out its width.
    const QList<int> sizes = split->sizes();
    if (sizes.value(0) == 0) {
      const int total = std::max(sizes.value(0) + sizes.value(1), 400);
      split->setSizes({kTreeWidth, total - kTreeWidth});
    }
  }
  if (dfd) RefreshProcessTree();
  m_Panel->viewport()->update();
  emit StateChanged();
}

void TDesignerWindow::ShowDfdLevel(int level) {
  if (level != 0 && !m_Model->Processes.FindById(level)) return;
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
  if (CheckDataFlowConsistency(*m_Model) > 0) m_View->Reload();
  ComputeProcessNumbers(*m_Model);
  m_Tree->Fill(*m_Model, m_View->DfdLevel());
}

QString TDesignerWindow::DfdLevelText() const {
  const TProcess* process = m_Model->Processes.FindById(m_View->DfdLevel());
  if (!process) return QString::fromStdString(m_Model->RootProcess.Name);
  const std::string number =
      process->NumberText.empty() ? std::to_string(process->ProcessNo) : process->NumberText;
  return QString::fromStdString(Format("%s - %s", number, process->Name));
}

bool TDesignerWindow::OpenLevelOnCtrl(TGrBase* shape) {
  auto* process = dynamic_cast<TGrProcess*>(shape);
  if (!process || !(m_Panel->DoubleClickModifiers() & Qt::ControlModifier)) return false;
  if (m_View->OpenProcess(process->Object())) {
    m_Panel->viewport()->update();
    emit StateChanged();
  }
  return true;
}

void TDesignerWindow::AddDfdMenuItems(QMenu& menu, TGrBase* current) {
  if (m_View->Kind() != TErdContext::TViewKind::Dfd) return;
  if (auto* flow = dynamic_cast<TGrDataFlow*>(current)) {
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
  if (box && box->IsReference() && box->BoxCode() != bcProcess) {
    const QString text = box->BoxCode() == bcTerminator
                             ? QStringLiteral("Remove Terminator From This Process")
                             : QStringLiteral("Remove Data Store From This Process");
    menu.addAction(text, this, [this, box] { m_View->RemoveReference(*box); });
  }
  if (!box && !dynamic_cast<TGrDataFlow*>(current)) return;
  const TDfdEnd end = box ? box->End() : TDfdEnd{};
  const std::int32_t flowId = box ? 0 : static_cast<TGrDataFlow*>(current)->Flow().ID;
  menu.addAction(QStringLiteral("Color..."), this, [this, end, flowId] {
    std::uint32_t* color = nullptr;
    if (flowId)
      color = &m_Model->DataFlows.FindById(flowId)->Color;
    else if (end.Kind == dfoProcess)
      color = &m_Model->Processes.FindById(end.Id)->Color;
    else if (end.Kind == dfoTerminator)
      color = &m_Model->Terminators.FindById(end.Id)->Color;
    else
      color = &m_Model->DataStores.FindById(end.Id)->Color;
    const QColor chosen = QColorDialog::getColor(TQtCanvas::ToQColor(*color), this);
    if (!chosen.isValid()) return;
    *color = ToModelColor(chosen);
    m_Model->SetModified(true);
    m_View->Reload();
    m_Panel->viewport()->update();
  });
}
