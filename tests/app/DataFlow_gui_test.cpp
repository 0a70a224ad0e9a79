// The designer's data-flow view driven by mouse gestures on the offscreen platform: the
// model-type switch, processes, terminators, data stores and flows drawn with the tools,
// levels opened with Ctrl + double click and chosen in the process tree, deletions with
// their questions, free flow ends attached by dragging, and the model saved and opened.
#include <QAction>
#include <QKeyEvent>
#include <QTreeWidget>

#include "GuiFixture.h"
#include "app/designer/ProcessTree.h"
#include "core/DataFlowRules.h"
#include "core/DataStore.h"
#include "core/Process.h"
#include "core/Terminator.h"
#include "core/model.h"
#include "diagram/dfd/DfdLevel.h"
#include "diagram/dfd/GrDataFlow.h"
#include "diagram/dfd/GrShapeDFD.h"

namespace {

// The fixture adds the helpers these tests share: a fresh model in the data-flow view, a standard
// process-to-terminator drawing, the centre of a drawn box, a full double click with modifiers,
// and a Delete key press.
class DataFlowGui : public TGuiTest {
 protected:
  // A new model in its data-flow view. New processes are not of the lowest level, so that
  // their levels open.
  TDesignerWindow& DfdModel() {
    // The setting is turned off before the model exists. While it is on, each new process is of
    // the lowest level, and such processes refuse to open, which would defeat the level-navigation
    // tests.
    Global().Config().SetDFDDefaultMinispec(false);
    TDesignerWindow* d = Frame().NewModel();
    EXPECT_NE(d, nullptr);
    // The new model starts in the entity-relationship view, as the first test checks, so the view
    // button is triggered to switch this window to the data-flow view.
    Frame().Action("dfdbutton")->trigger();
    return *d;
  }
  // A process clicked at (105, 105) -> (100, 100), a terminator at (405, 105) -> (400, 100),
  // and a flow dragged from the process to the terminator.
  TDesignerWindow& ProcessToTerminator() {
    TDesignerWindow& d = DfdModel();
    ChooseTool(tmProcess);
    Click(d, 105, 105);
    ChooseTool(tmTerminator);
    Click(d, 405, 105);
    ChooseTool(tmDataFlow);
    // The drag runs between the drawn boxes' centres, not the click points, since a box is placed
    // off the click: 105 becomes 100 in each axis.
    Drag(d, Centre(d, {dfoProcess, d.Model().Processes[0]->ID}),
         Centre(d, {dfoTerminator, d.Model().Terminators[0]->ID}));
    return d;
  }
  // Finds the view's box by object type and ID and returns the middle of its X, Y, Width and
  // Height; a box at (100, 100) sized 80 by 40 gives (140, 120). A missing box records a failure
  // and yields the origin instead of dereferencing null.
  static QPoint Centre(TDesignerWindow& d, TDfdEnd end) {
    TGrShapeDFD* box = FindDfdBox(d.View(), end);
    EXPECT_NE(box, nullptr);
    if (!box) return {};
    return {box->X + box->Width / 2, box->Y + box->Height / 2};
  }
  // Qt reports a real double click as press, release, double-click, release. Sending all four in
  // that order with the same modifiers lets the view see Ctrl on the double-click event itself.
  static void DoubleClick(TDesignerWindow& d, QPoint at, Qt::KeyboardModifiers mods) {
    const QPoint p = At(d, at.x(), at.y());
    Send(d, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    Send(d, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    Send(d, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, mods);
    Send(d, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
  }
  // The key press is sent synchronously to the given widget, whatever has focus.
  static void PressDelete(QWidget& widget) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(&widget, &e);
  }
};

// A new model is an entity-relationship model with the process tree hidden, tool14 disabled and
// tool1 enabled. Switching the model type shows the tree, checks the data-flow view button and
// swaps which of those tools is enabled. The entity-relationship button switches everything back.
TEST_F(DataFlowGui, ModelTypeSwitchesTheViewTreeAndTools) {
  TDesignerWindow* d = Frame().NewModel();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(Frame().Action("modeltypeerd")->isChecked());
  EXPECT_FALSE(d->ProcessTree().isVisibleTo(d));
  EXPECT_FALSE(Frame().Action("tool14")->isEnabled());
  Frame().Action("modeltypedfd")->trigger();
  EXPECT_EQ(d->View().Kind(), TErdContext::TViewKind::Dfd);
  EXPECT_TRUE(d->ProcessTree().isVisibleTo(d));
  // The width check catches a tree that is visible but collapsed to nothing.
  EXPECT_GT(d->ProcessTree().width(), 50);
  EXPECT_TRUE(Frame().Action("dfdbutton")->isChecked());
  EXPECT_FALSE(Frame().Action("erdbutton")->isChecked());
  EXPECT_TRUE(Frame().Action("tool14")->isEnabled());
  EXPECT_FALSE(Frame().Action("tool1")->isEnabled());
  EXPECT_EQ(Frame().Action("modeltypeerd")->text(), "ERD");
  EXPECT_EQ(Frame().Action("erdbutton")->text(), "Entity Relationship Diagram");
  EXPECT_EQ(Frame().Action("dfdbutton")->text(), "Data Flow Diagram");
  Frame().Action("erdbutton")->trigger();
  EXPECT_EQ(d->View().Kind(), TErdContext::TViewKind::Erd);
  EXPECT_FALSE(d->ProcessTree().isVisibleTo(d));
  EXPECT_TRUE(Frame().Action("modeltypeerd")->isChecked());
}

TEST_F(DataFlowGui, ToolsDrawBoxesAtTheClickAndFlowsBetweenThem) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  ASSERT_EQ(model.Processes.Count(), 1);
  ASSERT_EQ(model.Terminators.Count(), 1);
  EXPECT_EQ(model.Processes[0]->Position, (TPoint{100, 100}));
  EXPECT_EQ(model.Processes[0]->ProcessNo, 1);
  EXPECT_EQ(model.Terminators[0]->Position, (TPoint{400, 100}));
  ASSERT_EQ(model.DataFlows.Count(), 1);
  const TDataFlow& flow = *model.DataFlows[0];
  EXPECT_EQ(flow.FromObjType, dfoProcess);
  EXPECT_EQ(flow.ToObjType, dfoTerminator);
  EXPECT_EQ(flow.ToId, model.Terminators[0]->ID);
  EXPECT_EQ(DataFlowLines(d.View()).size(), 1u);
  // Drawing a flow marks the model modified.
  EXPECT_TRUE(model.Modified);
  // The tool went back to the pointer.
  EXPECT_EQ(d.View().Tool(), tmPointer);

  // A flow from the terminator to a data store is not drawn.
  ChooseTool(tmDataStore);
  Click(d, 105, 305);
  ASSERT_EQ(model.DataStores.Count(), 1);
  ChooseTool(tmDataFlow);
  Drag(d, Centre(d, {dfoTerminator, model.Terminators[0]->ID}),
       Centre(d, {dfoDataStore, model.DataStores[0]->ID}));
  // The count equals the earlier one, so a refused flow leaves no record in the model.
  EXPECT_EQ(model.DataFlows.Count(), 1);
}

TEST_F(DataFlowGui, CtrlDoubleClickOpensTheLevelAndTheTreeMovesBetweenLevels) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  TProcess* top = model.Processes[0];
  // Without Ctrl the level stays.
  DoubleClick(d, Centre(d, {dfoProcess, top->ID}), Qt::NoModifier);
  EXPECT_EQ(d.View().DfdLevel(), 0);
  // DfdLevel holds the ID of the process whose level is shown, with 0 for the top level, so after
  // opening it equals that process's ID.
  DoubleClick(d, Centre(d, {dfoProcess, top->ID}), Qt::ControlModifier);
  EXPECT_EQ(d.View().DfdLevel(), top->ID);
  // The flow to the terminator crosses into the level: its reference, and the
  // terminator's, are all the level shows.
  const std::vector<TGrShapeDFD*> boxes = DfdBoxes(d.View());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0]->IsReference());
  EXPECT_EQ(boxes[0]->DisplayName(), "Terminator1");
  ASSERT_EQ(DataFlowLines(d.View()).size(), 1u);
  EXPECT_EQ(DataFlowLines(d.View())[0]->To(), boxes[0]);
  // The flow starts outside the level, so its line has no box at the From end and only the
  // terminator's reference box at the To end.
  EXPECT_EQ(DataFlowLines(d.View())[0]->From(), nullptr);
  // Opening the level creates its reference objects, which marks the model modified even though
  // the user drew nothing.
  EXPECT_TRUE(model.Modified);
  ChooseTool(tmProcess);
  Click(d, 205, 205);
  ASSERT_EQ(model.Processes.Count(), 2);
  TProcess* inner = model.Processes[1];
  // A process drawn inside a level belongs to that level's process and is numbered under it: the
  // top process is 1, so this one is 1.1.
  EXPECT_EQ(inner->ProcessId, top->ID);
  EXPECT_EQ(inner->NumberText, "1.1");
  TProcessTree& tree = d.ProcessTree();
  ASSERT_NE(tree.ItemOf(inner->ID), nullptr);
  EXPECT_EQ(tree.ItemOf(inner->ID)->text(0), "1.1 - Process2");
  EXPECT_EQ(tree.ItemOf(inner->ID)->parent(), tree.ItemOf(top->ID));
  // The tree's current item follows the shown level and stays on the top process after a child is
  // added.
  EXPECT_EQ(tree.currentItem(), tree.ItemOf(top->ID));

  // The tree's main process shows the top level again.
  tree.setCurrentItem(tree.ItemOf(0));
  EXPECT_EQ(d.View().DfdLevel(), 0);
  // The top level shows the two original boxes again, the process and the terminator.
  EXPECT_EQ(DfdBoxes(d.View()).size(), 2u);
  // Opened again from the tree, the level gets no second reference.
  tree.setCurrentItem(tree.ItemOf(top->ID));
  EXPECT_EQ(d.View().DfdLevel(), top->ID);
  EXPECT_EQ(DataFlowLines(d.View()).size(), 1u);
  // There are still two terminators, the original and the reference made on the first opening.
  // With one line shown, the level's existing references are found again, not rebuilt.
  EXPECT_EQ(model.Terminators.Count(), 2);
  // The view returns to the top level first, because the double click below aims at the process's
  // box there.
  tree.setCurrentItem(tree.ItemOf(0));

  // A lowest-level process does not open.
  top->LowestLevel = true;
  // LowestLevel is set straight on the model object, and the view honours it when the double click
  // arrives, so the level stays 0.
  DoubleClick(d, Centre(d, {dfoProcess, top->ID}), Qt::ControlModifier);
  EXPECT_EQ(d.View().DfdLevel(), 0);
}

