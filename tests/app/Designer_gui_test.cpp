// The designer driven by mouse gestures on the offscreen platform: objects created with
// the tools, relationships drawn between entities with their foreign keys, moves,
// deletions with their confirmations, submodels, zoom, and the model saved, closed and
// opened again.
#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "GuiFixture.h"
#include "core/Attribute.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/Relace.h"
#include "core/SubmodItem.h"
#include "core/Submodel.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "diagram/GrEntity.h"
#include "diagram/GrRelation.h"

namespace {

// Reads the whole file as bytes so two saves can be compared exactly.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The attributes whose EntityId matches the entity, in the model's own order.
std::vector<TAttribute*> AttributesOf(TModel& model, const TEntity& e) {
  std::vector<TAttribute*> list;
  for (TAttribute* a : model.Attributes)
    if (a->EntityId == e.ID) list.push_back(a);
  return list;
}

// Fixture that builds the two-entity start most tests draw on, and finds points inside shapes.
class DesignerGui : public TGuiTest {
 protected:
  // A new model with two entities placed by clicks at (105, 105) and (405, 105):
  // "Entity1" at (100, 100) and "Entity2" at (400, 100); the first gets a primary key
  // attribute "id".
  TDesignerWindow& TwoEntities() {
    TDesignerWindow* d = &NewModelWithTwoEntities();
    TModel& model = d->Model();
    // The key is added before any relationship is drawn, so relationships made later have a key to
    // migrate.
    TAttribute* id = AddAttributeFor(model, *model.Entities[0]);
    id->Name = "id";
    id->SetPK(true);
    // Synchronizing the entity and then reloading the view rebuilds its shape with the new
    // attribute.
    SynchronizeEntity(model, model.Entities[0]->ID, true, true);
    d->View().Reload();
    return *d;
  }
  // A point inside an entity's shape, below its caption.
  static QPoint Inside(TDesignerWindow& d, const TEntity& e) {
    TGREntity* s = d.View().EntityShape(e.ID);
    // Horizontally centred and four units above the bottom edge, which keeps the point on the
    // body, below the caption.
    return {s->X + s->Width / 2, s->Y + s->Height - 4};
  }
};

TEST_F(DesignerGui, EntityToolPlacesOneEntityAtTheClickAndReturnsToThePointer) {
  TDesignerWindow* d = Frame().NewModel();
  ASSERT_NE(d, nullptr);
  ChooseTool(tmEntity);
  EXPECT_TRUE(Frame().Action("tool1")->isChecked());
  // The entity's corner lands 5 units up and left of the click: (200, 150) gives (195, 145).
  Click(*d, 200, 150);
  // The tool went back to the pointer after the first click, so the second click creates nothing.
  Click(*d, 500, 150);  // the pointer now: nothing is created
  TModel& model = d->Model();
  ASSERT_EQ(model.Entities.Count(), 1);
  EXPECT_EQ(model.Entities[0]->Position, (TPoint{195, 145}));
  EXPECT_EQ(d->View().Tool(), tmPointer);
  EXPECT_TRUE(Frame().Action("tool0")->isChecked());
  EXPECT_TRUE(model.Modified);
  ASSERT_NE(d->View().EntityShape(model.Entities[0]->ID), nullptr);
  // The placement of the current submodel sits at the same corner.
  int placements = 0;
  // There must be exactly one placement of the new entity, at the same corner as the entity
  // itself.
  for (const Tsubmod_item* item : model.SubmodItems)
    if (item->ObjectType == otEntity && item->ObjectId == model.Entities[0]->ID) {
      ++placements;
      EXPECT_EQ(item->Position, (TPoint{195, 145}));
    }
  EXPECT_EQ(placements, 1);
}

TEST_F(DesignerGui, StickyToolChosenWithShiftKeepsCreating) {
  TDesignerWindow* d = Frame().NewModel();
  // The second argument makes the tool sticky, as choosing it with Shift does.
  d->View().SetTool(tmEntity, true);
  Click(*d, 100, 100);
  Click(*d, 400, 100);
  EXPECT_EQ(d->Model().Entities.Count(), 2);
  EXPECT_EQ(d->View().Tool(), tmEntity);
  // A right click with a creating tool ends the stickiness and returns to the pointer.
  const QPoint p = At(*d, 700, 400);
  Send(*d, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
  Send(*d, QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
  EXPECT_EQ(d->View().Tool(), tmPointer);
}

TEST_F(DesignerGui, NotesAndStampsArePlacedByTheirTools) {
  TDesignerWindow* d = Frame().NewModel();
  ChooseTool(tmNote);
  Click(*d, 300, 300);
  ChooseTool(tmStamp);
  Click(*d, 600, 300);
  EXPECT_EQ(d->Model().FreeTexts.Count(), 1);
  // Notes take the same 5-unit offset: a click at (300, 300) puts the note at (295, 295).
  EXPECT_EQ(d->Model().FreeTexts[0]->Pos, (TPoint{295, 295}));
  EXPECT_EQ(d->Model().Stamps.Count(), 1);
}

TEST_F(DesignerGui, IdentifyingRelationshipDrawnByMouseMigratesTheKey) {
  TDesignerWindow& d = TwoEntities();
  TModel& model = d.Model();
  TEntity& parent = *model.Entities[0];
  TEntity& child = *model.Entities[1];
  ChooseTool(tmIdentifying);
  // The drag's direction decides the roles: the shape where it starts is the parent.
  Drag(d, Inside(d, parent), Inside(d, child));
  ASSERT_EQ(model.Relations.Count(), 1);
  const TRelace& r = *model.Relations[0];
  EXPECT_EQ(r.ParentEntityId, parent.ID);
  EXPECT_EQ(r.ChildEntityId, child.ID);
  EXPECT_EQ(r.Type, rtIdentifying);
  // The child carries the parent's key as a primary foreign key.
  const auto attrs = AttributesOf(model, child);
  ASSERT_EQ(attrs.size(), 1u);
  EXPECT_TRUE(attrs[0]->IsForeignKey());
  EXPECT_TRUE(attrs[0]->PK);
  EXPECT_EQ(attrs[0]->Name, "id");
  EXPECT_TRUE(child.Dependent);
  EXPECT_EQ(d.View().Relations().size(), 1u);
  EXPECT_EQ(d.View().Tool(), tmPointer);
  // No message came up while drawing.
  EXPECT_TRUE(Ui.Messages.empty());
  SaveScreenshot(Frame(), "identifying.png");
}

TEST_F(DesignerGui, RelationshipToolsCreateTheirTypes) {
  // Non-identifying relationships migrate the key as a plain foreign key; informative
  // ones migrate nothing.
  struct TCase {
    // Each case gives the tool to draw with, the relationship type it must create, and how many
    // foreign keys the child must get.
    int Tool;
    std::uint8_t Type;
    std::size_t ForeignKeys;
  };
  for (const TCase& c :
       {TCase{tmNonIdentifying, rtNonIdentifying, 1}, TCase{tmInformative, rtInformative, 0}}) {
    SCOPED_TRACE(c.Tool);
    // Each case builds its own model, so the counts do not mix.
    TDesignerWindow& d = TwoEntities();
    ChooseTool(c.Tool);
    Drag(d, Inside(d, *d.Model().Entities[0]), Inside(d, *d.Model().Entities[1]));
    ASSERT_EQ(d.Model().Relations.Count(), 1);
    EXPECT_EQ(d.Model().Relations[0]->Type, c.Type);
    const auto attrs = AttributesOf(d.Model(), *d.Model().Entities[1]);
    ASSERT_EQ(attrs.size(), c.ForeignKeys);
    for (const TAttribute* a : attrs) {
      EXPECT_TRUE(a->IsForeignKey());
      EXPECT_FALSE(a->PK);
    }
    EXPECT_FALSE(d.Model().Entities[1]->Dependent);
    // Closed without the save question, so no answer has to be queued.
    d.CloseWithoutAsking();
  }
}

TEST_F(DesignerGui, ManyToManyAddsAnEntityWithTwoIdentifyingRelationships) {
  TDesignerWindow& d = TwoEntities();
  TModel& model = d.Model();
  const std::int32_t a = model.Entities[0]->ID, b = model.Entities[1]->ID;
  ChooseTool(tmManyToMany);
  // One drag from the first entity to the second makes the link entity and both relationships.
  Drag(d, Inside(d, *model.Entities[0]), Inside(d, *model.Entities[1]));
  ASSERT_EQ(model.Entities.Count(), 3);
  ASSERT_EQ(model.Relations.Count(), 2);
  const std::int32_t link = model.Entities[2]->ID;
  // The first relationship comes from the drag's start entity and the second from its end; both
  // have the new entity as child.
  EXPECT_EQ(model.Relations[0]->ParentEntityId, a);
  EXPECT_EQ(model.Relations[1]->ParentEntityId, b);
  for (const TRelace* r : model.Relations) {
    EXPECT_EQ(r->ChildEntityId, link);
    EXPECT_EQ(r->Type, rtIdentifying);
  }
  // At the midpoint of the two entities' corners.
  EXPECT_EQ(model.Entities[2]->Position, (TPoint{(100 + 400) / 2, 100}));
}

TEST_F(DesignerGui, IdentifyingCycleIsRefusedWithRecursiveRelationship) {
  TDesignerWindow& d = TwoEntities();
  TModel& model = d.Model();
  ChooseTool(tmIdentifying);
  Drag(d, Inside(d, *model.Entities[0]), Inside(d, *model.Entities[1]));
  ChooseTool(tmIdentifying);
  // Drawn back from child to parent, an identifying relationship would make each entity depend on
  // the other.
  Drag(d, Inside(d, *model.Entities[1]), Inside(d, *model.Entities[0]));
  EXPECT_EQ(model.Relations.Count(), 1);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].Text, "Recursive relationship");
  EXPECT_EQ(Ui.Messages[0].Kind, TMessageKind::Error);
  // The refusal leaves the view out of its busy state.
  EXPECT_FALSE(d.View().Busy());
}

TEST_F(DesignerGui, ConnectingWhileBusyIsRefused) {
  TDesignerWindow& d = TwoEntities();
  // Sets the busy state directly, and ConnectShapes is then called without a drag.
  d.View().SetBusy(true);
  ChooseTool(tmNonIdentifying);
  d.View().ConnectShapes(d.View().EntityShape(d.Model().Entities[0]->ID),
                         d.View().EntityShape(d.Model().Entities[1]->ID));
  EXPECT_EQ(d.Model().Relations.Count(), 0);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].Text, "I'm busy");
  // Only a Cancel button is offered.
  EXPECT_EQ(Ui.Messages[0].Buttons, static_cast<TMsgButtons>(mbCancel));
  // Cleared so the view is not left busy.
  d.View().SetBusy(false);
}

