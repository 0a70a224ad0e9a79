/*
 * Drives the shape container through its public mouse, selection, repaint and painting calls,
 * without a real window. Test boxes and fixed-route lines are adopted into a TTestContext, which
 * records the designer hooks: connections, change and relayout counts, and attribute drops. A
 * recording canvas captures paint calls and a recording target captures queued repaint areas.
 * MouseDown and MouseMove take diagram coordinates but MouseUp takes device coordinates, so Drag
 * converts the release point with ToDevice; at the default zoom of 100 the two agree.
 */
#include "diagram/graph_lib.h"

#include <gtest/gtest.h>

#include "diagram/RecordingCanvas.h"

namespace {

// A box of a given kind that paints its rectangle.
class TTestBox : public TGrShapeAbs {
 public:
  // Converts the rectangle into position plus size, so {100,100,200,150} becomes X 100, Y 100,
  // width 100 and height 50.
  TTestBox(tgraphcontext& c, int kind, TGrRect r) : TGrShapeAbs(c), m_Kind(kind) {
    X = r.Left;
    Y = r.Top;
    Width = r.Width();
    Height = r.Height();
  }
  int GetKind() const override { return m_Kind; }
  void Paint(ICanvas& canvas) override { canvas.Rectangle(GetBounds()); }

 private:
  int m_Kind;
};

// A line with a fixed route and a name label at a fixed rectangle.
class TTestLine : public TGrRelationAbs {
 public:
  // The five route points are fixed and break points do not reroute them, so geometry checks stay
  // predictable.
  TTestLine(tgraphcontext& c, std::array<TPoint, 5> route) : TGrRelationAbs(c) { P = route; }
  int GetKind() const override { return gkRelation; }
  void Paint(ICanvas& canvas) override { canvas.Polyline(Route()); }
  bool HitLabel(int x, int y) const override { return Label.ContainsClosed(x, y); }
  TGrRect GetLabelRect() const override { return Label; }
  // Moves the label so that its top-left corner lands on (x, y) and keeps its size.
  void MoveLabel(int x, int y) override { Label = Label.Offset(x - Label.Left, y - Label.Top); }
  bool BreakPointsLocked() const override { return Locked; }
  // Starts off the workspace so the label is never hit unless a test places it.
  TGrRect Label{-100, -100, -90, -90};
  bool Locked = false;
};

// A container that records the hooks the designer would answer.
class TTestContext : public tgraphcontext {
 public:
  using tgraphcontext::tgraphcontext;
  std::vector<std::pair<TGrBase*, TGrBase*>> Connections;
  int ChangedCalls = 0;
  int Relayouts = 0;
  std::vector<std::string> Drops;
  void ConnectShapes(TGrBase* from, TGrBase* to) override { Connections.emplace_back(from, to); }
  void Changed(bool) override { ++ChangedCalls; }
  void Relayout() override { ++Relayouts; }
  // Switching DragState here is what lets a Ctrl drag on an entity continue as an attribute drag.
  void StartAttributeDrag(TGrBase*, int, int) override { DragState = TDragState::Attribute; }
  void DropAttribute(int x, int y, bool copy) override {
    Drops.push_back(std::to_string(x) + "," + std::to_string(y) + (copy ? " copy" : " move"));
  }
};

class GraphTest : public testing::Test {
 protected:
  // canvas and target are declared before graph, so they already exist when graph receives
  // &canvas. The 2000 by 3000 workspace sets the limits that MoveTo and dragging clamp to.
  GraphTest() : graph(&canvas) {
    graph.WorkspaceWidth = 2000;
    graph.WorkspaceHeight = 3000;
    graph.SetRepaintTarget(&target);
  }
  TTestBox& Box(int kind, TGrRect r) {
    return graph.Adopt(std::make_unique<TTestBox>(graph, kind, r));
  }
  TTestLine& Line(std::array<TPoint, 5> route) {
    return graph.Adopt(std::make_unique<TTestLine>(graph, route));
  }
  // A straight horizontal line from (100,100) to (500,100).
  TTestLine& Horizontal() {
    return Line({TPoint{100, 100}, {200, 100}, {300, 100}, {400, 100}, {500, 100}});
  }
  // Press at a diagram point, drag to another, release there (MouseUp in device units).
  void Drag(TPoint from, TPoint to, unsigned shift = ssLeft) {
    graph.MouseDown(from.X, from.Y, shift);
    graph.MouseMove(shift, (from.X + to.X) / 2, (from.Y + to.Y) / 2);
    graph.MouseMove(shift, to.X, to.Y);
    const TPoint device = graph.ToDevice(to);
    graph.MouseUp(device.X, device.Y);
  }

