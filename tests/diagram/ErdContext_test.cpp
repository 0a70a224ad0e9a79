/*
 * Tests the entity-relationship view that the fixture loads with LoadMain and queries with Shape
 * and Line. The model is always set up first and loaded afterwards, because loading builds the
 * shapes from the model's current state. Tests check which entity sides relation lines attach to
 * and the five-point routes they follow. They also check how lines paint end marks, cardinality
 * and labels, and how submodels use their own placements and settings. Further tests cover mouse
 * drags written back into the model, reloading on model events, image-map coordinates, and the
 * title stamp and note shapes.
 */
#include "diagram/ErdContext.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/Freetext.h"
#include "core/RazitkoItem.h"
#include "diagram/ErdFixture.h"
#include "diagram/GrTitle.h"

namespace {

using Points = std::vector<TPoint>;
using Route = std::array<TPoint, 5>;

class ErdContextTest : public ErdFixture {
 protected:
  // Names the three relations; "places", at 6 characters, gives a 36-unit-wide label, which the
  // label tests rely on.
  void SetUp() override {
    places->Name = "places";
    contains->Name = "contains";
    listedIn->Name = "listed";
  }
  // Copies the display settings of the main submodel (ID 0), so a new submodel starts from the
  // same settings and a test changes only the one it checks.
  TSubmodel* AddSubmodel() {
    TSubmodel* s = model.Submodels.AddNew();
    s->Display = model.Submodels.FindById(0)->Display;
    return s;
  }
  // Creates a placement of one object in a submodel, with its own position and colour. The
  // submodel tests check that these values override the object's own.
  Tsubmod_item* Place(TSubmodel* s, std::uint8_t type, int objectId, TPoint at,
                      TGrColor color = clWhite) {
    Tsubmod_item* item = model.SubmodItems.AddNew();
    item->SubmodelId = s->ID;
    item->ObjectType = type;
    item->ObjectId = objectId;
    item->Position = at;
    item->Color = color;
    return item;
  }
};

// --- Sides and routes ---

TEST_F(ErdContextTest, SidesFollowTheCentres) {
  LoadMain();
  EXPECT_EQ(sdRight, Line(places).ParentSide);  // Order is to the right of Customer
  EXPECT_EQ(sdLeft, Line(places).ChildSide);
  EXPECT_EQ(sdBottom, Line(contains).ParentSide);  // OrderLine is below Order
  EXPECT_EQ(sdTop, Line(contains).ChildSide);
  EXPECT_EQ(sdRight, Line(listedIn).ParentSide);
}

// With Order moved to x 1, left of Customer, both sides flip and the line now starts on Customer's
// left edge.
TEST_F(ErdContextTest, MovingTheChildToTheLeftMovesTheParentsConnection) {
  LoadMain();
  Shape(order).MoveTo(1, 100);
  erd.Relayout();
  EXPECT_EQ(sdLeft, Line(places).ParentSide);
  EXPECT_EQ(sdRight, Line(places).ChildSide);
  EXPECT_EQ(Shape(customer).X, Line(places).P[0].X);
}

// On a straight route, P[1] is 20 units out from the start side, and P[2] and P[3] coincide 20
// units before the end side, because there are no break points. On the contains line the first
// step leaves a bottom side, so it is only 10 units.
TEST_F(ErdContextTest, StraightRoutesLeaveEachSideByTwentyAndTheBottomByTen) {
  LoadMain();
  const TGREntity& c = Shape(customer);
  const TGREntity& o = Shape(order);
  const TGREntity& l = Shape(line);
  const TPoint start{c.X + c.Width, c.Y + c.Height / 2};
  const TPoint end{o.X, o.Y + o.Height / 2};
  EXPECT_EQ((Route{start, {start.X + 20, start.Y}, {end.X - 20, end.Y}, {end.X - 20, end.Y}, end}),
            Line(places).P);
  // Two lines enter OrderLine from the top and the left: one each, in the middle.
  const TPoint bottom{o.X + o.Width / 2, o.Y + o.Height};
  const TPoint top{l.X + l.Width / 2, l.Y};
  EXPECT_EQ(
      (Route{bottom, {bottom.X, bottom.Y + 10}, {top.X, top.Y - 20}, {top.X, top.Y - 20}, top}),
      Line(contains).P);
}

// The bend is at the integer midpoint between the two ends: a vertical one for a side-to-side line
// and a horizontal one for a top-to-bottom line. P[2] and P[3] again coincide.
TEST_F(ErdContextTest, OrthogonalRoutesBendHalfWay) {
  LoadMain([](TDisplaySettings& v) { v.StraightRelationLines = false; });
  const Route& p = Line(places).P;
  const int m = p[0].X + (p[4].X - p[0].X) / 2;
  EXPECT_EQ((Route{p[0], {m, p[0].Y}, {m, p[4].Y}, {m, p[4].Y}, p[4]}), p);
  const Route& q = Line(contains).P;
  const int my = q[0].Y + (q[4].Y - q[0].Y) / 2;
  EXPECT_EQ((Route{q[0], {q[0].X, my}, {q[4].X, my}, {q[4].X, my}, q[4]}), q);
}

// The three connections on Customer's right side are sorted by ascending key, so the steepest
// upward line comes first. They are spaced 10 apart and start at (Height - 20) / 2 from the top,
// so the group is centred: with a height of 60 they land at 20, 30 and 40.
TEST_F(ErdContextTest, ConnectionsAlongASideAreSpacedAndOrdered) {
  // Two more children right of Customer, one above and one below the first.
  TEntity* upper = MakeEntity(model, "Upper");
  upper->Position = {300, 1};
  TEntity* lower = MakeEntity(model, "Lower");
  lower->Position = {900, 400};
  order->Position = {500, 40};
  CreateRelationship(model, customer->ID, upper->ID, rtInformative);
  CreateRelationship(model, customer->ID, lower->ID, rtInformative);
  LoadMain();
  const TGREntity& c = Shape(customer);
  ASSERT_EQ(3u, c.Sides[sdRight].size());
  // Ascending keys on the right side: the steepest upward line first.
  std::vector<std::string> order_;
  for (const TGrRelation* r : c.Sides[sdRight]) order_.push_back(r->Child().Entity().Name);
  EXPECT_EQ((std::vector<std::string>{"Upper", "Order", "Lower"}), order_);
  const int first = (c.Height - 20) / 2;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ((TPoint{c.X + c.Width, c.Y + first + 10 * i}),
              c.Sides[sdRight][static_cast<std::size_t>(i)]->P[0]);
}

// Break points below both entities pull both ends onto bottom sides, and Route() places the break
// points between P[1] and P[3]. Orthogonal lines ignore stored break points, and InsertBreakPoint
// refuses to add one, returning -1.
TEST_F(ErdContextTest, BreakPointsChooseTheNearestSides) {
  places->Points = {{150, 400}, {540, 400}};  // below both entities
  LoadMain();
  EXPECT_EQ(sdBottom, Line(places).ParentSide);
  EXPECT_EQ(sdBottom, Line(places).ChildSide);
  EXPECT_EQ((std::vector<TPoint>{Line(places).P[0],
                                 Line(places).P[1],
                                 {150, 400},
                                 {540, 400},
                                 Line(places).P[3],
                                 Line(places).P[4]}),
            Line(places).Route());
  // Orthogonal lines ignore them and take none.
  LoadMain([](TDisplaySettings& v) { v.StraightRelationLines = false; });
  EXPECT_EQ(sdRight, Line(places).ParentSide);
  EXPECT_EQ(-1, Line(places).InsertBreakPoint(Line(places).P[1].X, Line(places).P[1].Y));
}

// A line from an entity to itself leaves the right side, runs 50 units out and 50 below, and
// enters the bottom side. Its break points are locked, so an insert is refused. It is painted as
// one polyline through all five points.
TEST_F(ErdContextTest, RecursiveRelationshipsLoopRightAndBelow) {
  TRelace* self = CreateRelationship(model, customer->ID, customer->ID, rtInformative);
  LoadMain();
  TGrRelation& r = Line(self);
  const TGREntity& c = Shape(customer);
  EXPECT_EQ(sdRight, r.ParentSide);
  EXPECT_EQ(sdBottom, r.ChildSide);
  EXPECT_EQ(c.X + c.Width, r.P[0].X);
  EXPECT_EQ(c.Y + c.Height, r.P[4].Y);
  EXPECT_EQ((TPoint{r.P[0].X + 50, r.P[0].Y}), r.P[1]);
  EXPECT_EQ((TPoint{r.P[0].X + 50, r.P[4].Y + 50}), r.P[2]);
  EXPECT_EQ((TPoint{r.P[4].X, r.P[4].Y + 50}), r.P[3]);
  EXPECT_TRUE(r.BreakPointsLocked());
  EXPECT_EQ(-1, r.InsertBreakPoint(r.P[1].X, r.P[1].Y + 10));
  canvas.Calls.clear();
  r.Paint(canvas);
  EXPECT_EQ(1, canvas.CountContaining(
                   "Polyline " + TRecordingCanvas::P(r.P[0]) + " " + TRecordingCanvas::P(r.P[1]) +
                   " " + TRecordingCanvas::P(r.P[2]) + " " + TRecordingCanvas::P(r.P[3]) + " " +
                   TRecordingCanvas::P(r.P[4])));
}

// Relayout with nothing changed queues no repaint areas. Moving Product changes at least one
// route, so something is queued.
TEST_F(ErdContextTest, AnUnchangedRouteQueuesNothing) {
  LoadMain();
  TRecordingTarget target;
  erd.SetRepaintTarget(&target);
  erd.Relayout();
  erd.FlushUpdates();
  EXPECT_TRUE(target.Rects.empty());
  EXPECT_TRUE(target.Polygons.empty());
  Shape(product).MoveTo(100, 700);
  erd.Relayout();
  erd.FlushUpdates();
  EXPECT_FALSE(target.Polygons.empty() && target.Rects.empty());
}

// --- Painting lines ---

TEST_F(ErdContextTest, EndMarksCardinalityAndPenStyles) {
  contains->CardinalityN = 1;
  places->PartialityParent = 1;
  LoadMain();
  TGrRelation& p = Line(places);
  canvas.Calls.clear();
  p.Paint(canvas);
  const TPoint e = p.P[4];  // on Order's left side
  const TPoint s = p.P[0];  // on Customer's right side
  auto at = [](TPoint a, TPoint b) {
    return TRecordingCanvas::P(a) + " " + TRecordingCanvas::P(b);
  };
  EXPECT_EQ(1, canvas.CountContaining("Polyline"));
  EXPECT_EQ(1, canvas.CountContaining(" dash"));
  EXPECT_TRUE(canvas.Has("Ellipse " + TRecordingCanvas::R({s.X + 10, s.Y - 4, s.X + 20, s.Y + 4}) +
                         " pen #000000 solid brush #FFFFFF"));
  EXPECT_TRUE(canvas.Has("Line " + at({e.X - 10, e.Y + 4}, {e.X - 10, e.Y - 4}) +
                         " pen #000000 solid"));  // mandatory child
  EXPECT_TRUE(canvas.Has("Line " + at({e.X - 10, e.Y}, {e.X, e.Y + 4}) + " pen #000000 solid"));
  EXPECT_TRUE(canvas.Has("Line " + at({e.X - 10, e.Y}, {e.X, e.Y - 4}) + " pen #000000 solid"));
  // Many: a crow's foot and no number; the only text is the name.
  EXPECT_EQ((std::vector<std::string>{
                "Text " + TRecordingCanvas::P({p.GetLabelRect().Left, p.GetLabelRect().Top}) +
                " \"places\" #000000"}),
            canvas.Starting("Text"));

  // The contains line has no strokes meeting at its end, only the bar 10 units before OrderLine.
  // Its number "1" is drawn at P[3] offset by (10, 5).
  TGrRelation& c = Line(contains);
  canvas.Calls.clear();
  c.Paint(canvas);
  const TPoint ce = c.P[4];  // on OrderLine's top side
  EXPECT_EQ(0, canvas.CountContaining("Line " + TRecordingCanvas::P({ce.X, ce.Y - 10})));
  EXPECT_TRUE(canvas.Has("Line " + at({ce.X - 4, ce.Y - 10}, {ce.X + 4, ce.Y - 10}) +
                         " pen #000000 solid"));
  EXPECT_TRUE(
      canvas.Has("Text " + TRecordingCanvas::P({c.P[3].X + 10, c.P[3].Y + 5}) + " \"1\" #000000"));
  EXPECT_EQ(1, canvas.CountContaining("Polyline"));
  EXPECT_EQ(0, canvas.CountContaining(" dash"));
}

// An informative line is drawn dash-dot, with no end marks and no number.
TEST_F(ErdContextTest, InformativeLinesHaveNoMarks) {
  listedIn->Type = rtInformative;
  LoadMain();
  canvas.Calls.clear();
  Line(listedIn).Paint(canvas);
  EXPECT_TRUE(canvas.Starting("Line").empty());
  EXPECT_TRUE(canvas.Starting("Ellipse").empty());
  EXPECT_EQ(1, canvas.CountContaining("dashdot"));
  EXPECT_EQ(1u, canvas.Starting("Text").size());  // only the name
}

// When the line is selected and not printing, its handles and its break point are filled black.
// When printing, none are, but the break point is still drawn as a white square 3 units either
// side of (300, 300).
TEST_F(ErdContextTest, SelectionMarksAreNotPrinted) {
  places->Points = {{300, 300}};
  LoadMain();
  TGrRelation& p = Line(places);
  erd.Selection().Focused = &p;
  canvas.Calls.clear();
  p.Paint(canvas);
  EXPECT_EQ(4, canvas.CountContaining("brush #000000"));  // P1, P2, P3 and the break point
  erd.Printing = true;
  canvas.Calls.clear();
  p.Paint(canvas);
  EXPECT_EQ(0, canvas.CountContaining("brush #000000"));
  EXPECT_EQ(1, canvas.CountContaining("Rectangle 297,297-303,303 pen #000000 solid brush #FFFFFF"));
}

// --- Labels ---

TEST_F(ErdContextTest, LabelsSitAtTheMiddleAndMoveWithTheirOffset) {
  LoadMain();
  TGrRelation& p = Line(places);
  const int mx = (p.P[1].X + p.P[2].X) / 2, my = (p.P[1].Y + p.P[2].Y) / 2;
  EXPECT_EQ((TGrRect{mx - 18, my, mx + 18, my + 13}), p.GetLabelRect());
  EXPECT_TRUE(p.HitLabel(mx, my + 5));
  EXPECT_FALSE(p.HitLabel(mx - 18, my + 5));  // the edge is outside
  p.MoveLabel(400, 200);
  EXPECT_EQ((TPoint{400 - (mx - 18), 200 - my}), places->Correction);
  EXPECT_EQ((TGrRect{400, 200, 436, 213}), p.GetLabelRect());
  EXPECT_TRUE(model.Modified);
  LoadMain([](TDisplaySettings& v) { v.DisplayRelationNames = false; });
  EXPECT_FALSE(Line(places).HitLabel(410, 205));
}

// Dragging inside the label by (50, 30), starting from a zero offset, stores exactly that offset.
TEST_F(ErdContextTest, LabelDragThroughTheMouse) {
  LoadMain();
  const TGrRect r = Line(places).GetLabelRect();
  erd.MouseDown(r.Left + 2, r.Top + 2, ssLeft);
  erd.MouseMove(ssLeft, r.Left + 52, r.Top + 32);
  erd.MouseUp(r.Left + 52, r.Top + 32);
  EXPECT_EQ((TPoint{50, 30}), places->Correction);
}

// --- Views ---

TEST_F(ErdContextTest, ASubmodelShowsItsPlacementsOnly) {
  TSubmodel* s = AddSubmodel();
  Place(s, otEntity, customer->ID, {300, 300}, 0x00FF00);
  Tsubmod_item* o = Place(s, otEntity, order->ID, {900, 300});
  Tsubmod_item* r = Place(s, otRelationship, places->ID, {0, 0}, 0x0000FF);
  r->Points = {{600, 200}};
  r->LabelPosition = {5, 6};
  erd.Load(model, s->ID);
  EXPECT_EQ(2u, erd.Entities().size());
  EXPECT_EQ(1u, erd.Relations().size());
  EXPECT_EQ(nullptr, erd.EntityShape(line->ID));
  EXPECT_EQ((TPoint{300, 300}), (TPoint{Shape(customer).X, Shape(customer).Y}));
  EXPECT_EQ(0x00FF00u, Shape(customer).FillColor());
  EXPECT_EQ(0x0000FFu, Line(places).Color());
  EXPECT_EQ((Points{{600, 200}}), Line(places).BreakPoints);
  EXPECT_EQ((TPoint{5, 6}), Line(places).LabelOffset);
  // A move is stored in the placement, not in the entity.
  erd.MouseDown(910, 310, ssLeft);
  erd.MouseMove(ssLeft, 960, 330);
  erd.MouseUp(960, 330);
  EXPECT_EQ((TPoint{950, 320}), o->Position);
  EXPECT_EQ((TPoint{500, 100}), order->Position);
  EXPECT_TRUE(model.Modified);
}

// With display level 0 this submodel's Customer has no lines, while the main diagram gives it 3.
// The zoom also follows each submodel's own settings.
TEST_F(ErdContextTest, ASubmodelHasItsOwnSettings) {
  TSubmodel* s = AddSubmodel();
  s->Display.DisplayLevel = 0;
  s->Display.Zoom = 70;
  Place(s, otEntity, customer->ID, {300, 300});
  erd.Load(model, s->ID);
  EXPECT_TRUE(Shape(customer).Lines.empty());
  EXPECT_EQ(70, erd.Zoom());
  erd.Load(model, 0);
  EXPECT_EQ(3u, Shape(customer).Lines.size());
  EXPECT_EQ(100, erd.Zoom());
}

TEST_F(ErdContextTest, AMissingSubmodelIsRefused) {
  // Loading a submodel ID that does not exist throws instead of showing an empty diagram.
  EXPECT_THROW(erd.Load(model, 42), EVeltrandError);
}

// A drag of (20, 40) starting on Customer shifts the entity's stored position by the same amount.
TEST_F(ErdContextTest, MovingOnTheMainDiagramStoresTheEntityPosition) {
  LoadMain();
  erd.MouseDown(110, 110, ssLeft);
  erd.MouseMove(ssLeft, 130, 150);
  erd.MouseUp(130, 150);
  EXPECT_EQ((TPoint{120, 140}), customer->Position);
  EXPECT_TRUE(model.Modified);
}

// Pressing within one unit of the break point grabs it, and the drop point (320, 350) is stored as
// is.
TEST_F(ErdContextTest, DraggedBreakPointsAreStored) {
  places->Points = {{300, 300}};
  LoadMain();
  erd.MouseDown(301, 299, ssLeft);
  erd.MouseMove(ssLeft, 320, 350);
  erd.MouseUp(320, 350);
  EXPECT_EQ((Points{{320, 350}}), places->Points);
}

// --- Model events ---

TEST_F(ErdContextTest, ARedrawRequestReloads) {
  LoadMain();
  TEntity* added = MakeEntity(model, "Added");
  added->Position = {900, 900};
  model.Notify(&IModelListener::RefreshDesktop);
  ASSERT_NE(nullptr, erd.EntityShape(added->ID));
  EXPECT_EQ(900, erd.EntityShape(added->ID)->X);
}

// Destroying the model while it is loaded detaches the view, leaving no model and no shapes.
TEST(ErdContextLifetime, ADyingModelLeavesAnEmptyDiagram) {
  TRecordingCanvas canvas;
  TErdContext erd(&canvas);
  auto model = std::make_unique<TModel>();
  MakeEntity(*model, "A");
  erd.Load(*model, 0);
  EXPECT_EQ(1u, erd.Shapes().size());
  model.reset();
  EXPECT_EQ(nullptr, erd.Model());
  EXPECT_TRUE(erd.Shapes().empty());
}

// --- Image maps ---

TEST_F(ErdContextTest, CalcCoordinatesStoresPictureRectanglesRelativeToThePage) {
  LoadMain();
  erd.PageHeight = 400;
  erd.WindowExtX = erd.WindowExtY = 1000;
  erd.ViewportExtX = erd.ViewportExtY = 500;
  erd.PageRow = 2;
  erd.CalcCoordinates();
  const TGREntity& p = Shape(product);
  EXPECT_EQ((TRect{50, 250 - 200, static_cast<int>(std::lrint((100 + p.Width) * 0.5)),
                   static_cast<int>(std::lrint((500 + p.Height) * 0.5)) - 200}),
            product->Box);
}

// --- Stamp and note ---

TEST_F(ErdContextTest, TitleStampRowsAndSize) {
  model.Stamp.ProjectName = "Shop";
  model.Stamp.Author = "Ann";
  TRazitko_item* item = model.Stamps.AddNew();
  item->Pos = {800, 800};
  LoadMain();
  // The stamp is the one entry in Lines() beyond the relations, and it comes first.
  ASSERT_EQ(1u, erd.Lines().size() - erd.Relations().size());
  auto& title = static_cast<TGrTitle&>(*erd.Lines().front());
  const std::vector<std::string> rows = title.Rows();
  ASSERT_EQ(8u, rows.size());
  EXPECT_EQ("PROJECT: Shop", rows[0]);
  EXPECT_EQ("SUBMODEL: Main model", rows[2]);
  EXPECT_EQ("AUTHOR: Ann", rows[3]);
  EXPECT_EQ(0u, rows[7].rfind("UPDATED: ", 0));
  int widest = 0;
  for (const std::string& row : rows) widest = std::max(widest, 6 * static_cast<int>(row.size()));
  EXPECT_EQ(std::max(100, widest) + 10, title.Width);
  EXPECT_EQ(8 * 13 + 27, title.Height);
  canvas.Calls.clear();
  title.Paint(canvas);
  EXPECT_EQ(1u, canvas.Starting("RoundRect").size());
  EXPECT_EQ(7u, canvas.Starting("Line").size());
  EXPECT_TRUE(
      canvas.Has("Line 800,816 " + std::to_string(800 + title.Width) + ",816 pen #000000 solid"));
  EXPECT_TRUE(canvas.Has("Line 800,832 " + std::to_string(800 + title.Width) +
                         ",832 pen #000000 solid"));  // c = 13 + 13 + 6
  title.MoveTo(850, 820);
  EXPECT_EQ((TPoint{850, 820}), item->Pos);
}

// The note with two text lines measures 63 x 66. It is filled with its placement colour and has a
// folded corner in the top-right 10 units. The second line is drawn inside a clip inset from the
// frame. When printing with DisplayFlag2 off, the first call fills the note white.
TEST_F(ErdContextTest, NoteSizeFrameAndColour) {
  TFreetext* note = model.FreeTexts.AddNew();
  note->Pos = {900, 100};
  note->Text = {"Remember", "the milk"};
  TSubmodel* main = model.Submodels.FindById(0);
  Place(main, otFreeText, note->ID, {0, 0}, 0xCCFFFF);
  LoadMain();
  TGrBase* shape = erd.ShapeAt(910, 110);
  ASSERT_NE(nullptr, shape);
  EXPECT_EQ(gkNote, shape->GetKind());
  EXPECT_EQ((TPoint{900, 100}), (TPoint{shape->X, shape->Y}));
  EXPECT_EQ(50 + 13, shape->Width);
  EXPECT_EQ(50 + 16, shape->Height);
  canvas.Calls.clear();
  shape->Paint(canvas);
  EXPECT_TRUE(canvas.Has("Rectangle 900,100-963,166 pen #000000 solid brush #CCFFFF"));
  EXPECT_TRUE(canvas.Has("Polyline 952,100 962,110 952,110 952,100 pen #000000 solid"));
  EXPECT_TRUE(canvas.Has("Text 907,125 \"the milk\" #000000 clip 905,111-958,161"));
  note->DisplayFlag2 = false;
  erd.Printing = true;
  canvas.Calls.clear();
  shape->Paint(canvas);
  EXPECT_EQ("FillRect 900,100-963,166 #FFFFFF", canvas.Calls.front());
}

}  // namespace