TEST_F(DataFlowGui, NewProcessesAreOfTheLowestLevelWhileTheSettingIsOn) {
  TDesignerWindow& d = DfdModel();
  TModel& model = d.Model();
  // The setting is turned on after the model was created, yet the next process takes it, so it is
  // read as each process is created.
  Global().Config().SetDFDDefaultMinispec(true);
  ChooseTool(tmProcess);
  Click(d, 105, 105);
  ASSERT_EQ(model.Processes.Count(), 1);
  TProcess& lowest = *model.Processes[0];
  EXPECT_TRUE(lowest.LowestLevel);
  // Neither Ctrl + double click nor the tree opens it; the tree marks the top again.
  DoubleClick(d, Centre(d, {dfoProcess, lowest.ID}), Qt::ControlModifier);
  EXPECT_EQ(d.View().DfdLevel(), 0);
  TProcessTree& tree = d.ProcessTree();
  // Choosing a lowest-level process in the tree does not open it, and the tree's selection jumps
  // back to the top-level item, ItemOf(0).
  tree.setCurrentItem(tree.ItemOf(lowest.ID));
  EXPECT_EQ(d.View().DfdLevel(), 0);
  EXPECT_EQ(tree.currentItem(), tree.ItemOf(0));

  // With the setting off again, the next process is an ordinary one, and choosing it in the tree
  // opens its level.
  Global().Config().SetDFDDefaultMinispec(false);
  ChooseTool(tmProcess);
  Click(d, 305, 105);
  ASSERT_EQ(model.Processes.Count(), 2);
  EXPECT_FALSE(model.Processes[1]->LowestLevel);
  tree.setCurrentItem(tree.ItemOf(model.Processes[1]->ID));
  EXPECT_EQ(d.View().DfdLevel(), model.Processes[1]->ID);
}