TEST_F(DesignerGui, DraggingAnEntityMovesItAndNothingUndoesTheMove) {
  TDesignerWindow& d = TwoEntities();
  TModel& model = d.Model();
  // Cleared so the check below shows that the drag marked the model.
  model.SetModified(false);
  TEntity& e = *model.Entities[1];
  const TPoint before = e.Position;
  const QPoint grab = Inside(d, e);
  // The position moves by exactly the drag's offset, (60, 120).
  Drag(d, grab, grab + QPoint(60, 120));
  EXPECT_EQ(e.Position, (TPoint{before.X + 60, before.Y + 120}));
  EXPECT_TRUE(model.Modified);
  // The designer has no undo: Ctrl+Z changes nothing.
  QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
  QApplication::sendEvent(&d.Panel(), &undo);
  EXPECT_EQ(e.Position, (TPoint{before.X + 60, before.Y + 120}));
  // No action in the frame carries an undo text.
  for (const QAction* a : Frame().findChildren<QAction*>())
    EXPECT_FALSE(a->text().contains("Undo", Qt::CaseInsensitive)) << a->text().toStdString();
}

TEST_F(DesignerGui, ResizingByTheHandleKeepsTheSizeInTheModel) {
  TDesignerWindow& d = TwoEntities();
  TEntity& e = *d.Model().Entities[1];
  TGREntity* shape = d.View().EntityShape(e.ID);
  // The bottom-right corner, one unit inside the shape, is where the resize handle is grabbed.
  const QPoint corner(shape->X + shape->Width - 1, shape->Y + shape->Height - 1);
  // A click 20 units left of and 2 up from the corner lands inside the shape and selects it, so
  // the following drag starts on its handle.
  Click(d, corner.x() - 20, corner.y() - 2);  // select it first
  Drag(d, corner, corner + QPoint(80, 60));
  // Looked up again, since the resize may have replaced the shape.
  shape = d.View().EntityShape(e.ID);
  EXPECT_TRUE(shape->ManualSize);
  // A manual size is kept in the entity's Correction as (width, height).
  EXPECT_EQ(e.Correction, (TPoint{shape->Width, shape->Height}));
  EXPECT_GT(shape->Width, 100);
}

