/*
 * Tests how data-flow-diagram boxes and flow lines size, place and paint themselves. The fixture
 * builds a model with a process, a terminator and a data store on level 0 and loads it into a view
 * bound to a recording canvas. Helpers then find a box by type code and object ID or a line by its
 * flow, and capture the canvas calls of a single Paint. Tests compare box sizes with the measured
 * text, compare painted commands as recorded strings, and check flow sides, route points, free
 * ends and break points. They also check that moves and resizes are written back into the model
 * objects.
 */
#include <gtest/gtest.h>

#include "core/DataFlowRules.h"
#include "core/DataStore.h"
#include "core/Process.h"
#include "core/Terminator.h"
#include "core/model.h"
#include "diagram/ErdContext.h"
#include "diagram/GrEntity.h"
#include "diagram/RecordingCanvas.h"
#include "diagram/dfd/DfdLevel.h"
#include "diagram/dfd/GrDataFlow.h"
#include "diagram/dfd/GrShapeDFD.h"

namespace {

// A top level with a process, a terminator and a data store, shown on a recording canvas
// (6 units a character, 13 high).
class DfdShapes : public testing::Test {
 protected:
  // The three objects are placed at fixed positions that the expected coordinates below depend on:
  // the process at (100, 100), the terminator at (400, 100) and the store at (100, 300).
  DfdShapes() : view(&canvas) {
    process = AddProcess(model, 0, {100, 100});
    terminator = AddTerminator(model, 0, {400, 100});
    terminator->Name = "Customer";
    store = AddDataStore(model, 0, {100, 300});
    store->Name = "Orders";
  }
  // Load comes before ShowDfdLevel on every call, so the view is rebuilt each time. Changes made
  // to model objects after an earlier Show appear only after Show is called again, as the second
  // half of the flow test does.
  void Show(std::int32_t level = 0) {
    view.Load(model, 0);
    view.ShowDfdLevel(level);
  }
  // Looks the box up by type code and object ID and throws instead of returning null, so a missing
  // box fails the test rather than being dereferenced.
  template <class T>
  TGrShapeDFD& Box(const T* object, int code) {
    TGrShapeDFD* box = FindDfdBox(view, {code, object->ID});
    if (!box) throw std::logic_error("no box");
    return *box;
  }
  // Matches on the identity of the shown flow object, so it finds only flows that are on the level
  // currently shown.
  TGrDataFlow& Line(const TDataFlow* flow) {
    for (TGrDataFlow* f : DataFlowLines(view))
      if (&f->Flow() == flow) return *f;
    throw std::logic_error("no flow");
  }
  // The recorded calls are cleared first, so both the returned list and later canvas.Has checks
  // see only this one shape's painting.
  std::vector<std::string> Paint(TGrBase& shape) {
    canvas.Calls.clear();
    shape.Paint(canvas);
    return canvas.Calls;
  }