TEST_F(DataFlowGui, StateTextNamesTheLevelShown) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  TProcess& top = *model.Processes[0];
  // The process is renamed on the model object only, and the state text for the level shown next
  // already uses the new name.
  top.Name = "Take orders";
  // The state text starts with the level's name, two spaces and the zoom. The data-flow view's top
  // level is called the main process.
  EXPECT_TRUE(Frame().StateText().startsWith("Main process  100%"))
      << Frame().StateText().toStdString();
  d.ShowDfdLevel(top.ID);
  EXPECT_TRUE(Frame().StateText().startsWith("1 - Take orders  100%"))
      << Frame().StateText().toStdString();
  ChooseTool(tmProcess);
  Click(d, 105, 305);
  // The process clicked inside the level is 1.1 with its default name, and showing its own level
  // names it with that number.
  d.ShowDfdLevel(model.Processes[1]->ID);
  EXPECT_TRUE(Frame().StateText().startsWith("1.1 - Process2  100%"))
      << Frame().StateText().toStdString();
  // The entity-relationship view names its submodel again.
  Frame().Action("erdbutton")->trigger();
  EXPECT_TRUE(Frame().StateText().startsWith("Main model  100%"))
      << Frame().StateText().toStdString();
}

TEST_F(DataFlowGui, AReferenceFlowsFreeEndIsAttachedToAProcessOfTheLevel) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  const std::int32_t top = model.Processes[0]->ID;
  d.ShowDfdLevel(top);
  ChooseTool(tmProcess);
  // By now the level holds a reference flow, second in DataFlows, whose start is free, with no
  // object type.
  Click(d, 105, 105);
  ASSERT_EQ(model.Processes.Count(), 2);
  const TProcess& child = *model.Processes[1];
  ASSERT_EQ(model.DataFlows.Count(), 2);
  TDataFlow& reference = *model.DataFlows[1];
  ASSERT_EQ(reference.FromObjType, dfoNone);
  // The free end's stored position is where the drag must begin to pick up that end.
  const TPoint free = reference.FromPosition;
  // Dropping the free end on the child process fills FromObjType and FromId on the reference flow
  // itself, and its drawn line gains a From box.
  Drag(d, {free.X, free.Y}, Centre(d, {dfoProcess, child.ID}));
  EXPECT_EQ(reference.FromObjType, dfoProcess);
  EXPECT_EQ(reference.FromId, child.ID);
  ASSERT_EQ(DataFlowLines(d.View()).size(), 1u);
  EXPECT_NE(DataFlowLines(d.View())[0]->From(), nullptr);
  SaveScreenshot(Frame(), "dfd-reference.png");
}