TEST_F(DesignerGui, CtrlClickOnALineAddsABreakPointThatTheModelKeeps) {
  TDesignerWindow& d = TwoEntities();
  TModel& model = d.Model();
  ChooseTool(tmNonIdentifying);
  Drag(d, Inside(d, *model.Entities[0]), Inside(d, *model.Entities[1]));
  ASSERT_EQ(model.Relations.Count(), 1);
  TGrRelation* line = d.View().Relations().front();
  // Halfway between the first and last route points, which is on the line when the route is
  // straight; the test allows 3 units either way in each coordinate.
  const std::vector<TPoint> route = line->Route();
  ASSERT_GE(route.size(), 2u);
  const TPoint middle{(route.front().X + route.back().X) / 2,
                      (route.front().Y + route.back().Y) / 2};
  // Ctrl+click on the line adds the break point.
  Click(d, middle.X, middle.Y, Qt::ControlModifier);
  ASSERT_EQ(model.Relations[0]->Points.size(), 1u);
  EXPECT_NEAR(model.Relations[0]->Points[0].X, middle.X, 3);
  EXPECT_NEAR(model.Relations[0]->Points[0].Y, middle.Y, 3);
  EXPECT_TRUE(model.Modified);
}

TEST_F(DesignerGui, DeletingAnEntityAsksAndOnlyYesDeletes) {
  TDesignerWindow& d = TwoEntities();
  TModel& model = d.Model();
  ChooseTool(tmIdentifying);
  Drag(d, Inside(d, *model.Entities[0]), Inside(d, *model.Entities[1]));
  ASSERT_EQ(model.Relations.Count(), 1);
  // A plain click inside the parent selects it.
  Click(d, Inside(d, *model.Entities[0]).x(), Inside(d, *model.Entities[0]).y());
  // No leaves both entities; the same command answered with Yes then deletes.
  Ui.Answer(TModalResult::No);
  Frame().Action("delete")->trigger();
  EXPECT_EQ(model.Entities.Count(), 2);
  Ui.Answer(TModalResult::Yes);
  Frame().Action("delete")->trigger();
  // Both questions were recorded, the first of them with the entity's name.
  ASSERT_EQ(Ui.Messages.size(), 2u);
  EXPECT_EQ(Ui.Messages[0].Text, "Are you sure you want to delete entity Entity1 ?");
  EXPECT_EQ(Ui.Messages[0].Kind, TMessageKind::Confirmation);
  EXPECT_EQ(Ui.Messages[0].Buttons, static_cast<TMsgButtons>(mbYes | mbNo));
  ASSERT_EQ(model.Entities.Count(), 1);
  EXPECT_EQ(model.Entities[0]->Name, "Entity2");
  // Its relationship went with it, and with that the migrated key.
  EXPECT_EQ(model.Relations.Count(), 0);
  EXPECT_TRUE(AttributesOf(model, *model.Entities[0]).empty());
  EXPECT_EQ(d.View().Entities().size(), 1u);
}

