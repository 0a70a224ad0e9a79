#pragma once
// TDesignerContext: the diagram container of a designer window. It gives the gestures of
// the graph library their meaning for an entity-relationship model: the tools that create
// entities, stamps and notes with a click and relationships by connecting two entities,
// the deletions with their confirmations, the busy state and the return to the pointer.
// Every change goes through the model core; the shapes are rebuilt from the model after.
// It shows nothing itself: questions go through the user interaction.
//
//   TDesignerContext view(&measure);
//   view.Load(model, 0);
//   view.SetTool(tmEntity, false);
//   view.ClickEmpty(200, 120);            // a new entity at (195, 115)

#include <functional>
#include <string>

#include "diagram/ErdContext.h"

class TGREntity;
class TGrDataFlow;
class TGrShapeDFD;
class TProcess;

// The tool modes of the designer.
enum TToolMode : int {
  tmPointer = 0,
  tmEntity = 1,
  tmIdentifying = 2,
  tmNonIdentifying = 3,
  tmInformative = 4,
  tmManyToMany = 5,
  tmStamp = 6,
  tmNote = 7,
  tmDataStore = 12,
  tmTerminator = 13,
  tmProcess = 14,
  tmDataFlow = 15,
  tmDataFlowFromShape = 16,
  tmSelf = 19,
};

class TDesignerContext : public TErdContext {
 public:
  static constexpr const char* kMsgBusy = "I'm busy";
  static constexpr const char* kMsgRecursive = "Recursive relationship";
  static constexpr const char* kMsgDeleteSelected =
      "Are you sure you want to delete %d selected objects";
  static constexpr const char* kMsgDeleteEntity = "Are you sure you want to delete entity %s ?";
  static constexpr const char* kMsgDeleteRelation =
      "Are you sure you want to delete relationship %s ?";
  static constexpr const char* kMsgDeleteStamp = "Are you sure you want to delete stamp ?";
  static constexpr const char* kMsgDeleteNote = "Are you sure you want to delete text block ?";

  static constexpr const char* kMsgDeleteProcess = "Are you sure you want to delete process ?";
  static constexpr const char* kMsgDeleteProcessFromTree =
      "Are you sure you want to delete process %s ?";
  static constexpr const char* kMsgDeleteTerminator =
      "Are you sure you want to delete terminator %s ?";
  static constexpr const char* kMsgDeleteDataStore =
      "Are you sure you want to delete datastore %s ?";
  static constexpr const char* kMsgDeleteDataFlow = "Are you want to delete data flow %s ?";

  explicit TDesignerContext(ICanvas* canvas = nullptr);

  // The tool; sticky tools stay after placing an object.
  void SetTool(int mode, bool sticky);
  int Tool() const { return ToolMode; }
  bool Sticky() const { return m_Sticky; }
  // The global return-to-pointer switch.
  bool AutoReturn = true;
  // Pixels a drag near an edge scrolls the view by (the global dScroll).
  int ScrollStep = 3;
  // Whether new processes are of the lowest level (the global DFDDefaultMinispec); none
  // means they are not.
  std::function<bool()> NewProcessesLowest;

  // A left click on empty diagram space (diagram units): creates the object of the
  // creating tools. True when something was created.
  bool ClickEmpty(int x, int y);
  // A click on an entity with the self-relationship tool.
  bool ClickEntity(TGREntity& entity);
  // The left button was released (after the gesture): the tool returns to the pointer
  // when the switch says so. A right release clears the sticky flag first.
  void ButtonReleased(bool right);

  void ConnectShapes(TGrBase* from, TGrBase* to) override;
  void MoveSelectionBy(int dx, int dy) override;

  // Deletes the selected shapes, or the focused one, after the confirmations.
  void DeleteSelection();

  bool Busy() const { return m_Busy; }
  // The busy state; the window disables its panel and shows the hourglass.
  void SetBusy(bool busy);
  // Refuses a modification while busy ("I'm busy"); true when it may go on.
  bool CheckNotBusy();

  // Called when the tool changes, the busy state changes, or the model changed so that
  // the window repaints all.
  std::function<void()> OnToolChanged;
  std::function<void(bool)> OnBusyChanged;
  std::function<void()> OnModelChanged;

  // --- Data-flow view (DesignerContextDfd.cpp) ---
  // Shows the process's lower level, with the references of the flows that cross into it;
  // nothing for a lowest-level process or a reference. True when the level changed.
  bool OpenProcess(const TProcess& process);
  // Creates the references missing on a process's lower level; marks the model modified
  // when it created some. False (and nothing happens) for a process that cannot be opened.
  bool PrepareLevel(std::int32_t processId);
  // Deletes a process chosen in the process tree after the question; true when deleted.
  bool DeleteProcessFromTree(std::int32_t processId);
  // Detaches a flow's source or target; the end stays where it was drawn.
  void DisconnectFlowEnd(TGrDataFlow& flow, bool source);
  // Removes a reference terminator or data store from the current level.
  bool RemoveReference(TGrShapeDFD& box);
  // Drops every break point of a flow.
  void RemoveBreakPoints(TGrDataFlow& flow);
  // The data-flow tool chosen while one box is selected becomes the tool of a flow from
  // that box (16): the rubber line runs from the box at once and follows the mouse.
  // A press on another box draws the flow; a press on empty space or on the box itself
  // does nothing, and its release keeps the tool. True when the press was taken.
  bool PressWithFlowFromBox(int x, int y);
  // Whether a flow from a box waits for its target.
  bool FlowFromBoxPending() const;
  // A flow's free end is dragged like a break point; dropped on a box it attaches there.
  void StartBreakPointDrag(TGrRelationAbs* line, int index) override;
  void CommitBreakPointDrag() override;

  // --- Attribute drag (DesignerContextAttributeDrag.cpp) ---
  // Ctrl + drag on an attribute line (display level above 0) picks the attribute up.
  void StartAttributeDrag(TGrBase* entity, int x, int y) override;
  // Dropped on another entity: the model moves or copies the attribute there and the
  // target is selected; anywhere else nothing happens.
  void DropAttribute(int x, int y, bool copy) override;
  std::int32_t DraggedAttributeId() const { return m_DraggedAttributeId; }

 private:
  std::int32_t m_DraggedAttributeId = 0;

  bool ClickEmptyDfd(int x, int y);
  // With the data-flow tool and one box selected: the tool of a flow from that box.
  void StartFlowFromSelectedBox();
  void ConnectDfd(TGrBase* from, TGrBase* to);
  bool DeleteDfdShape(TGrBase* shape, bool ask);
  void DeleteDfdShapes(const std::vector<TGrBase*>& shapes);
  // The free end being dragged: 0 none (a break point), 1 source, 2 target.
  int m_FreeEnd = 0;

  void AfterPlacing();
  void Rebuild();
  bool DeleteOne(TGrBase* shape, bool ask);
  void PlaceAt(std::uint8_t objectType, std::int32_t objectId, TPoint position);

  bool m_Sticky = false;
  bool m_Busy = false;
};