TEST_F(DataFlowGui, DataFlowToolWithOneBoxSelectedDrawsFromThatBox) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  ChooseTool(tmDataStore);
  Click(d, 105, 305);
  const QPoint process = Centre(d, {dfoProcess, model.Processes[0]->ID});
  const QPoint store = Centre(d, {dfoDataStore, model.DataStores[0]->ID});
  Click(d, process.x(), process.y());
  ChooseTool(tmDataFlow);
  // With one box selected, choosing the data-flow tool turns it into the from-shape variant,
  // checked as tool15, with the selected box as the pending start.
  EXPECT_EQ(d.View().Tool(), tmDataFlowFromShape);
  EXPECT_TRUE(Frame().Action("tool15")->isChecked());
  ASSERT_TRUE(d.View().FlowFromBoxPending());
  // The rubber line follows the mouse without a button; a click on empty space or on the
  // box it starts from does nothing and keeps the tool.
  Send(d, QEvent::MouseMove, At(d, 300, 400), Qt::NoButton, Qt::NoButton);
  // The rubber line's end follows the pointer: a move to (300, 400) leaves its To at (300, 400).
  EXPECT_EQ(d.View().RubberLine().To, (TPoint{300, 400}));
  Click(d, 300, 400);
  Click(d, process.x(), process.y());
  EXPECT_EQ(d.View().Tool(), tmDataFlowFromShape);
  EXPECT_TRUE(d.View().FlowFromBoxPending());
  EXPECT_EQ(model.DataFlows.Count(), 1);
  EXPECT_EQ(model.Processes.Count(), 1);
  // A click on another box draws the flow from the selected box to it.
  Click(d, store.x(), store.y());
  // The new flow is appended after the first and runs from the selected process to the store.
  ASSERT_EQ(model.DataFlows.Count(), 2);
  EXPECT_EQ(model.DataFlows[1]->FromId, model.Processes[0]->ID);
  EXPECT_EQ(model.DataFlows[1]->ToObjType, dfoDataStore);
  // Drawing the flow ends the tool: it returns to the pointer with nothing pending.
  EXPECT_EQ(d.View().Tool(), tmPointer);
  EXPECT_FALSE(d.View().FlowFromBoxPending());

  // Without a selected box the tool is the plain data-flow tool.
  ChooseTool(tmDataFlow);
  EXPECT_EQ(d.View().Tool(), tmDataFlow);
  EXPECT_FALSE(d.View().FlowFromBoxPending());
  // A right click gives the flow from a box up.
  ChooseTool(tmPointer);
  // The process is first selected with the pointer tool, which is what lets the data-flow tool
  // take it as the start.
  Click(d, process.x(), process.y());
  ChooseTool(tmDataFlow);
  ASSERT_TRUE(d.View().FlowFromBoxPending());
  const QPoint empty = At(d, 300, 400);
  // The right button is pressed and released on empty space. Giving up returns to the pointer and
  // draws nothing, so the flow count is unchanged.
  Send(d, QEvent::MouseButtonPress, empty, Qt::RightButton, Qt::RightButton);
  Send(d, QEvent::MouseButtonRelease, empty, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(d.View().Tool(), tmPointer);
  EXPECT_FALSE(d.View().FlowFromBoxPending());
  EXPECT_EQ(model.DataFlows.Count(), 2);
}