TEST_F(DesignerGui, DeletingARelationshipRemovesTheForeignKey) {
  TDesignerWindow& d = TwoEntities();
  TModel& model = d.Model();
  ChooseTool(tmNonIdentifying);
  Drag(d, Inside(d, *model.Entities[0]), Inside(d, *model.Entities[1]));
  ASSERT_EQ(model.Relations.Count(), 1);
  const std::string name = model.Relations[0]->Name;
  // The line is put in focus directly instead of clicked, and delete acts on it.
  TGrBase* line = static_cast<TGrBase*>(d.View().Relations().front());
  d.View().ClearSelection();
  d.View().Selection().Focused = line;
  Ui.Answer(TModalResult::Yes);
  Frame().Action("delete")->trigger();
  ASSERT_EQ(Ui.Messages.size(), 1u);
  // The confirmation names the relationship.
  EXPECT_EQ(Ui.Messages[0].Text, "Are you sure you want to delete relationship " + name + " ?");
  EXPECT_EQ(model.Relations.Count(), 0);
  EXPECT_TRUE(AttributesOf(model, *model.Entities[1]).empty());
}

TEST_F(DesignerGui, DeletingSeveralSelectedObjectsAsksOnce) {
  TDesignerWindow* d = Frame().NewModel();
  // A sticky entity tool places three entities, one per click; the pointer then comes back without
  // stickiness.
  d->View().SetTool(tmEntity, true);
  for (int x : {100, 400, 700}) Click(*d, x, 100);
  d->View().SetTool(tmPointer, false);
  // A rubber band around all three.
  Drag(*d, {20, 20}, {1100, 400});
  ASSERT_EQ(d->View().SelectedShapes().size(), 3u);
  Ui.Answer(TModalResult::Yes);
  Frame().Action("delete")->trigger();
  ASSERT_EQ(Ui.Messages.size(), 1u);
  // With several objects selected, the confirmation gives their count.
  EXPECT_EQ(Ui.Messages[0].Text, "Are you sure you want to delete 3 selected objects");
  EXPECT_EQ(d->Model().Entities.Count(), 0);
  EXPECT_TRUE(d->View().Entities().empty());
}

