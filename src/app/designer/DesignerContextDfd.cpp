// The data-flow view of the designer's container: the tools that create processes, data
// stores, terminators and flows, the deletions with their questions, moving between
// levels and the popup commands. Every change goes through the model's rules; the shapes
// are rebuilt from the model after.

#include <algorithm>
#include <cmath>

#include "app/designer/DesignerContext.h"
#include "core/DataFlowReferences.h"
#include "core/DataFlowRules.h"
#include "core/DataStore.h"
#include "core/Process.h"
#include "core/Terminator.h"
#include "core/model.h"
#include "diagram/dfd/DfdLevel.h"
#include "diagram/dfd/GrDataFlow.h"
#include "diagram/dfd/GrShapeDFD.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// How far a detached end moves off the box along its line.
constexpr double kFreeEndOffset = 20;

// Yes, No and Cancel; anything but Yes cancels.
bool ConfirmedYesNoCancel(const std::string& text) {
  // Only Yes confirms. No and Cancel both count as a refusal.
  return UserInteraction().ShowMessage(TMessageKind::Confirmation, text, mbYes | mbNo | mbCancel) ==
         TModalResult::Yes;
}

// Whether the level lies inside the process (or is the process's own level).
bool LevelInside(const TModel& model, std::int32_t level, std::int32_t processId) {
  // Walks up from the level through each process's ProcessId until it reaches processId or level
  // 0. The depth limit of 1000 stops a chain that loops. For a level 7 whose process has ProcessId
  // 3, asking about process 3 returns true after one step.
  for (int depth = 0; level != 0 && depth < 1000; ++depth) {
    if (level == processId) return true;
    const TProcess* p = model.Processes.FindById(level);
    if (!p) return false;
    level = p->ProcessId;
  }
  return false;
}

}  // namespace

bool TDesignerContext::ClickEmptyDfd(int x, int y) {
  TModel& model = *Model();
  // Uses the same corner rule as ClickEmpty and puts the object on the current DfdLevel. A new
  // process is lowest-level only when the NewProcessesLowest callback is set and returns true.
  const TPoint corner{std::max(x - 5, 1), std::max(y - 5, 1)};
  switch (ToolMode) {
    case tmProcess:
      AddProcess(model, DfdLevel(), corner)->LowestLevel =
          NewProcessesLowest && NewProcessesLowest();
      break;
    case tmDataStore:
      AddDataStore(model, DfdLevel(), corner);
      break;
    case tmTerminator:
      AddTerminator(model, DfdLevel(), corner);
      break;
    default:
      return false;
  }
  model.SetModified(true);
  Rebuild();
  AfterPlacing();
  return true;
}

void TDesignerContext::ConnectDfd(TGrBase* from, TGrBase* to) {
  auto* source = dynamic_cast<TGrShapeDFD*>(from);
  auto* target = dynamic_cast<TGrShapeDFD*>(to);
  TModel* model = Model();
  if (!model || !source || !target || !CheckNotBusy()) return;
  // ConnectDfdObjects decides whether a flow may join the two boxes. Only a success marks the
  // model and rebuilds, but AfterPlacing runs in both cases.
  if (ConnectDfdObjects(*model, DfdLevel(), source->End(), target->End())) {
    model->SetModified(true);
    Rebuild();
  }
  AfterPlacing();
}

void TDesignerContext::StartFlowFromSelectedBox() {
  if (Kind() != TViewKind::Dfd) return;
  const std::vector<TGrBase*> selected = SelectedShapes();
  // Works only when exactly one shape is selected and it is a data-flow box. The rubber line then
  // starts at that box's centre.
  auto* box = selected.size() == 1 ? dynamic_cast<TGrShapeDFD*>(selected[0]) : nullptr;
  if (!box) return;
  ToolMode = tmDataFlowFromShape;
  const TPoint centre = box->GetCenter();
  StartLineFrom(box, centre.X, centre.Y);
}

bool TDesignerContext::FlowFromBoxPending() const {
  return ToolMode == tmDataFlowFromShape && DragState == TDragState::RubberLine;
}