TEST_F(DataFlowGui, DeletingAProcessAsksAndTakesItsFlows) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  const QPoint process = Centre(d, {dfoProcess, model.Processes[0]->ID});
  Click(d, process.x(), process.y());
  // Cancelling the first question leaves the process in place.
  Ui.Answer(TModalResult::Cancel);
  Frame().Action("delete")->trigger();
  EXPECT_EQ(model.Processes.Count(), 1);
  // After Yes the process goes together with the flow that touched it, and no line remains in the
  // view.
  Ui.Answer(TModalResult::Yes);
  Frame().Action("delete")->trigger();
  ASSERT_EQ(Ui.Messages.size(), 2u);
  EXPECT_EQ(Ui.Messages[0].Text, "Are you sure you want to delete process ?");
  // Both questions were recorded, and the first offered Yes, No and Cancel.
  EXPECT_EQ(Ui.Messages[0].Buttons, static_cast<TMsgButtons>(mbYes | mbNo | mbCancel));
  EXPECT_EQ(model.Processes.Count(), 0);
  EXPECT_EQ(model.DataFlows.Count(), 0);
  EXPECT_TRUE(DataFlowLines(d.View()).empty());
}

TEST_F(DataFlowGui, TerminatorWithFlowsStaysAfterTheInformation) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  const QPoint terminator = Centre(d, {dfoTerminator, model.Terminators[0]->ID});
  Click(d, terminator.x(), terminator.y());
  // Yes is given to the question, but a terminator still joined by a flow is not removed. A second
  // message, with only Cancel, tells the user to remove its flows first, and both boxes stay
  // drawn.
  Ui.Answer(TModalResult::Yes);
  Frame().Action("delete")->trigger();
  ASSERT_EQ(Ui.Messages.size(), 2u);
  EXPECT_EQ(Ui.Messages[0].Text, "Are you sure you want to delete terminator Terminator1 ?");
  EXPECT_EQ(Ui.Messages[1].Text,
            "First, remove all data flows\r\npointing to or out of terminator");
  EXPECT_EQ(Ui.Messages[1].Buttons, static_cast<TMsgButtons>(mbCancel));
  EXPECT_EQ(model.Terminators.Count(), 1);
  EXPECT_EQ(DfdBoxes(d.View()).size(), 2u);
}

TEST_F(DataFlowGui, TreeDeleteAsksWithTheNameAndLeavesTheDeletedLevel) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  const std::int32_t id = model.Processes[0]->ID;
  d.ShowDfdLevel(id);
  ASSERT_EQ(d.View().DfdLevel(), id);
  TProcessTree& tree = d.ProcessTree();
  // The tree's selection is set to the level being shown, so Delete in the tree acts on that
  // process.
  tree.setCurrentItem(tree.ItemOf(id));
  Ui.Answer(TModalResult::Yes);
  // Deleting from the tree asks once, naming the process, and removes it. Because its level was on
  // screen, the view drops back to level 0 and its tree item goes.
  PressDelete(tree);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].Text, "Are you sure you want to delete process Process1 ?");
  EXPECT_EQ(model.Processes.Count(), 0);
  EXPECT_EQ(d.View().DfdLevel(), 0);
  EXPECT_EQ(tree.ItemOf(id), nullptr);
}

TEST_F(DataFlowGui, FreeEndDraggedOntoABoxAttachesThere) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  ChooseTool(tmDataStore);
  Click(d, 405, 305);
  TGrDataFlow* line = DataFlowLines(d.View()).front();
  // Called with false, this frees the flow's To end, as the next check shows. The line pointer is
  // then looked up afresh before use.
  d.View().DisconnectFlowEnd(*line, false);
  const TDataFlow& flow = *model.DataFlows[0];
  EXPECT_EQ(flow.ToObjType, dfoNone);
  const TPoint free = flow.ToPosition;
  line = DataFlowLines(d.View()).front();
  EXPECT_EQ(line->To(), nullptr);
  // Dragging from the free end's stored position onto the store's centre attaches the end there,
  // in the model and in the drawn line.
  Drag(d, {free.X, free.Y}, Centre(d, {dfoDataStore, model.DataStores[0]->ID}));
  EXPECT_EQ(flow.ToObjType, dfoDataStore);
  EXPECT_EQ(flow.ToId, model.DataStores[0]->ID);
  ASSERT_EQ(DataFlowLines(d.View()).size(), 1u);
  EXPECT_NE(DataFlowLines(d.View()).front()->To(), nullptr);
  SaveScreenshot(Frame(), "dfd-attached.png");
}