  TModel model;
  TRecordingCanvas canvas;
  // Declared after canvas, so the canvas is already constructed when the view is initialised with
  // its address.
  TErdContext view;
  TProcess* process = nullptr;
  TTerminator* terminator = nullptr;
  TDataStore* store = nullptr;
};

// One expected box size. Label names the generated test, and Code selects which of the three
// objects is measured.
struct TSizeCase {
  const char* Label;
  int Code;
  const char* Name;
  int Width;
  int Height;
};

class DfdBoxSize : public DfdShapes, public testing::WithParamInterface<TSizeCase> {};

// For terminators and stores the expected widths are the name width plus 5, with 60 as the floor.
// "External bank system" is 20 characters, giving 120 + 5 = 125, and "Orders of the last year" is
// 23 characters, giving 138 + 5 = 143. "Customer" gives 48 + 5 = 53, which is raised to 60.
TEST_P(DfdBoxSize, FollowsTheTextWithMinimums) {
  const TSizeCase& c = GetParam();
  // All three objects get the same name, so a single Show covers whichever object the case
  // selects.
  process->Name = terminator->Name = store->Name = c.Name;
  Show();
  // Any code other than process or terminator falls through to the store.
  const std::int32_t id = c.Code == bcProcess      ? process->ID
                          : c.Code == bcTerminator ? terminator->ID
                                                   : store->ID;
  TGrShapeDFD* box = FindDfdBox(view, {c.Code, id});
  ASSERT_NE(nullptr, box);
  EXPECT_EQ(c.Width, box->Width);
  EXPECT_EQ(c.Height, box->Height);
}

// Process text "1\n<name>": measured at width 100, re-measured at the square side, then
// widened by 1.414213 * 1.1 and heightened by 1.414213 * 1.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, DfdBoxSize,
    testing::Values(
        // 48 x 26 -> side 70 -> 75 x 44, raised to the minimums.
        TSizeCase{"ShortProcess", bcProcess, "Process1", 80, 50},
        // At 100: 6 lines, widest 90 -> side 84; at 84: widest "credit limit" 72, 6 lines.
        TSizeCase{"LongProcess", bcProcess, "Check the customer credit limit and reserve the stock",
                  112, 132},
        TSizeCase{"ShortTerminator", bcTerminator, "Customer", 60, 60},
        TSizeCase{"LongTerminator", bcTerminator, "External bank system", 125, 60},
        TSizeCase{"ShortDataStore", bcDataStore, "Orders", 60, 30},
        TSizeCase{"LongDataStore", bcDataStore, "Orders of the last year", 143, 30}),
    [](const testing::TestParamInfo<TSizeCase>& param) { return param.param.Label; });

// Every text 10 units wide.
class TTenWideCanvas : public TRecordingCanvas {
 public:
  // Returns 10 for every string, whatever its length, so only the minimums can decide the box
  // size.
  int TextWidth(const std::string&) override { return 10; }
};

// With 10 units of text the store stays below both minimums, so it takes exactly 60 x 30.
TEST_F(DfdShapes, DataStoreWithATenUnitNameTakesTheMinimums) {
  TTenWideCanvas narrow;
  // Swapping the canvas changes how text is measured; the following Show measures again with the
  // new canvas.
  view.SetCanvas(&narrow);
  Show();
  EXPECT_EQ(60, Box(store, bcDataStore).Width);
  EXPECT_EQ(30, Box(store, bcDataStore).Height);
}

// A non-zero Correction makes the terminator's size manual and supplies its 90-unit width. The
// view built without a canvas cannot measure text, so its defaults (70 wide, 30 high, 40 high)
// differ from the measured minimums above.
TEST_F(DfdShapes, ManualSizeAndDefaultsWithoutACanvas) {
  terminator->Correction = {90, 40};
  Show();
  EXPECT_EQ(90, Box(terminator, bcTerminator).Width);
  EXPECT_TRUE(Box(terminator, bcTerminator).ManualSize);

  TErdContext blind;
  blind.Load(model, 0);
  blind.ShowDfdLevel(0);
  EXPECT_EQ(70, FindDfdBox(blind, {bcProcess, process->ID})->Width);
  EXPECT_EQ(30, FindDfdBox(blind, {bcDataStore, store->ID})->Height);
  EXPECT_EQ(40, FindDfdBox(blind, {bcTerminator, terminator->ID})->Height);
}

// The process takes its 80 x 50 minimum, so the ellipse spans 100,100 to 180,150. The two text
// lines, 26 units high, are centred in the 36-unit-high text rectangle: 107 + (36 - 26) / 2 = 112
// for "1", then 112 + 13 = 125 for the name. Each line is centred horizontally on x 140: "1" is 6
// wide, so it starts at 137, and "Process1" is 48 wide, so it starts at 116.
TEST_F(DfdShapes, ProcessIsAnEllipseWithItsNumberAndNameInside) {
  process->Color = 0x00FFFF;
  Show();
  TGrShapeDFD& box = Box(process, bcProcess);
  const auto calls = Paint(box);
  // The object's Color becomes the ellipse brush.
  EXPECT_TRUE(canvas.Has("Ellipse 100,100-180,150 pen #000000 solid brush #00FFFF"));
  // The inscribed rectangle: half-axes 40 x 25 over 1.414213 -> 28 x 18 around (140, 125).
  EXPECT_EQ((TGrRect{112, 107, 168, 143}), static_cast<TGrProcess&>(box).TextRect());
  const auto texts = canvas.Starting("Text");
  ASSERT_EQ(2u, texts.size());
  EXPECT_EQ("Text 137,112 \"1\" #000000 clip 112,107-168,143", texts[0]);
  EXPECT_EQ("Text 116,125 \"Process1\" #000000 clip 112,107-168,143", texts[1]);
  // Not selected: the handle square is cleared before the figure.
  EXPECT_EQ("FillRect 175,145-180,150 #FFFFFF", calls.front());
}