TEST_F(DesignerGui, SubmodelsShowOnlyTheirOwnPlacements) {
  TDesignerWindow& d = TwoEntities();
  TModel& model = d.Model();
  Frame().Action("newsubmodel")->trigger();
  // ID 0 is the main diagram, so a new submodel's ID must differ from it.
  const int submodel = d.View().SubmodelId();
  ASSERT_NE(submodel, 0);
  EXPECT_EQ(model.IdSubmod, submodel);
  EXPECT_TRUE(d.View().Entities().empty());
  // The list holds the main diagram and the new submodel.
  ASSERT_EQ(Frame().SubmodelBox()->count(), 2);
  ChooseTool(tmEntity);
  Click(d, 300, 300);
  ASSERT_EQ(model.Entities.Count(), 3);
  // The model now has three entities, but the submodel shows only the one placed in it.
  EXPECT_EQ(d.View().Entities().size(), 1u);
  // Back to the main diagram through the toolbar's list.
  QComboBox* box = Frame().SubmodelBox();
  // Each list item's data is a submodel ID, with 0 for the main diagram. setCurrentIndex does not
  // emit activated, so the signal is emitted by hand, as a user's choice would emit it.
  box->setCurrentIndex(box->findData(0));
  emit box->activated(box->currentIndex());
  EXPECT_EQ(d.View().SubmodelId(), 0);
  EXPECT_EQ(model.IdSubmod, 0);
  // The main diagram shows every entity.
  EXPECT_EQ(d.View().Entities().size(), 3u);
  // ShowView switches back to the submodel, and the toolbar list follows it.
  d.ShowView(submodel);
  EXPECT_EQ(d.View().Entities().size(), 1u);
  EXPECT_EQ(Frame().SubmodelBox()->currentData().toInt(), submodel);
}