TEST_F(DataFlowGui, AutolayoutArrangesTheLevelAfterTheQuestion) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  ChooseTool(tmDataStore);
  Click(d, 405, 305);
  TProcess& process = *model.Processes[0];
  TTerminator& terminator = *model.Terminators[0];
  TDataStore& store = *model.DataStores[0];
  TDataFlow& toTerminator = *model.DataFlows[0];
  // The flow gets a break point, so the layout's clearing of break points can be checked.
  toTerminator.Points = {{250, 50}};
  // A second flow is made directly in the model at level 0, and its target is cut loose at (700,
  // 700) to give the layout a free end. Reload makes the view show these changes, and clearing
  // Modified lets the No run prove nothing changed.
  TDataFlow* toStore =
      ConnectDfdObjects(model, 0, {dfoProcess, process.ID}, {dfoDataStore, store.ID});
  ASSERT_NE(toStore, nullptr);
  DisconnectFlowTarget(*toStore, {700, 700});
  d.View().Reload();
  model.SetModified(false);

  QAction* autolayout = Frame().Action("autolayout");
  ASSERT_TRUE(autolayout->isEnabled());
  // Answering No to the layout question leaves positions and the Modified flag as they were.
  Ui.Answer(TModalResult::No);
  autolayout->trigger();
  EXPECT_EQ(process.Position, (TPoint{100, 100}));
  EXPECT_FALSE(model.Modified);

  Ui.Answer(TModalResult::Yes);
  autolayout->trigger();
  ASSERT_FALSE(Ui.Messages.empty());
  // After Yes the last message is a warning, and the layout marks the model modified.
  EXPECT_EQ(TMessageKind::Warning, Ui.Messages.back().Kind);
  EXPECT_TRUE(model.Modified);
  // The tree layout: the process, between its two flows, is the root; the terminator and
  // the free end sit one level (twice the grid cell, 50) below it; the store is apart.
  EXPECT_NE(process.Position, (TPoint{100, 100}));
  // The expected row is the process's top plus its drawn height plus 100. For example, a process
  // at Y 50 with height 40 puts the terminator and the free end at Y 190.
  const int below =
      process.Position.Y + FindDfdBox(d.View(), {dfoProcess, process.ID})->Height + 100;
  EXPECT_EQ(below, terminator.Position.Y);
  EXPECT_EQ(below, toStore->ToPosition.Y);
  // The terminator and the free end share the row but not the column.
  EXPECT_NE(toStore->ToPosition.X, terminator.Position.X);
  // The layout clears the break points both on the model flows and on the drawn lines.
  EXPECT_TRUE(toTerminator.Points.empty());
  for (TGrDataFlow* line : DataFlowLines(d.View())) EXPECT_TRUE(line->BreakPoints.empty());
  const TGrShapeDFD* shown = FindDfdBox(d.View(), {dfoTerminator, terminator.ID});
  ASSERT_NE(shown, nullptr);
  // The terminator's model position matches its drawn box, so the layout writes positions back to
  // the model.
  EXPECT_EQ(terminator.Position, (TPoint{shown->X, shown->Y}));
  SaveScreenshot(Frame(), "dfd-autolayout.png");
}