// Making the box the only focused shape makes it the sole selection. Its 5 x 5 handle sits at the
// bottom-right corner: the 60 x 60 box at (400, 100) gives 455,155 to 460,160. When printing, not
// even the white clearing square is drawn, so no FillRect appears at all.
TEST_F(DfdShapes, SoleSelectedBoxShowsItsHandleUnlessPrinting) {
  Show();
  TGrShapeDFD& box = Box(terminator, bcTerminator);
  view.Selection().Focused = &box;
  auto calls = Paint(box);
  EXPECT_EQ("FillRect 455,155-460,160 #000000", calls.back());
  EXPECT_TRUE(canvas.Has("Rectangle 400,100-460,160 pen #000000 solid brush #FFFFFF"));
  view.Printing = true;
  calls = Paint(box);
  EXPECT_EQ(0, canvas.CountContaining("FillRect"));
}

// The 60 x 30 store gets 5-unit black bands at the top and bottom over its colour fill. "Orders"
// is 36 wide, so it starts at 100 + (60 - 36) / 2 = 112. Its text is clipped to the 20-unit strip
// between the bands.
TEST_F(DfdShapes, DataStoreHasBandsAndCentredName) {
  store->Color = 0x0000FF;
  Show();
  Paint(Box(store, bcDataStore));
  EXPECT_TRUE(canvas.Has("FillRect 100,300-160,330 #0000FF"));
  EXPECT_TRUE(canvas.Has("FillRect 100,300-160,305 #000000"));
  EXPECT_TRUE(canvas.Has("FillRect 100,325-160,330 #000000"));
  EXPECT_TRUE(canvas.Has("Text 112,308 \"Orders\" #000000 clip 100,305-160,325"));
  // Printing without colour fills white.
  view.Printing = true;
  Paint(Box(store, bcDataStore));
  EXPECT_TRUE(canvas.Has("FillRect 100,300-160,330 #FFFFFF"));
}

TEST_F(DfdShapes, LevelShowsItsOwnObjectsAndReferencesShowTheMaster) {
  process->Name = "Handle order";
  TProcess* inner = AddProcess(model, process->ID, {50, 50});
  TTerminator* reference = AddTerminator(model, process->ID, {300, 50});
  reference->ParentId = terminator->ID;
  reference->Name = "ignored";
  TProcess* refProcess = AddProcess(model, process->ID, {50, 300});
  refProcess->ParentId = process->ID;
  Show(process->ID);
  EXPECT_EQ(process->ID, model.IdProcess);
  EXPECT_EQ(3u, DfdBoxes(view).size());
  EXPECT_EQ(nullptr, FindDfdBox(view, {bcTerminator, terminator->ID}));
  EXPECT_EQ("Customer", Box(reference, bcTerminator).DisplayName());
  EXPECT_EQ("1.1\nProcess2", static_cast<TGrProcess&>(Box(inner, bcProcess)).Text());
  // A reference process is its master's name at its corner, sized to the text.
  TGrShapeDFD& ref = Box(refProcess, bcProcess);
  EXPECT_EQ(72, ref.Width);
  EXPECT_EQ(13, ref.Height);
  Paint(ref);
  EXPECT_TRUE(canvas.Has("Text 50,300 \"Handle order\" #000000"));
  EXPECT_EQ(0, canvas.CountContaining("Ellipse"));

  // Going back to level 0 shows the three top-level boxes again, and switching the view kind to
  // ERD leaves no DFD boxes.
  view.ShowDfdLevel(0);
  EXPECT_EQ(3u, DfdBoxes(view).size());
  view.SetKind(TErdContext::TViewKind::Erd);
  EXPECT_TRUE(DfdBoxes(view).empty());
}