bool TDesignerContext::PressWithFlowFromBox(int x, int y) {
  if (!FlowFromBoxPending()) return false;
  auto* target = dynamic_cast<TGrShapeDFD*>(ShapeAt(x, y));
  TGrBase* start = LineStartShape;
  // While a flow is pending, every press is taken. A press on nothing or on the start box leaves
  // the rubber line running.
  if (!target || target == start) return true;
  CancelDrag();
  // Drawn, the flow leaves the data-flow tool behind when the tool stays.
  ToolMode = tmDataFlow;
  ConnectDfd(start, target);
  // AfterPlacing inside ConnectDfd may already have called SetTool(tmPointer), which notifies
  // listeners itself. The callback here runs only when the tool stayed tmDataFlow.
  if (ToolMode == tmDataFlow && OnToolChanged) OnToolChanged();
  return true;
}

bool TDesignerContext::DeleteDfdShape(TGrBase* shape, bool ask) {
  TModel& model = *Model();
  // Unlike the ERD deletion, the busy check comes before any question.
  if (!CheckNotBusy()) return false;
  if (auto* flow = dynamic_cast<TGrDataFlow*>(shape)) {
    if (ask && !ConfirmedYesNoCancel(Format(kMsgDeleteDataFlow, flow->Label()))) return false;
    DeleteDataFlow(model, flow->Flow().ID);
  } else if (auto* box = dynamic_cast<TGrShapeDFD*>(shape)) {
    const std::int32_t id = box->ObjectId();
    switch (box->BoxCode()) {
      case bcProcess:
        // A reference process is deleted without a question.
        if (ask && !box->IsReference() && !ConfirmedYesNoCancel(kMsgDeleteProcess)) return false;
        DeleteProcess(model, id);
        break;
      case bcTerminator:
        if (ask && !ConfirmedYesNoCancel(Format(kMsgDeleteTerminator, box->DisplayName())))
          return false;
        // The core may still refuse a terminator or data store; the flag passed is the opposite of
        // ask. A refusal returns false and leaves the model unmarked.
        if (!DeleteTerminator(model, id, !ask)) return false;
        break;
      // Any box code other than process or terminator is deleted as a data store.
      default:
        if (ask && !ConfirmedYesNoCancel(Format(kMsgDeleteDataStore, box->DisplayName())))
          return false;
        if (!DeleteDataStore(model, id, !ask)) return false;
        break;
    }
  } else {
    return false;
  }
  model.SetModified(true);
  return true;
}

void TDesignerContext::DeleteDfdShapes(const std::vector<TGrBase*>& shapes) {
  // Collected first: deleting one object may delete another's shape's model object.
  std::vector<TDfdEnd> boxes;
  std::vector<std::int32_t> flows;
  // Works in reverse selection order, with all flows first and then the boxes. A flow is looked up
  // again because deleting an earlier object may already have removed it, while boxes are deleted
  // without a lookup.
  for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
    if (auto* flow = dynamic_cast<TGrDataFlow*>(*it))
      flows.push_back(flow->Flow().ID);
    else if (auto* box = dynamic_cast<TGrShapeDFD*>(*it))
      boxes.push_back(box->End());
  }
  TModel& model = *Model();
  for (std::int32_t id : flows)
    if (model.DataFlows.FindById(id)) DeleteDataFlow(model, id);
  for (const TDfdEnd& box : boxes) {
    if (box.Kind == dfoProcess)
      DeleteProcess(model, box.Id);
    else if (box.Kind == dfoTerminator)
      DeleteTerminator(model, box.Id, true);
    else
      DeleteDataStore(model, box.Id, true);
  }
  model.SetModified(true);
}

bool TDesignerContext::PrepareLevel(std::int32_t processId) {
  TModel* model = Model();
  const TProcess* process = model ? model->Processes.FindById(processId) : nullptr;
  // Only a process that is not lowest-level and has ParentId 0 can be opened. It returns true even
  // when every reference already existed.
  if (!process || process->LowestLevel || process->ParentId != 0) return false;
  if (CreateLevelReferences(*model, processId) > 0) model->SetModified(true);
  return true;
}

bool TDesignerContext::OpenProcess(const TProcess& process) {
  if (!PrepareLevel(process.ID)) return false;
  // As in Rebuild, the shape pointers are cleared before the new level replaces the shapes.
  ClearSelection();
  CurrentShape = nullptr;
  HoverShape = nullptr;
  ShowDfdLevel(process.ID);
  if (OnModelChanged) OnModelChanged();
  return true;
}