TEST_F(DesignerGui, RelationshipIsRemovedFromASubmodelThroughItsContextMenu) {
  TDesignerWindow* d = Frame().NewModel();
  TModel& model = d->Model();
  // Everything here is drawn inside a submodel.
  Frame().Action("newsubmodel")->trigger();
  const int submodel = d->View().SubmodelId();
  ASSERT_NE(submodel, 0);
  ChooseTool(tmEntity);
  Click(*d, 105, 105);
  ChooseTool(tmEntity);
  Click(*d, 405, 105);
  TAttribute* id = AddAttributeFor(model, *model.Entities[0]);
  id->Name = "id";
  id->SetPK(true);
  // The key is added after the entities exist. The view is then reloaded so their shapes show the
  // key before the relationship is drawn.
  SynchronizeEntity(model, model.Entities[0]->ID, true, true);
  d->View().Reload();
  ChooseTool(tmIdentifying);
  Drag(*d, Inside(*d, *model.Entities[0]), Inside(*d, *model.Entities[1]));
  ASSERT_EQ(model.Relations.Count(), 1);
  const std::int32_t relation = model.Relations[0]->ID;
  // A point on the relationship's line.
  TGrBase* line = nullptr;
  for (const auto& s : d->View().Lines())
    if (dynamic_cast<TGrRelation*>(s.get())) line = s.get();
  ASSERT_NE(line, nullptr);
  // Tells whether a point lies on any entity's shape or within 4 units of it, where a click would
  // hit the entity rather than the line.
  auto inEntity = [&](int x, int y) {
    for (const TEntity* e : model.Entities) {
      const TGrRect r = d->View().EntityShape(e->ID)->GetBounds();
      if (x >= r.Left - 4 && x <= r.Right + 4 && y >= r.Top - 4 && y <= r.Bottom + 4) return true;
    }
    return false;
  };
  std::optional<QPoint> on;
  const TGrRect b = line->GetBounds();
  // Scans the line's bounds row by row and takes the first point that hits its body clear of every
  // entity.
  for (int y = b.Top; y <= b.Bottom && !on; ++y)
    for (int x = b.Left; x <= b.Right && !on; ++x)
      if (line->HitBody(x, y) && !inEntity(x, y)) on = QPoint(x, y);
  ASSERT_TRUE(on.has_value());
  Click(*d, on->x(), on->y());
  // The click selected the line alone.
  ASSERT_EQ(d->View().SelectedShapes(), std::vector<TGrBase*>{line});
  // The menu is answered once it is up.
  QStringList items;
  // Answered from inside the popup's loop, as in the process menu test.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
      items << a->text();
      if (a->text() == "Remove relationship from submodel") a->trigger();
    }
    menu->close();
  });
  const QPoint p = At(*d, on->x(), on->y());
  Send(*d, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
  Send(*d, QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
  EXPECT_TRUE(items.contains("Remove relationship from submodel"))
      << items.join(", ").toStdString();
  // Counts the relationship's placements in the given submodel.
  auto placed = [&](int sub) {
    int n = 0;
    for (const Tsubmod_item* s : model.SubmodItems)
      n += s->SubmodelId == sub && s->ObjectType == otRelationship && s->ObjectId == relation;
    return n;
  };
  EXPECT_EQ(placed(submodel), 0);
  // Removing it from the submodel leaves the relationship in the model.
  EXPECT_EQ(model.Relations.Count(), 1);
  // The submodel's view has no relationship line left, while both entities stay.
  for (const auto& s : d->View().Lines()) EXPECT_EQ(dynamic_cast<TGrRelation*>(s.get()), nullptr);
  EXPECT_EQ(d->View().Entities().size(), 2u);
  // The main diagram still draws it.
  d->ShowView(0);
  int lines = 0;
  for (const auto& s : d->View().Lines()) lines += dynamic_cast<TGrRelation*>(s.get()) != nullptr;
  EXPECT_EQ(lines, 1);
}

TEST_F(DesignerGui, ZoomFollowsCtrlWheelWithinItsLimits) {
  TDesignerWindow* d = Frame().NewModel();
  d->SetZoom(130);
  // One Ctrl wheel notch (120) takes the zoom from 130 to 140; the second notch leaves it at 140.
  Wheel(*d, 120, Qt::ControlModifier);
  EXPECT_EQ(d->View().Zoom(), 140);
  Wheel(*d, 120, Qt::ControlModifier);
  EXPECT_EQ(d->View().Zoom(), 140);
  // The toolbar's spin box shows the same value.
  EXPECT_EQ(Frame().ZoomBox()->value(), 140);
  d->SetZoom(10);
  // A notch down at 10 stays at 10.
  Wheel(*d, -120, Qt::ControlModifier);
  EXPECT_EQ(d->View().Zoom(), 10);
  // The spin box sets the zoom of the active designer, and the model keeps it.
  Frame().ZoomBox()->setValue(70);
  EXPECT_EQ(d->View().Zoom(), 70);
  // The view's stored display settings take the same zoom.
  EXPECT_EQ(d->View().View().Zoom, 70);
  // At zoom 70 a click lands at the diagram point under the mouse.
  ChooseTool(tmEntity);
  // At zoom 70, the click at diagram point (505, 305) still gets the 5-unit offset, so the corner
  // lands near (500, 300). The 2-unit tolerance covers rounding through the zoom.
  Click(*d, 505, 305);
  ASSERT_EQ(d->Model().Entities.Count(), 1);
  const TPoint p = d->Model().Entities[0]->Position;
  EXPECT_NEAR(p.X, 500, 2);
  EXPECT_NEAR(p.Y, 300, 2);
}

TEST_F(DesignerGui, BackgroundColourAndFontAreTheViewsAndPainted) {
  TDesignerWindow* d = Frame().NewModel();
  d->Model().SetModified(false);
  // Red FF, green FF and blue 00 make yellow.
  d->SetBackgroundColor(0x00FFFF);  // yellow: red in the low byte
  EXPECT_EQ(d->View().View().Color, 0x00FFFFu);
  ASSERT_NE(d->View().Submodel(), nullptr);
  // The colour is kept on the current submodel's display too.
  EXPECT_EQ(d->View().Submodel()->Display.Color, 0x00FFFFu);
  EXPECT_TRUE(d->Model().Modified);
  const QImage picture = d->Panel().viewport()->grab().toImage();
  // The middle of the empty viewport shows the new background.
  EXPECT_EQ(QColor(picture.pixel(picture.width() / 2, picture.height() / 2)), QColor(Qt::yellow));
  TFont font = d->View().View().Font;
  font.Size = 14;
  d->SetDiagramFont(font);
  EXPECT_EQ(d->View().Font.Size, 14);
}

TEST_F(DesignerGui, SavedClosedAndReopenedModelIsTheSame) {
  TDesignerWindow& d = TwoEntities();
  TModel& model = d.Model();
  ChooseTool(tmIdentifying);
  Drag(d, Inside(d, *model.Entities[0]), Inside(d, *model.Entities[1]));
  const std::filesystem::path first = Scratch() / "drawn.qex";
  const std::filesystem::path second = Scratch() / "again.qex";
  ASSERT_TRUE(d.SaveTo(first.string()));
  EXPECT_FALSE(model.Modified);
  // The saved path goes to the front of the history.
  EXPECT_EQ(Global().History().front(), first.string());
  // Nothing unsaved: closing asks nothing.
  Frame().CloseActive();
  // Deferred deletes are delivered so the closed window is gone before the check.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame().Designers().empty());
  EXPECT_TRUE(Ui.Messages.empty());

  TDesignerWindow* again = Frame().OpenFile(first.string());
  ASSERT_NE(again, nullptr);
  TModel& reopened = again->Model();
  ASSERT_EQ(reopened.Entities.Count(), 2);
  ASSERT_EQ(reopened.Relations.Count(), 1);
  // The second entity kept its corner at (400, 100).
  EXPECT_EQ(reopened.Entities[1]->Position, (TPoint{400, 100}));
  // The migrated key came back with the child.
  EXPECT_EQ(AttributesOf(reopened, *reopened.Entities[1]).size(), 1u);
  EXPECT_EQ(again->View().Entities().size(), 2u);
  ASSERT_TRUE(again->SaveTo(second.string()));
  // Saving the reopened model gives the same bytes as the first save.
  EXPECT_EQ(ReadFile(first), ReadFile(second));
  // The window now shows the second file; opening that brings the same window forward.
  EXPECT_EQ(again->Model().FileName, second.string());
  // Opening a file that a window already shows returns that window.
  EXPECT_EQ(Frame().OpenFile(second.string()), again);
}

TEST_F(DesignerGui, BinaryFormSavesWithABackupOfThePreviousFile) {
  TDesignerWindow& d = TwoEntities();
  const std::filesystem::path file = Scratch() / "drawn.qel";
  ASSERT_TRUE(d.SaveTo(file.string()));
  ChooseTool(tmEntity);
  Click(d, 700, 500);
  // The second save writes over the file; the previous version is kept beside it.
  ASSERT_TRUE(d.Save());
  bool backup = false;
  // Any other entry in the scratch folder counts as the backup.
  for (const auto& entry : std::filesystem::directory_iterator(Scratch()))
    if (entry.path() != file) backup = true;
  EXPECT_TRUE(backup);
  d.CloseWithoutAsking();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TDesignerWindow* again = Frame().OpenFile(file.string());
  ASSERT_NE(again, nullptr);
  // Reopened with the entity added after the first save.
  EXPECT_EQ(again->Model().Entities.Count(), 3);
}

TEST_F(DesignerGui, ExportWritesXmlAndTheWindowKeepsItsFile) {
  TDesignerWindow& d = TwoEntities();
  const std::filesystem::path file = Scratch() / "kept.qel";
  const std::filesystem::path exported = Scratch() / "copy.qex";
  ASSERT_TRUE(d.SaveTo(file.string()));
  ChooseTool(tmEntity);
  Click(d, 700, 500);
  ASSERT_TRUE(Frame().ExportXml(exported.string()));
  // rfind at position 0 matches only at the start, so this checks that the file begins with the
  // XML declaration.
  EXPECT_EQ(ReadFile(exported).rfind("<?xml", 0), 0u);
  // Exporting changes neither the model's file name nor its modified mark.
  EXPECT_EQ(d.Model().FileName, file.string());
  EXPECT_TRUE(d.Model().Modified);
  // The copy holds the unsaved entity; the model's own file does not yet.
  TDesignerWindow* copy = Frame().OpenFile(exported.string());
  ASSERT_NE(copy, nullptr);
  // The copy holds the entity added after the save.
  EXPECT_EQ(copy->Model().Entities.Count(), 3);
}

TEST_F(DesignerGui, ClosingAModifiedModelAsksAndFollowsTheAnswer) {
  TDesignerWindow& d = TwoEntities();
  const std::filesystem::path file = Scratch() / "asked.qex";
  ASSERT_TRUE(d.SaveTo(file.string()));
  ChooseTool(tmEntity);
  Click(d, 700, 500);
  const std::string saved = ReadFile(file);
  // Cancel keeps the window.
  Ui.Answer(TModalResult::Cancel);
  Frame().CloseActive();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Frame().Designers().size(), 1u);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].Text, "Save changes to file " + file.string() + " ?");
  // Yes, No and Cancel are offered.
  EXPECT_EQ(Ui.Messages[0].Buttons, static_cast<TMsgButtons>(mbYes | mbNo | mbCancel));
  // No closes without saving.
  Ui.Answer(TModalResult::No);
  Frame().CloseActive();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Frame().Designers().empty());
  // The file holds the same bytes as before the unsaved entity was added.
  EXPECT_EQ(ReadFile(file), saved);
}