// Both centres are at y 125, so the flow runs from the process's right side at (180, 125) to the
// terminator's left side at (400, 125). Its middle point is at x 290. The arrowhead goes back 8
// units from the target and spreads 3 units to either side. The 30-wide "Flow1" label is centred
// on x 290, so it starts at 275, and its top is at 110, which puts it 2 units above the line.
TEST_F(DfdShapes, FlowRunsBetweenFacingSidesWithAnArrowheadAndLabel) {
  terminator->Position = {400, 95};  // centres level at y 125
  TDataFlow* flow =
      ConnectDfdObjects(model, 0, {dfoProcess, process->ID}, {dfoTerminator, terminator->ID});
  Show();
  TGrDataFlow& line = Line(flow);
  EXPECT_EQ(sdRight, line.FromSide);
  EXPECT_EQ(sdLeft, line.ToSide);
  EXPECT_EQ((TPoint{180, 125}), line.P[0]);
  EXPECT_EQ((TPoint{400, 125}), line.P[4]);
  EXPECT_EQ(1u, Box(process, bcProcess).Sides[sdRight].size());
  Paint(line);
  EXPECT_TRUE(canvas.Has("Polyline 180,125 180,125 290,125 400,125 400,125 pen #000000 solid"));
  EXPECT_TRUE(canvas.Has("Polyline 392,128 400,125 392,122 pen #000000 solid"));
  EXPECT_TRUE(canvas.Has("Text 275,110 \"Flow1\" #000000"));
  EXPECT_EQ(0, canvas.CountContaining("Rectangle"));  // both ends attached, not selected

  // Type 1 draws the line dashed, Color applies to both the pen and the label, and Correction
  // shifts the label by (10, -20) to (285, 90).
  flow->Type = 1;
  flow->Correction = {10, -20};
  flow->Color = 0x0000FF;
  Show();
  Paint(Line(flow));
  EXPECT_TRUE(canvas.Has("Polyline 180,125 180,125 290,125 400,125 400,125 pen #0000FF dash"));
  EXPECT_TRUE(canvas.Has("Text 285,90 \"Flow1\" #0000FF"));
}

// Going right to left, the label's top is 2 units below the line, at 127. The downward flow runs
// from the process's bottom centre (140, 150) to the store's top centre (130, 300), so its middle
// is (135, 225). The 30 x 13 label starts 4 units to the right of that and spans y 219 to 232
// around it.
TEST_F(DfdShapes, LabelSitsOnTheLeftOfTheFlowsDirection) {
  terminator->Position = {400, 95};
  TDataFlow* back =
      ConnectDfdObjects(model, 0, {dfoTerminator, terminator->ID}, {dfoProcess, process->ID});
  TDataFlow* down =
      ConnectDfdObjects(model, 0, {dfoProcess, process->ID}, {dfoDataStore, store->ID});
  Show();
  // Right to left: below the line.
  EXPECT_EQ((TGrRect{275, 127, 305, 140}), Line(back).GetLabelRect());
  // Downwards from (140, 150) to (130, 300): right of the line's middle.
  EXPECT_EQ((TPoint{130, 300}), Line(down).P[4]);
  EXPECT_EQ((TGrRect{139, 219, 169, 232}), Line(down).GetLabelRect());
}