bool TDesignerContext::DeleteProcessFromTree(std::int32_t processId) {
  TModel* model = Model();
  const TProcess* process = model ? model->Processes.FindById(processId) : nullptr;
  if (!process || !CheckNotBusy()) return false;
  if (!ConfirmedYesNoCancel(Format(kMsgDeleteProcessFromTree, process->Name))) return false;
  // Showing a level that goes with the process: back to the top.
  if (LevelInside(*model, DfdLevel(), processId)) model->IdProcess = 0;
  DeleteProcess(*model, processId);
  model->SetModified(true);
  Rebuild();
  return true;
}

void TDesignerContext::DisconnectFlowEnd(TGrDataFlow& flow, bool source) {
  // The free end moves a little along the line, off the box's edge, so that it can be
  // grabbed and dragged elsewhere.
  const std::vector<TPoint> route = flow.Route();
  const TPoint end = source ? route.front() : route.back();
  // Takes route[2] from the front or the third point from the back, so the route needs at least
  // three points. The step is 20 units or half the distance, whichever is smaller. An end at (0,
  // 0) toward (10, 0) moves to (5, 0), and an end less than 1 unit from that point stays put.
  const TPoint toward = source ? route[2] : route[route.size() - 3];
  const double dx = toward.X - end.X, dy = toward.Y - end.Y;
  const double length = std::hypot(dx, dy);
  const double step = std::min(kFreeEndOffset, length / 2);
  const TPoint free = length < 1
                          ? end
                          : TPoint{end.X + static_cast<int>(std::lround(dx / length * step)),
                                   end.Y + static_cast<int>(std::lround(dy / length * step))};
  if (source)
    DisconnectFlowSource(flow.Flow(), free);
  else
    DisconnectFlowTarget(flow.Flow(), free);
  Model()->SetModified(true);
  Rebuild();
}

bool TDesignerContext::RemoveReference(TGrShapeDFD& box) {
  if (!RemoveReferenceFromLevel(*Model(), box.End())) return false;
  Model()->SetModified(true);
  Rebuild();
  return true;
}

void TDesignerContext::RemoveBreakPoints(TGrDataFlow& flow) {
  flow.Flow().Points.clear();
  Model()->SetModified(true);
  Rebuild();
}

void TDesignerContext::StartBreakPointDrag(TGrRelationAbs* line, int index) {
  auto* flow = dynamic_cast<TGrDataFlow*>(line);
  // FreeEndOf gives 0 for an ordinary break point, which goes to the base drag. Otherwise the
  // value says which end is free: 1 for the source, 2 for the target.
  m_FreeEnd = flow ? flow->FreeEndOf(index) : 0;
  if (!m_FreeEnd) {
    TErdContext::StartBreakPointDrag(line, index);
    return;
  }
  const bool source = m_FreeEnd == 1;
  const std::vector<TPoint>& points = flow->BreakPoints;
  TPoint neighbour = source ? flow->P[4] : flow->P[0];
  // The fixed neighbour of the dragged end is the nearest break point, or the flow's other end
  // (P[4] or P[0]) when there are no break points.
  if (!points.empty()) neighbour = source ? points.front() : points.back();
  DraggedLine = line;
  DraggedIndex = index;
  DragState = TDragState::BreakPoint;
  DoubleLine().Previous = DoubleLine().Next = neighbour;
  DoubleLine().Dragged = source ? flow->P[0] : flow->P[4];
  DoubleLine().Shown = true;
  OverlayChanged(DoubleLine().GetBounds(), DoubleLine().GetBounds());
}

void TDesignerContext::CommitBreakPointDrag() {
  auto* flow = dynamic_cast<TGrDataFlow*>(DraggedLine);
  if (!m_FreeEnd || !flow) {
    TErdContext::CommitBreakPointDrag();
    return;
  }
  const bool source = m_FreeEnd == 1;
  // The drag state is reset before the attachment, so a refused attachment leaves no drag behind.
  m_FreeEnd = 0;
  DraggedLine = nullptr;
  const TPoint at = DoubleLine().Dragged;
  TGrShapeDFD* box = nullptr;
  for (TGrShapeDFD* b : DfdBoxes(*this))
    if (b->HitBody(at.X, at.Y)) box = b;
  TDataFlow& data = flow->Flow();
  if (box) {
    // If the model refuses the attachment, nothing is marked and the shapes are not rebuilt. A
    // drop away from any box stores the point as the end's free position.
    if (!AttachFlowEnd(*Model(), data, source, box->End())) return;
  } else {
    (source ? data.FromPosition : data.ToPosition) = at;
  }
  Model()->SetModified(true);
  Rebuild();
}