  TRecordingCanvas canvas;
  TRecordingTarget target;
  TTestContext graph;
};

// --- Shapes and geometry ---

TEST_F(GraphTest, EdgesAreHitAndTheTopmostShapeWins) {
  TTestBox& below = Box(gkEntity, {100, 100, 200, 160});
  TTestBox& above = Box(gkNote, {150, 120, 250, 200});
  // Edges count as inside: both the corner (100,100) and the far corner (250,200) hit, while one
  // unit past either does not.
  EXPECT_EQ(&below, graph.ShapeAt(100, 100));
  EXPECT_EQ(&below, graph.ShapeAt(200, 110));  // right edge of the lower, left of nothing else
  // Both boxes cover (160,130); the box adopted later is on top until BringToFront reorders them.
  EXPECT_EQ(&above, graph.ShapeAt(160, 130));  // both: the later one is on top
  EXPECT_EQ(&above, graph.ShapeAt(250, 200));
  EXPECT_EQ(nullptr, graph.ShapeAt(251, 200));
  EXPECT_EQ(nullptr, graph.ShapeAt(99, 100));
  graph.BringToFront(&below);
  EXPECT_EQ(&below, graph.ShapeAt(160, 130));
}

TEST_F(GraphTest, BoxesAreFoundBeforeLines) {
  TTestLine& line = Horizontal();
  TTestBox& box = Box(gkEntity, {250, 80, 350, 120});
  // The box is found at (300,100) even though the line under it was adopted first.
  EXPECT_EQ(&box, graph.ShapeAt(300, 100));
  // Points 3 above and 4 below the line at y 100 hit it, but 5 below does not.
  EXPECT_EQ(&line, graph.ShapeAt(150, 103));
  EXPECT_EQ(&line, graph.ShapeAt(150, 96));
  EXPECT_EQ(nullptr, graph.ShapeAt(150, 105));
}

TEST_F(GraphTest, MoveToKeepsTheShapeInsideTheWorkspace) {
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  // Negative coordinates clamp to 1, and the far side clamps to the workspace minus the size: 2000
  // - 100 and 3000 - 50. Each MoveTo reports one change, hence 2.
  box.MoveTo(-40, -3);
  EXPECT_EQ(1, box.X);
  EXPECT_EQ(1, box.Y);
  box.MoveTo(5000, 2990);
  EXPECT_EQ(2000 - 100, box.X);
  EXPECT_EQ(3000 - 50, box.Y);
  EXPECT_TRUE(graph.NeedsRelayout);
  EXPECT_EQ(2, graph.ChangedCalls);
}

TEST_F(GraphTest, ResizeKeepsTenByTenAndMarksTheSizeManual) {
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  // A size below 10 by 10 is raised to 10 by 10, and any Resize sets ManualSize until AutoSize
  // clears it.
  box.Resize(3, 3);
  EXPECT_EQ(10, box.Width);
  EXPECT_EQ(10, box.Height);
  EXPECT_TRUE(box.ManualSize);
  box.AutoSize();
  EXPECT_FALSE(box.ManualSize);
}

TEST_F(GraphTest, NegativeSizesAreNormalisedInTheBounds) {
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  box.Width = -30;
  box.Height = -20;
  // With X 100 and width -30 the bounds run from 70 to 100, and Y 100 with height -20 gives 80 to
  // 100.
  EXPECT_EQ((TGrRect{70, 80, 100, 100}), box.GetBounds());
  EXPECT_EQ((TPoint{85, 90}), (TPoint{box.X + box.Width / 2, box.Y + box.Height / 2}));
}

TEST_F(GraphTest, ResizeHandleIsTheBottomRightFiveUnits) {
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  // The handle covers the square from (195,145) to (200,150) inclusive; x 194 or y 144 miss.
  EXPECT_TRUE(box.HitResizeHandle(195, 145));
  EXPECT_TRUE(box.HitResizeHandle(200, 150));
  EXPECT_FALSE(box.HitResizeHandle(194, 150));
  EXPECT_FALSE(box.HitResizeHandle(200, 144));
}

// --- Repaint areas ---

TEST_F(GraphTest, ABoxQueuesItsRectangleWithTheShadowOnce) {
  // A new box starts dirty, and only the first InvalidateIfDirty queues its area.
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  EXPECT_TRUE(box.Dirty);
  box.InvalidateIfDirty();
  box.InvalidateIfDirty();
  EXPECT_FALSE(box.Dirty);
  graph.SetZoom(200);
  graph.FlushUpdates();
  ASSERT_EQ(1u, target.Rects.size());
  // The queued rectangle is the box plus 4 units to the right and below, {100,100,204,154},
  // doubled to device units at zoom 200. Flushing empties the update list.
  EXPECT_EQ((TGrRect{200, 200, 408, 308}), target.Rects[0]);
  EXPECT_EQ(0, graph.UpdateList().Count());
}

TEST_F(GraphTest, LineSegmentsQueueThinAreas) {
  TTestLine& line = Line({TPoint{100, 100}, {100, 100}, {100, 100}, {100, 100}, {100, 100}});
  line.QueueSegment({100, 100}, {300, 100});  // horizontal
  line.QueueSegment({50, 40}, {50, 90});      // vertical
  line.QueueSegment({300, 150}, {100, 100});  // shallow, given right to left
  line.QueueSegment({100, 100}, {120, 200});  // steep
  line.QueueSegment({120, 200}, {100, 100});  // steep, given upwards
  graph.FlushUpdates();
  ASSERT_EQ(2u, target.Rects.size());
  // A horizontal segment becomes one rectangle 1 unit past each end and 6 units above and below;
  // the vertical one is 6 units each side and 1 past each end.
  EXPECT_EQ((TGrRect{99, 94, 301, 106}), target.Rects[0]);
  EXPECT_EQ((TGrRect{44, 39, 56, 91}), target.Rects[1]);
  ASSERT_EQ(3u, target.Polygons.size());
  // Diagonal segments queue closed five-point polygons. A shallow segment is widened 5 units
  // vertically and ordered left to right, a steep one 5 units horizontally and ordered top to
  // bottom. Both directions of the steep segment therefore give the same polygon.
  const std::array<TPoint, 5> shallow{TPoint{99, 95}, {301, 145}, {301, 155}, {99, 105}, {99, 95}};
  EXPECT_EQ(shallow, target.Polygons[0]);
  const std::array<TPoint, 5> steep{TPoint{95, 99}, {105, 99}, {125, 201}, {115, 201}, {95, 99}};
  EXPECT_EQ(steep, target.Polygons[1]);
  EXPECT_EQ(steep, target.Polygons[2]);
}

TEST_F(GraphTest, BreakPointsQueueSquaresOfSevenForOneAndEightForMore) {
  TTestLine& line = Horizontal();
  line.BreakPoints = {{250, 100}};
  line.InvalidateArea();
  graph.FlushUpdates();
  // One break point at (250,100) queues a square reaching 8 units around it.
  EXPECT_EQ((TGrRect{242, 92, 258, 108}), target.Rects.back());
  target.Clear();
  line.BreakPoints = {{250, 100}, {300, 100}};
  line.InvalidateArea();
  graph.FlushUpdates();
  // With two break points the square around the first reaches 9 units; it is the rectangle second
  // from the end of the queue.
  EXPECT_EQ((TGrRect{241, 91, 259, 109}), target.Rects[target.Rects.size() - 2]);
}

// --- Selection gestures ---

TEST_F(GraphTest, ClickSelectsAndClickOnEmptySpaceClearsAndRepaints) {
  TTestBox& a = Box(gkEntity, {100, 100, 200, 150});
  TTestBox& b = Box(gkEntity, {300, 100, 400, 150});
  graph.MouseDown(150, 120, ssLeft);
  graph.MouseUp(150, 120);
  EXPECT_TRUE(graph.IsSoleSelected(&a));
  // Pressing another box without Shift replaces the selection.
  graph.MouseDown(350, 120, ssLeft);
  EXPECT_FALSE(graph.IsSelected(&a));
  EXPECT_TRUE(graph.IsSelected(&b));
  target.Clear();
  graph.MouseDown(1000, 1000, ssLeft);
  EXPECT_FALSE(graph.IsSelected(&b));
  EXPECT_EQ(nullptr, graph.CurrentShape);
  ASSERT_EQ(1u, target.Rects.size());  // b repainted unselected
  // Clearing the selection queues only b's area, with the 4-unit margin right and below.
  EXPECT_EQ((TGrRect{300, 100, 404, 154}), target.Rects[0]);
}

TEST_F(GraphTest, ShiftClickBuildsAMultipleSelectionThatMovesTogether) {
  TTestBox& a = Box(gkEntity, {100, 100, 200, 150});
  TTestBox& b = Box(gkNote, {300, 100, 400, 150});
  TTestBox& c = Box(gkEntity, {100, 400, 200, 450});
  graph.MouseDown(150, 120, ssLeft);
  graph.MouseUp(150, 120);
  graph.MouseDown(350, 120, ssLeft | ssShift);
  graph.MouseUp(350, 120);
  // Shift-click appends, so the list keeps the order of the clicks.
  EXPECT_EQ((std::vector<TGrBase*>{&a, &b}), graph.Selection().List);
  EXPECT_FALSE(graph.IsSoleSelected(&a));
  // Pressing a member keeps the selection; the drag moves all of it.
  Drag({160, 130}, {190, 170});
  EXPECT_EQ((TPoint{130, 140}), (TPoint{a.X, a.Y}));
  EXPECT_EQ((TPoint{330, 140}), (TPoint{b.X, b.Y}));
  EXPECT_EQ((TPoint{100, 400}), (TPoint{c.X, c.Y}));
  EXPECT_EQ(1, graph.Relayouts);
}

TEST_F(GraphTest, ALineCannotJoinAMultipleSelection) {
  TTestBox& a = Box(gkEntity, {100, 300, 200, 350});
  TTestLine& line = Horizontal();
  graph.MouseDown(150, 320, ssLeft);
  // A line is never added to the list; Shift-clicking it leaves the list empty with the line
  // focused instead of the box.
  graph.MouseDown(150, 100, ssLeft | ssShift);
  EXPECT_TRUE(graph.Selection().List.empty());
  EXPECT_EQ(&line, graph.Selection().Focused);
  EXPECT_FALSE(graph.IsSelected(&a));
  // Nor can a box join a line.
  graph.MouseDown(150, 320, ssLeft | ssShift);
  EXPECT_TRUE(graph.Selection().List.empty());
  EXPECT_EQ(&a, graph.Selection().Focused);
}

TEST_F(GraphTest, RubberBandSelectsOnlyShapesStrictlyInside) {
  TTestBox& inside = Box(gkEntity, {110, 110, 200, 200});
  TTestBox& touching = Box(gkEntity, {300, 110, 400, 200});  // right edge on the band
  Box(gkEntity, {600, 600, 700, 700});
  Horizontal();  // lines are never band-selected
  // The band runs from (100,90) to (400,300). The box at 110..200 lies strictly inside, while the
  // one whose right edge is on 400 does not.
  Drag({100, 90}, {400, 300});
  EXPECT_EQ((std::vector<TGrBase*>{&inside}), graph.Selection().List);
  EXPECT_FALSE(graph.IsSelected(&touching));
  EXPECT_FALSE(graph.Outline().Shown);
  EXPECT_EQ(TDragState::Idle, graph.DragState);
}

TEST_F(GraphTest, RubberBandDraggedUpAndLeftSelectsToo) {
  TTestBox& box = Box(gkEntity, {110, 110, 200, 200});
  // A band dragged up and left is normalised, so (250,250) to (100,100) still encloses the box.
  Drag({250, 250}, {100, 100});
  EXPECT_EQ((std::vector<TGrBase*>{&box}), graph.Selection().List);
}

// --- Move and resize ---

TEST_F(GraphTest, MoveAtZoomReleasesInDeviceUnits) {
  graph.SetZoom(50);
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  // At zoom 50 the release (250,170) goes to MouseUp as device (125,85) and is converted back, so
  // the box moves by (100,50) to (200,150).
  Drag({150, 120}, {250, 170});
  EXPECT_EQ((TPoint{200, 150}), (TPoint{box.X, box.Y}));
}

TEST_F(GraphTest, MoveQueuesTheOldAndTheNewArea) {
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  graph.MouseDown(150, 120, ssLeft);
  target.Clear();
  graph.MouseMove(ssLeft, 170, 140);
  // While dragging, only the overlay is repainted; the diagram areas are queued on release.
  EXPECT_TRUE(target.Rects.empty());  // feedback is overlay only
  EXPECT_FALSE(target.Overlays.empty());
  graph.MouseUp(170, 140);
  EXPECT_EQ((TPoint{120, 120}), (TPoint{box.X, box.Y}));
  ASSERT_EQ(2u, target.Rects.size());
  // Old and new areas both carry the 4-unit margin, and there is no full repaint.
  EXPECT_EQ((TGrRect{100, 100, 204, 154}), target.Rects[0]);
  EXPECT_EQ((TGrRect{120, 120, 224, 174}), target.Rects[1]);
  EXPECT_EQ(0, target.All);
}

TEST_F(GraphTest, MoveSnapsTheOutlineToTheGrid) {
  graph.SnapToGrid = true;
  graph.GridStepX = graph.GridStepY = 20;
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  // The outline moves by (31,9) to (131,109); with step 20, 131 snaps to 140 and 109 snaps to 100.
  Drag({100, 100}, {131, 109});  // outline at 131,109 -> 140,100
  EXPECT_EQ((TPoint{140, 100}), (TPoint{box.X, box.Y}));
}

TEST_F(GraphTest, MoveStopsAtTheWorkspaceEdges) {
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  // The first drag would move the box to (-40,-10) and clamps at 1. The second grabs it inside at
  // (50,30) and clamps at 2000 - 100 and 3000 - 50.
  Drag({150, 120}, {10, 10});
  EXPECT_EQ((TPoint{1, 1}), (TPoint{box.X, box.Y}));
  Drag({50, 30}, {5000, 5000});
  EXPECT_EQ((TPoint{1900, 2950}), (TPoint{box.X, box.Y}));
}

TEST_F(GraphTest, DraggingTheHandleResizes) {
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  // The box is clicked first so that it is the current shape before the handle is dragged.
  graph.MouseDown(150, 120, ssLeft);
  graph.MouseUp(150, 120);
  // (198,148) is inside the handle square. Releasing at (260,190) sets the size from the unchanged
  // top-left corner: 260 - 100 by 190 - 100.
  Drag({198, 148}, {260, 190});
  EXPECT_EQ((TPoint{100, 100}), (TPoint{box.X, box.Y}));
  EXPECT_EQ(160, box.Width);
  EXPECT_EQ(90, box.Height);
  EXPECT_TRUE(box.ManualSize);
  // Shrinking to 2 by 2 is raised to the 10 by 10 minimum.
  Drag({258, 188}, {102, 102});
  EXPECT_EQ(10, box.Width);
  EXPECT_EQ(10, box.Height);
}

// --- Lines ---

TEST_F(GraphTest, RubberLineConnectsTwoShapesButNotItsOwnStart) {
  TTestBox& a = Box(gkEntity, {100, 100, 200, 150});
  TTestBox& b = Box(gkEntity, {400, 100, 500, 150});
  graph.ToolMode = 2;
  // With tool mode 2 a drag from box to box calls ConnectShapes(a, b), marks a relayout and
  // repaints everything once.
  Drag({150, 120}, {450, 120});
  ASSERT_EQ(1u, graph.Connections.size());
  EXPECT_EQ(&a, graph.Connections[0].first);
  EXPECT_EQ(&b, graph.Connections[0].second);
  EXPECT_TRUE(graph.NeedsRelayout);
  EXPECT_EQ(1, target.All);
  EXPECT_FALSE(graph.RubberLine().Shown);
  // Releasing on the start shape or on empty space adds no connection.
  Drag({150, 120}, {160, 130});  // released on its start
  Drag({150, 120}, {800, 800});  // released on empty space
  EXPECT_EQ(1u, graph.Connections.size());
}

TEST_F(GraphTest, RubberLineStartsOnlyFromShapesTheToolAccepts) {
  Box(gkNote, {100, 100, 200, 150});
  Box(gkEntity, {400, 100, 500, 150});
  graph.ToolMode = 3;
  Drag({150, 120}, {450, 120});  // a note is no entity
  EXPECT_TRUE(graph.Connections.empty());
  graph.ToolMode = 15;  // data-flow tools start from any box
  Drag({150, 120}, {450, 120});
  EXPECT_EQ(1u, graph.Connections.size());
}

TEST_F(GraphTest, DraggingABreakPointMovesIt) {
  TTestLine& line = Horizontal();
  line.BreakPoints = {{250, 100}, {350, 100}};
  // The press lies within 3 units of the break point at (250,100). The feedback line runs from the
  // route point before it to the next break point.
  graph.MouseDown(253, 103, ssLeft);
  EXPECT_EQ(TDragState::BreakPoint, graph.DragState);
  EXPECT_EQ((TPoint{200, 100}), graph.DoubleLine().Previous);
  EXPECT_EQ((TPoint{350, 100}), graph.DoubleLine().Next);
  graph.MouseMove(ssLeft, 260, 180);
  graph.MouseUp(260, 180);
  // Only the dragged break point changes; the other keeps its place.
  EXPECT_EQ((std::vector<TPoint>{{260, 180}, {350, 100}}), line.BreakPoints);
  EXPECT_EQ(TDragState::Idle, graph.DragState);
  EXPECT_TRUE(graph.NeedsRelayout);
}

TEST_F(GraphTest, CtrlClickInsertsABreakPointOrDeletesTheOneThere) {
  TTestLine& line = Horizontal();
  line.BreakPoints = {{300, 100}};
  // A Ctrl-click on the line inserts a break point in order along the line, here before (300,100),
  // and starts dragging it at once.
  graph.MouseDown(250, 102, ssLeft | ssCtrl);
  EXPECT_EQ((std::vector<TPoint>{{250, 102}, {300, 100}}), line.BreakPoints);
  EXPECT_EQ(TDragState::BreakPoint, graph.DragState);
  graph.MouseUp(250, 102);
  graph.MouseDown(450, 99, ssLeft | ssCtrl);  // past the last break point: appended
  EXPECT_EQ(3u, line.BreakPoints.size());
  EXPECT_EQ((TPoint{450, 99}), line.BreakPoints[2]);
  graph.MouseUp(450, 99);
  // A Ctrl-click close to an existing break point deletes that point instead of inserting, and no
  // drag starts.
  graph.MouseDown(302, 98, ssLeft | ssCtrl);
  EXPECT_EQ((std::vector<TPoint>{{250, 102}, {450, 99}}), line.BreakPoints);
  EXPECT_EQ(TDragState::Idle, graph.DragState);
}

TEST_F(GraphTest, LockedLinesAcceptNoBreakPoints) {
  TTestLine& line = Horizontal();
  line.Locked = true;
  graph.MouseDown(250, 100, ssLeft | ssCtrl);
  EXPECT_TRUE(line.BreakPoints.empty());
  // InsertBreakPoint returns -1 when the line reports its break points as locked.
  EXPECT_EQ(-1, line.InsertBreakPoint(250, 100));
}

TEST_F(GraphTest, MovingALineMovesOnlyItsBreakPointsAndNeverBelowFive) {
  TTestLine& line = Horizontal();
  line.BreakPoints = {{250, 100}, {8, 300}};
  // Break points move by (-10,20) while the route stays; x 8 - 10 would be -2 and is raised to 5.
  line.MoveBy(-10, 20);
  EXPECT_EQ((std::vector<TPoint>{{240, 120}, {5, 320}}), line.BreakPoints);
  EXPECT_EQ((TPoint{100, 100}), line.P[0]);
}

TEST_F(GraphTest, DraggingALabelMovesIt) {
  TTestLine& line = Horizontal();
  line.Label = {280, 80, 320, 95};
  // The label keeps the grab offset: the press is 5 units inside its corner, so a move of
  // (100,100) moves the rectangle by the same amount.
  Drag({285, 85}, {385, 185});
  EXPECT_EQ((TGrRect{380, 180, 420, 195}), line.Label);
}

TEST_F(GraphTest, CtrlDragOnAnEntityDropsAnAttribute) {
  Box(gkEntity, {100, 100, 200, 150});
  graph.MouseDown(150, 120, ssLeft | ssCtrl);
  // A Ctrl press on an entity followed by a move switches to an attribute drag through the context
  // hook.
  graph.MouseMove(ssLeft | ssCtrl, 400, 300);
  EXPECT_EQ(TDragState::Attribute, graph.DragState);
  // In the last move Shift is held without Ctrl, and the drop is recorded as a move, not a copy.
  graph.MouseMove(ssLeft | ssShift, 410, 300);
  graph.MouseUp(410, 300);
  EXPECT_EQ((std::vector<std::string>{"410,300 move"}), graph.Drops);
}

TEST_F(GraphTest, EscapeCancelsTheOutline) {
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  graph.MouseDown(150, 120, ssLeft);
  graph.MouseMove(ssLeft, 300, 300);
  // After CancelDrag the release no longer moves the box, and the outline is hidden.
  graph.CancelDrag();
  graph.MouseUp(300, 300);
  EXPECT_EQ((TPoint{100, 100}), (TPoint{box.X, box.Y}));
  EXPECT_FALSE(graph.Outline().Shown);
}

TEST_F(GraphTest, HoverIsReportedOnlyWithoutAButton) {
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  std::vector<TGrBase*> reported;
  graph.OnMouseEvent = [&](tgraphcontext&, TGrBase* s, TPoint, TPoint) { reported.push_back(s); };
  graph.MouseMove(0, 150, 120);
  graph.MouseMove(0, 500, 500);
  graph.MouseDown(150, 120, ssLeft);
  graph.MouseMove(ssLeft, 155, 125);
  // Moves without a button report the shape under the cursor, then nullptr. The move with the
  // button held reports nullptr as well.
  EXPECT_EQ((std::vector<TGrBase*>{&box, nullptr, nullptr}), reported);
  EXPECT_EQ(nullptr, graph.HoverShape);  // from the last move without a button
}

// --- Painting ---

TEST_F(GraphTest, PaintAllPaintsLinesBeforeShapesAndRelaysOutFirst) {
  Box(gkEntity, {100, 100, 200, 150});
  Horizontal();
  graph.NeedsRelayout = true;
  // A pending relayout runs once before painting and clears the flag. Lines are painted before
  // shapes even though the box was adopted first.
  graph.PaintAll(false);
  EXPECT_EQ(1, graph.Relayouts);
  EXPECT_FALSE(graph.NeedsRelayout);
  ASSERT_EQ(2u, canvas.Calls.size());
  EXPECT_EQ(0u, canvas.Calls[0].rfind("Polyline", 0));
  EXPECT_EQ(0u, canvas.Calls[1].rfind("Rectangle", 0));
}

TEST_F(GraphTest, AClippedPaintSkipsWhatCannotTouchTheClip) {
  Box(gkEntity, {100, 100, 200, 150});
  Box(gkEntity, {1000, 1000, 1100, 1050});
  const TGrRect clip{90, 90, 300, 300};
  graph.PaintAll(false, &clip);
  // The far box cannot touch the clip and is not painted. The one call shows the canvas defaults:
  // black solid pen and white brush.
  EXPECT_EQ((std::vector<std::string>{"Rectangle 100,100-200,150 pen #000000 solid brush #FFFFFF"}),
            canvas.Calls);
}

TEST_F(GraphTest, GridDotsOnlyAboveZoomFiftyAndInsideTheVisibleArea) {
  graph.ShowGrid = true;
  graph.GridStepX = graph.GridStepY = 50;
  graph.VisibleClient = {0, 0, 60, 60};  // device pixels
  // No grid dots are drawn at zoom 50.
  graph.SetZoom(50);
  graph.PaintAll(false);
  EXPECT_TRUE(canvas.Starting("Pixel").empty());
  graph.SetZoom(60);
  graph.PaintAll(false);
  // 60 pixels at zoom 60 are 100 units: dots at 0, 50 and 100 in each direction.
  EXPECT_EQ(9u, canvas.Starting("Pixel").size());
  // The dot at diagram (100,50) is drawn in black.
  EXPECT_TRUE(canvas.Has("Pixel 100,50 #000000"));
}

TEST_F(GraphTest, PrintingDrawsPageNumbersButNoBoundariesOrGrid) {
  graph.PageWidth = 1000;
  graph.PageHeight = 1500;
  graph.PageVisible = true;
  graph.ShowGrid = true;
  graph.VisibleClient = {0, 0, 500, 500};
  // On screen the page boundaries appear as lines and the grid as pixels.
  graph.PaintAll(false);
  EXPECT_FALSE(canvas.Starting("Line").empty());
  EXPECT_FALSE(canvas.Starting("Pixel").empty());
  canvas.Calls.clear();
  graph.Printing = true;
  graph.PageColumn = 2;
  graph.PaintAll(false);
  EXPECT_TRUE(canvas.Starting("Line").empty());
  EXPECT_TRUE(canvas.Starting("Pixel").empty());
  // 2000 / 1000 + 2 columns, 3000 / 1500 + 2 rows.
  EXPECT_EQ(16u, canvas.Starting("Text").size());
  EXPECT_TRUE(canvas.Has("Text 1005,1505 \"[2,2]\" #000000"));
  // With PageColumn 2 the test expects the mapping to be offset by one page width in x and not at
  // all in y.
  EXPECT_EQ(1000, canvas.Current.OffsetX);
  EXPECT_EQ(0, canvas.Current.OffsetY);
}

TEST_F(GraphTest, OverlayShowsTheFeedbackWithADottedPen) {
  Box(gkEntity, {100, 100, 200, 150});
  graph.MouseDown(150, 120, ssLeft);
  graph.MouseMove(ssLeft, 160, 130);
  TRecordingCanvas overlay;
  graph.PaintOverlay(overlay);
  // The outline moved by (10,10) is drawn as a closed five-point polyline with a dotted pen.
  EXPECT_EQ((std::vector<std::string>{
                "Polyline 110,110 210,110 210,160 110,160 110,110 pen #000000 dot"}),
            overlay.Calls);
}

TEST_F(GraphTest, RemoveForgetsEveryReference) {
  TTestBox& box = Box(gkEntity, {100, 100, 200, 150});
  graph.MouseDown(150, 120, ssLeft);
  // Removing the pressed shape must also clear CurrentShape and the focus, so no stale pointer is
  // left.
  graph.Remove(&box);
  EXPECT_EQ(nullptr, graph.CurrentShape);
  EXPECT_EQ(nullptr, graph.Selection().Focused);
  EXPECT_TRUE(graph.Shapes().empty());
}

TEST_F(GraphTest, AlignLeftsAndBottoms) {
  TTestBox& a = Box(gkEntity, {100, 100, 200, 150});
  TTestBox& b = Box(gkEntity, {300, 180, 380, 260});
  graph.Selection().List = {&a, &b};
  // Expects b's left to move to a's 100; the next call moves a so that its bottom matches b's 260,
  // while b stays at 180.
  graph.AlignLefts();
  EXPECT_EQ(100, b.X);
  graph.AlignBottoms();
  EXPECT_EQ(260, a.Y + a.Height);
  EXPECT_EQ(180, b.Y);
}

}  // namespace
