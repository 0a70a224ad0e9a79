// Attribute lines dragged with Ctrl from one entity to another in the designer: moved
// with Shift held at the release, copied without; the cursor follows Shift; a drop on
// empty space or Esc changes nothing.
#include <QKeyEvent>

#include "GuiFixture.h"
#include "core/Attribute.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "diagram/GrEntity.h"

namespace {

// Test base for dragging attribute lines between the two entities of a new model; every test
// starts from TwoEntities and drives the view with synthetic mouse and key events.
class AttributeDragGui : public TGuiTest {
 protected:
  // "Entity1" (id key, name) at (100, 100) and "Entity2" (code key) at (400, 100).
  TDesignerWindow& TwoEntities() {
    TDesignerWindow* d = &NewModelWithTwoEntities();
    TModel& model = d->Model();
    // The tests rely on this order: Attributes[1] is name and Attributes[2] is code.
    Add(model, *model.Entities[0], "id", true);
    Add(model, *model.Entities[0], "name", false);
    Add(model, *model.Entities[1], "code", true);
    // Reload redraws the shapes after the attributes were added, and clearing Modified lets each
    // test see whether the drop itself changed the model.
    d->View().Reload();
    model.SetModified(false);
    return *d;
  }
  static void Add(TModel& model, TEntity& e, const char* name, bool key) {
    TAttribute* a = AddAttributeFor(model, e);
    a->Name = name;
    a->SetPK(key);
    SynchronizeEntity(model, e.ID, true, true);
  }
  static std::vector<std::string> Names(TDesignerWindow& d, int entity) {
    std::vector<std::string> names;
    const TModel& model = d.Model();
    // Collects names in the model's attribute order, not by line position, so a moved attribute
    // appears wherever the list holds it.
    for (const TAttribute* a : model.Attributes)
      if (a->EntityId == model.Entities[entity]->ID) names.push_back(a->Name);
    return names;
  }
  // The middle of an entity's attribute line, in diagram units.
  static QPoint Line(TDesignerWindow& d, int entity, int line) {
    const TGREntity* s = d.View().EntityShape(d.Model().Entities[entity]->ID);
    const int top = s->Y + (line + 1) * s->LineHeight + 4;
    // Checks that the shape agrees the point lies on that line, so a changed layout fails here
    // instead of dragging the wrong attribute.
    EXPECT_EQ(line, s->LineAt(s->X + 10, top + s->LineHeight / 2));
    return {s->X + 10, top + s->LineHeight / 2};
  }
  static QPoint Middle(TDesignerWindow& d, int entity) {
    const TGREntity* s = d.View().EntityShape(d.Model().Entities[entity]->ID);
    return {s->X + s->Width / 2, s->Y + s->Height / 2};
  }
  static Qt::CursorShape Cursor(TDesignerWindow& d) {
    return d.Panel().viewport()->cursor().shape();
  }
  // Presses on `from` with Ctrl, moves to `to` with `moveKeys` (the cursor is noted
  // there), then releases with `releaseKeys`.
  Qt::CursorShape DragAttribute(TDesignerWindow& d, QPoint from, QPoint to,
                                Qt::KeyboardModifiers moveKeys, Qt::KeyboardModifiers releaseKeys) {
    const QPoint a = At(d, from.x(), from.y());
    const QPoint b = At(d, to.x(), to.y());
    Send(d, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    // Four moves of a quarter each; i = 4 lands on b itself, so the release happens where the last
    // move ended.
    for (int i = 1; i <= 4; ++i)
      Send(d, QEvent::MouseMove, a + (b - a) * i / 4, Qt::NoButton, Qt::LeftButton, moveKeys);
    // Read before the release, because after it the cursor returns to the arrow.
    const Qt::CursorShape during = Cursor(d);
    Send(d, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, releaseKeys);
    return during;
  }
};

TEST_F(AttributeDragGui, ShiftHeldAtTheReleaseMovesTheAttributeAndSelectsTheTarget) {
  TDesignerWindow& d = TwoEntities();
  // Kept so the moved attribute can be found by ID afterwards; the same ID now in Entity2 shows a
  // move, not a copy.
  const std::int32_t nameId = d.Model().Attributes[1]->ID;
  const Qt::CursorShape during =
      DragAttribute(d, Line(d, 0, 1), Middle(d, 1), Qt::ControlModifier | Qt::ShiftModifier,
                    Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Qt::DragMoveCursor, during);
  EXPECT_EQ(Qt::ArrowCursor, Cursor(d));
  EXPECT_EQ((std::vector<std::string>{"id"}), Names(d, 0));
  EXPECT_EQ((std::vector<std::string>{"code", "name"}), Names(d, 1));
  EXPECT_EQ(d.Model().Entities[1]->ID, d.Model().Attributes.FindById(nameId)->EntityId);
  EXPECT_TRUE(d.Model().Modified);
  // The shapes show it, and the target is the selection.
  TGREntity* target = d.View().EntityShape(d.Model().Entities[1]->ID);
  ASSERT_EQ(2u, target->Lines.size());
  EXPECT_EQ(target, d.View().Selection().Focused);
  // The source shape loses a line, keeping only id.
  EXPECT_EQ(1u, d.View().EntityShape(d.Model().Entities[0]->ID)->Lines.size());
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(AttributeDragGui, ReleaseWithoutShiftCopiesTheAttribute) {
  TDesignerWindow& d = TwoEntities();
  const Qt::CursorShape during =
      DragAttribute(d, Line(d, 0, 0), Middle(d, 1), Qt::ControlModifier, Qt::ControlModifier);
  EXPECT_EQ(Qt::DragCopyCursor, during);
  EXPECT_EQ((std::vector<std::string>{"id", "name"}), Names(d, 0));
  EXPECT_EQ((std::vector<std::string>{"code", "id"}), Names(d, 1));
  // The copied key is a key of the target too.
  EXPECT_TRUE(d.Model().Attributes[d.Model().Attributes.Count() - 1]->PK);
  // After a copy, as after a move, the target entity's shape becomes the focused selection.
  EXPECT_EQ(d.View().EntityShape(d.Model().Entities[1]->ID), d.View().Selection().Focused);
}

TEST_F(AttributeDragGui, TheCursorFollowsTheShiftKeyWhileDragging) {
  TDesignerWindow& d = TwoEntities();
  const QPoint a = At(d, Line(d, 0, 1).x(), Line(d, 0, 1).y());
  Send(d, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  // A move of 30 units past the press already starts the attribute drag; the mouse then stays put
  // while only the keys change.
  Send(d, QEvent::MouseMove, a + QPoint(30, 0), Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Qt::DragCopyCursor, Cursor(d));
  QTest::keyPress(d.Panel().viewport(), Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(Qt::DragMoveCursor, Cursor(d));
  QTest::keyRelease(d.Panel().viewport(), Qt::Key_Shift, Qt::ControlModifier);
  EXPECT_EQ(Qt::DragCopyCursor, Cursor(d));
  // Esc cancels the drag while the button is still held; the arrow returns and the view goes back
  // to Idle.
  QTest::keyPress(d.Panel().viewport(), Qt::Key_Escape);
  EXPECT_EQ(Qt::ArrowCursor, Cursor(d));
  EXPECT_EQ(TDragState::Idle, d.View().DragState);
}

// One way a drag must end with the model unchanged; Label names the test instance.
struct TNoDropCase {
  const char* Label;
  // Where the release happens: 0 empty space, 1 the own entity, 2 the other entity after
  // Esc, 3 the other entity, dragged without Ctrl (a plain move of the box).
  int Where;
};

class AttributeDragNoChange : public AttributeDragGui,
                              public ::testing::WithParamInterface<TNoDropCase> {};

TEST_P(AttributeDragNoChange, LeavesTheModelAlone) {
  TDesignerWindow& d = TwoEntities();
  const QPoint from = Line(d, 0, 1);
  const int count = d.Model().Attributes.Count();
  switch (GetParam().Where) {
    case 0:
      DragAttribute(d, from, {300, 600}, Qt::ControlModifier, Qt::ControlModifier);
      break;
    case 1:
      DragAttribute(d, from, Middle(d, 0), Qt::ControlModifier, Qt::ControlModifier);
      break;
    case 2: {
      const QPoint a = At(d, from.x(), from.y());
      const QPoint b = At(d, Middle(d, 1).x(), Middle(d, 1).y());
      Send(d, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
      // A single move straight onto Entity2, so the drag is in the Attribute state over a valid
      // target when Esc is pressed; the release afterwards must then do nothing.
      Send(d, QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton, Qt::ControlModifier);
      EXPECT_EQ(TDragState::Attribute, d.View().DragState);
      QTest::keyPress(d.Panel().viewport(), Qt::Key_Escape);
      EXPECT_EQ(TDragState::Idle, d.View().DragState);
      Send(d, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
      break;
    }
    case 3:
      // Drag moves without Ctrl, so the box is dragged downward and its attributes must stay as
      // they are.
      Drag(d, from, {from.x(), 600});
      break;
  }
  EXPECT_EQ(count, d.Model().Attributes.Count());
  EXPECT_EQ((std::vector<std::string>{"id", "name"}), Names(d, 0));
  EXPECT_EQ((std::vector<std::string>{"code"}), Names(d, 1));
  EXPECT_EQ(TDragState::Idle, d.View().DragState);
  EXPECT_EQ(Qt::ArrowCursor, Cursor(d));
  EXPECT_TRUE(Ui.Messages.empty());
}

// Each instance is named after its Label, for example LeavesTheModelAlone/EmptySpace.
INSTANTIATE_TEST_SUITE_P(Cases, AttributeDragNoChange,
                         ::testing::Values(TNoDropCase{"EmptySpace", 0},
                                           TNoDropCase{"OwnEntity", 1}, TNoDropCase{"Escape", 2},
                                           TNoDropCase{"WithoutCtrl", 3}),
                         [](const ::testing::TestParamInfo<TNoDropCase>& p) {
                           return std::string(p.param.Label);
                         });

TEST_F(AttributeDragGui, ANameTakenInTheTargetIsRefusedWithAMessage) {
  TDesignerWindow& d = TwoEntities();
  // Attributes[2] is code; renamed to Name, it differs from the dragged name only in letter case,
  // and the drop is still refused.
  d.Model().Attributes[2]->Name = "Name";
  d.View().Reload();
  DragAttribute(d, Line(d, 0, 1), Middle(d, 1), Qt::ControlModifier, Qt::ControlModifier);
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ(TMessageKind::Error, Ui.Messages[0].Kind);
  EXPECT_EQ("Attribute \"name\" already exists in entity \"Entity2\".", Ui.Messages[0].Text);
  EXPECT_EQ((std::vector<std::string>{"id", "name"}), Names(d, 0));
  // Nothing moves: the source keeps both attributes and the target only its own.
  EXPECT_EQ((std::vector<std::string>{"Name"}), Names(d, 1));
}

}  // namespace