TEST_F(DataFlowGui, ALevelWithSeveralObjectsRoutesEachFlowToItsBoxes) {
  TDesignerWindow& d = DfdModel();
  TModel& model = d.Model();
  struct TPlace {
    int Tool;
    int X, Y;
  };
  // Six boxes are placed, one tool per click: terminators on the left, processes in the middle and
  // stores on the right.
  for (const TPlace& p : {TPlace{tmTerminator, 45, 145}, TPlace{tmProcess, 255, 125},
                          TPlace{tmProcess, 255, 345}, TPlace{tmDataStore, 505, 145},
                          TPlace{tmDataStore, 505, 365}, TPlace{tmTerminator, 45, 365}}) {
    ChooseTool(p.Tool);
    Click(d, p.X, p.Y);
  }
  model.Terminators[0]->Name = "Customer";
  model.Terminators[1]->Name = "Supplier";
  model.Processes[0]->Name = "Take the customer's order";
  model.Processes[1]->Name = "Order goods";
  model.DataStores[0]->Name = "Orders";
  model.DataStores[1]->Name = "Stock";
  // Reload after renaming so the view shows the new names.
  d.View().Reload();
  const TDfdEnd customer{dfoTerminator, model.Terminators[0]->ID};
  const TDfdEnd supplier{dfoTerminator, model.Terminators[1]->ID};
  const TDfdEnd take{dfoProcess, model.Processes[0]->ID};
  const TDfdEnd order{dfoProcess, model.Processes[1]->ID};
  const TDfdEnd orders{dfoDataStore, model.DataStores[0]->ID};
  const TDfdEnd stock{dfoDataStore, model.DataStores[1]->ID};
  struct TFlow {
    TDfdEnd From, To;
    const char* Name;
  };
  // Each flow is drawn between box centres and then named as the newest entry in DataFlows.
  for (const TFlow& f :
       {TFlow{customer, take, "order"}, TFlow{take, orders, "new order"},
        TFlow{take, order, "shortage"}, TFlow{stock, order, "stock level"},
        TFlow{order, supplier, "purchase order"}, TFlow{take, customer, "invoice"}}) {
    // The tool is chosen again each time, because drawing a flow returns to the pointer.
    ChooseTool(tmDataFlow);
    Drag(d, Centre(d, f.From), Centre(d, f.To));
    ASSERT_GT(model.DataFlows.Count(), 0);
    model.DataFlows[model.DataFlows.Count() - 1]->Name = f.Name;
  }
  // The third flow, shortage, gets type 1, and the view is reloaded so its line is redrawn with
  // it.
  model.DataFlows[2]->Type = 1;
  d.View().Reload();
  ASSERT_EQ(model.DataFlows.Count(), 6);
  const std::vector<TGrDataFlow*> lines = DataFlowLines(d.View());
  ASSERT_EQ(lines.size(), 6u);
  for (const TGrDataFlow* line : lines) {
    // Every line has boxes at both ends. P[0] and P[4] are the end points checked against the From
    // and To boxes' bounds grown by one.
    ASSERT_NE(line->From(), nullptr);
    ASSERT_NE(line->To(), nullptr);
    // Each end lies on its box's outline (within the ellipse's rounding).
    for (const auto& [box, p] :
         {std::pair{line->From(), line->P[0]}, std::pair{line->To(), line->P[4]}})
      EXPECT_TRUE(box->GetBounds().Inflated(1, 1).ContainsClosed(p.X, p.Y)) << line->Label();
  }
  // Two flows leave the order process towards the customer and come back: they take
  // different points of the facing sides.
  EXPECT_NE(lines[0]->P[4], lines[5]->P[0]);
  SaveScreenshot(Frame(), "dfd-level.png");
}

TEST_F(DataFlowGui, SeveralSelectedAreDeletedForGoodAfterOneQuestion) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  ChooseTool(tmDataStore);
  Click(d, 105, 305);
  const QPoint terminator = Centre(d, {dfoTerminator, model.Terminators[0]->ID});
  const QPoint store = Centre(d, {dfoDataStore, model.DataStores[0]->ID});
  Click(d, terminator.x(), terminator.y());
  // Shift adds the store to the selection that already holds the terminator.
  Click(d, store.x(), store.y(), Qt::ShiftModifier);
  Ui.Answer(TModalResult::Yes);
  // One question covers both objects. The terminator is removed along with its flow, leaving only
  // the process.
  Frame().Action("delete")->trigger();
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].Text, "Are you sure you want to delete 2 selected objects");
  // The terminator goes with its flow: no refusal when deleting for good.
  EXPECT_EQ(model.Terminators.Count(), 0);
  EXPECT_EQ(model.DataStores.Count(), 0);
  EXPECT_EQ(model.DataFlows.Count(), 0);
  EXPECT_EQ(model.Processes.Count(), 1);
}