// Both flows leave the process's right side, placed 10 apart around its middle y of 125, so they
// start at 120 and 130. The flow to the lower terminator enters that terminator from the left.
TEST_F(DfdShapes, FlowsOnOneSideAreSpacedAndOrdered) {
  TTerminator* lower = AddTerminator(model, 0, {400, 300});
  TDataFlow* up =
      ConnectDfdObjects(model, 0, {dfoProcess, process->ID}, {dfoTerminator, terminator->ID});
  TDataFlow* down =
      ConnectDfdObjects(model, 0, {dfoProcess, process->ID}, {dfoTerminator, lower->ID});
  Show();
  // Both leave the right side 10 apart around its middle; the one heading down is lower.
  EXPECT_EQ(120, Line(up).P[0].Y);
  EXPECT_EQ(130, Line(down).P[0].Y);
  EXPECT_EQ(sdLeft, Line(down).ToSide);
}

// The flow is detached at its target, leaving a free end at (300, 400), and is given one break
// point at (250, 250). Because the route heads down towards the break point, the process's bottom
// side is used. The free end and the break point are each drawn as a 6 x 6 square, 3 units either
// side of the point.
TEST_F(DfdShapes, FreeEndsAreMarkedAndCanBeGrabbed) {
  TDataFlow* flow =
      ConnectDfdObjects(model, 0, {dfoProcess, process->ID}, {dfoTerminator, terminator->ID});
  DisconnectFlowTarget(*flow, {300, 400});
  flow->Points = {{250, 250}};
  Show();
  TGrDataFlow& line = Line(flow);
  EXPECT_EQ(nullptr, line.To());
  EXPECT_EQ((TPoint{300, 400}), line.P[4]);
  EXPECT_EQ(sdBottom, line.FromSide);  // towards the break point
  Paint(line);
  EXPECT_TRUE(canvas.Has("Rectangle 297,397-303,403 pen #000000 solid brush #FFFFFF"));
  EXPECT_TRUE(canvas.Has("Rectangle 247,247-253,253 pen #000000 solid brush #FFFFFF"));
  // A hit within a few units counts, so (301, 399) still finds the free end at index 2. FreeEndOf
  // gives 0 for the attached source, and BreakPointAt gives -1 at the attached start.
  EXPECT_EQ(0, line.BreakPointAt(250, 250));
  EXPECT_EQ(2, line.BreakPointAt(301, 399));
  EXPECT_EQ(2, line.FreeEndOf(2));
  EXPECT_EQ(0, line.FreeEndOf(1));  // the source is attached
  EXPECT_EQ(-1, line.BreakPointAt(line.P[0].X, line.P[0].Y));

  // Once the line is focused, its break-point square is filled black instead of white.
  view.Selection().Focused = &line;
  Paint(line);
  EXPECT_TRUE(canvas.Has("Rectangle 247,247-253,253 pen #000000 solid brush #000000"));
}

// The flow on the inner level takes its label from the master flow it references. Its terminator
// lies on level 0, so on this level it has no shown target.
TEST_F(DfdShapes, ReferenceFlowShowsTheMasterName) {
  TDataFlow* master =
      ConnectDfdObjects(model, 0, {dfoProcess, process->ID}, {dfoTerminator, terminator->ID});
  master->Name = "Invoice";
  TProcess* inner = AddProcess(model, process->ID, {50, 50});
  TDataFlow* ref = ConnectDfdObjects(model, process->ID, {dfoProcess, inner->ID},
                                     {dfoTerminator, terminator->ID});
  ref->ParentId = master->ID;
  Show(process->ID);
  TGrDataFlow& line = Line(ref);
  EXPECT_EQ("Invoice", line.Label());
  EXPECT_EQ(nullptr, line.To());  // the terminator is not on this level
}

// MoveTo writes the new Position straight into the store and leaves Correction at zero. Resize
// then stores the new size as the Correction, which is what makes a box's size manual.
TEST_F(DfdShapes, MovingABoxStoresItsPosition) {
  Show();
  TGrShapeDFD& box = Box(store, bcDataStore);
  box.MoveTo(220, 330);
  EXPECT_EQ((TPoint{220, 330}), store->Position);
  EXPECT_EQ((TPoint{}), store->Correction);
  box.Resize(100, 50);
  EXPECT_EQ((TPoint{100, 50}), store->Correction);
}

}  // namespace