TEST_F(DesignerGui, ClosingWithYesSavesFirst) {
  TDesignerWindow& d = TwoEntities();
  const std::filesystem::path file = Scratch() / "yes.qex";
  ASSERT_TRUE(d.SaveTo(file.string()));
  ChooseTool(tmEntity);
  Click(d, 700, 500);
  // Yes to the save question saves before closing.
  Ui.Answer(TModalResult::Yes);
  EXPECT_TRUE(Frame().CloseAll());
  TDesignerWindow* again = Frame().OpenFile(file.string());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Model().Entities.Count(), 3);
}

TEST_F(DesignerGui, OpeningAMissingFileSaysSo) {
  const std::string missing = (Scratch() / "none.qex").string();
  // Opening a missing file returns nullptr and reports it with a Cancel-only message.
  EXPECT_EQ(Frame().OpenFile(missing), nullptr);
  ASSERT_EQ(Ui.Messages.size(), 1u);
  EXPECT_EQ(Ui.Messages[0].Text, "File " + missing + " doesn't exist.");
  EXPECT_EQ(Ui.Messages[0].Buttons, static_cast<TMsgButtons>(mbCancel));
}

TEST_F(DesignerGui, ExampleModelOpensWithAllItsShapes) {
  TDesignerWindow* d = Frame().OpenFile(ExampleModel("shop.qex").string());
  ASSERT_NE(d, nullptr);
  // There is one shape per entity and one line per relationship.
  EXPECT_EQ(static_cast<int>(d->View().Entities().size()), d->Model().Entities.Count());
  EXPECT_EQ(static_cast<int>(d->View().Relations().size()), d->Model().Relations.Count());
  EXPECT_GT(d->Model().Entities.Count(), 3);
  // Loading does not mark the model modified.
  EXPECT_FALSE(d->Model().Modified);
  // The frame's state follows the active designer.
  EXPECT_TRUE(Frame().Action("save")->isEnabled());
  EXPECT_TRUE(Frame().windowTitle().contains("shop.qex"));
  // The status text shows the active designer's zoom, here 100%.
  EXPECT_TRUE(Frame().StateText().contains("100%"));
}

}  // namespace