TEST_F(DataFlowGui, ReferenceIsRemovedFromItsLevelOnly) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  const std::int32_t top = model.Processes[0]->ID;
  // A terminator made on the top process's level at (300, 100) becomes a reference once its
  // ParentId points at the original. Its box then shows the original's name.
  TTerminator* reference = AddTerminator(model, top, {300, 100});
  reference->ParentId = model.Terminators[0]->ID;
  d.ShowDfdLevel(top);
  TGrShapeDFD* box = FindDfdBox(d.View(), {dfoTerminator, reference->ID});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->DisplayName(), "Terminator1");
  // Removing the reference takes only that terminator. The original stays, as does the flow, and
  // the level is left with no boxes.
  EXPECT_TRUE(d.View().RemoveReference(*box));
  EXPECT_EQ(model.Terminators.Count(), 1);
  EXPECT_TRUE(DfdBoxes(d.View()).empty());
  EXPECT_EQ(model.DataFlows.Count(), 1);
}

// The same save-and-open test runs once for each file extension given by the instantiation.
class DataFlowSaved : public DataFlowGui, public testing::WithParamInterface<const char*> {};

TEST_P(DataFlowSaved, DrawnLevelsComeBackFromTheFile) {
  TDesignerWindow& d = ProcessToTerminator();
  TModel& model = d.Model();
  const std::int32_t top = model.Processes[0]->ID;
  d.ShowDfdLevel(top);
  ChooseTool(tmProcess);
  Click(d, 105, 105);
  ASSERT_EQ(model.DataFlows.Count(), 2);
  const TPoint savedFree = model.DataFlows[1]->FromPosition;
  // The file's extension is the test parameter.
  const std::filesystem::path file = Scratch() / (std::string("dfd.") + GetParam());
  ASSERT_TRUE(d.SaveTo(file.string()));
  // The window is closed without the unsaved-changes question. Deferred deletions are then flushed
  // so it is gone before the file is opened again.
  d.CloseWithoutAsking();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TDesignerWindow* again = Frame().OpenFile(file.string());
  ASSERT_NE(again, nullptr);
  TModel& loaded = again->Model();
  ASSERT_EQ(loaded.Processes.Count(), 2);
  // The flow and its reference on the lower level, with the terminator's reference.
  ASSERT_EQ(loaded.DataFlows.Count(), 2);
  // The test does not rely on the order of the two loaded flows; the reference is the one with a
  // nonzero ParentId.
  const bool referenceFirst = loaded.DataFlows[0]->ParentId != 0;
  const TDataFlow& master = *loaded.DataFlows[referenceFirst ? 1 : 0];
  const TDataFlow& reference = *loaded.DataFlows[referenceFirst ? 0 : 1];
  EXPECT_EQ(master.FromObjType, dfoProcess);
  EXPECT_EQ(master.ToObjType, dfoTerminator);
  EXPECT_EQ(reference.ParentId, master.ID);
  EXPECT_EQ(reference.ProcessId, top);
  EXPECT_EQ(reference.FromObjType, dfoNone);
  // The free start's position must come back unchanged from the file.
  EXPECT_EQ(reference.FromPosition, savedFree);
  ASSERT_EQ(reference.ToObjType, dfoTerminator);
  const TTerminator* terminatorRef = loaded.Terminators.FindById(reference.ToId);
  ASSERT_NE(terminatorRef, nullptr);
  EXPECT_EQ(terminatorRef->ParentId, master.ToId);
  EXPECT_EQ(terminatorRef->ProcessId, top);
  // The inner process is found by name and keeps its level, position and number.
  const TProcess* inner = loaded.Processes.FindByName("Process2");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->ProcessId, top);
  EXPECT_EQ(inner->Position, (TPoint{100, 100}));
  EXPECT_EQ(inner->NumberText, "1.1");
  // The reopened window is switched to the data-flow view by hand. Its top level shows the process
  // and the terminator with one flow.
  again->SetViewKind(TErdContext::TViewKind::Dfd);
  again->ShowDfdLevel(0);
  EXPECT_EQ(DfdBoxes(again->View()).size(), 2u);
  EXPECT_EQ(DataFlowLines(again->View()).size(), 1u);
  // The references read back are the level's: opening it creates none.
  again->ShowDfdLevel(top);
  EXPECT_EQ(loaded.DataFlows.Count(), 2);
  EXPECT_EQ(loaded.Terminators.Count(), 2);
  EXPECT_EQ(DfdBoxes(again->View()).size(), 2u);
  ASSERT_EQ(DataFlowLines(again->View()).size(), 1u);
  // The level's single line ends on the loaded terminator reference's box.
  EXPECT_NE(DataFlowLines(again->View())[0]->To(), nullptr);
}

// Runs the suite once with qex and once with qel.
INSTANTIATE_TEST_SUITE_P(Forms, DataFlowSaved, testing::Values("qex", "qel"));

}  // namespace
