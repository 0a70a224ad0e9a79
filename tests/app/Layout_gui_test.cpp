// The layout commands of the designer on the offscreen platform: "Autolayout" (F6) with
// its question answered by the test, the graph layout, and the "Entity order" dialog with
// its buttons, its automatic grouping and its OK and Cancel.

#include <QPushButton>
#include <QTreeWidget>

#include "GuiFixture.h"
#include "app/dialogs/EntityOrderDialog.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/Relace.h"
#include "core/Relationships.h"
#include "core/model.h"
#include "diagram/GrEntity.h"

namespace {

class LayoutGui : public TGuiTest {
 protected:
  // A new model with Customer -> Order -> Line and a free Note entity, all at (400, 400).
  TDesignerWindow& Model() {
    TDesignerWindow* d = Frame().NewModel();
    EXPECT_NE(d, nullptr);
    TModel& model = d->Model();
    for (const char* name : {"Line", "Note", "Order", "Customer"}) {
      TEntity* e = model.Entities.AddNew();
      e->Name = e->TableName = name;
      e->Position = {400, 400};
    }
    relate(model, 3, 2);
    relate(model, 2, 0);
    d->View().Reload();
    model.SetModified(false);
    return *d;
  }
  static void relate(TModel& model, int parent, int child) {
    TRelace* r = model.Relations.AddNew();
    r->ParentEntityId = model.Entities[parent]->ID;
    r->ChildEntityId = model.Entities[child]->ID;
    r->Type = rtNonIdentifying;
    r->Points = {{10, 10}};
  }
  static std::vector<TPoint> Positions(TModel& model) {
    std::vector<TPoint> p;
    for (const TEntity* e : model.Entities) p.push_back(e->Position);
    return p;
  }
  static std::vector<std::string> Rows(const TEntityOrderDialog& dialog) {
    std::vector<std::string> rows;
    for (int i = 0; i < dialog.Grid().topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = dialog.Grid().topLevelItem(i);
      rows.push_back(item->text(0).toStdString() + " " + item->text(1).toStdString());
    }
    return rows;
  }
};

TEST_F(LayoutGui, AutolayoutAsksFirstAndRunsOnlyOnYes) {
  TDesignerWindow& d = Model();
  QAction* autolayout = Frame().Action("autolayout");
  ASSERT_NE(nullptr, autolayout);
  EXPECT_EQ(QKeySequence(Qt::Key_F6), autolayout->shortcut());
  EXPECT_TRUE(autolayout->isEnabled());
  const std::vector<TPoint> before = Positions(d.Model());
  for (TModalResult answer : {TModalResult::No, TModalResult::Cancel}) {
    Ui.Answer(answer);
    autolayout->trigger();
    EXPECT_EQ(before, Positions(d.Model()));
    EXPECT_FALSE(d.Model().Modified);
  }
  Ui.Answer(TModalResult::Yes);
  autolayout->trigger();
  ASSERT_EQ(3u, Ui.Messages.size());
  EXPECT_EQ(TMessageKind::Warning, Ui.Messages[2].Kind);
  EXPECT_EQ(
      "Are you sure you want to re-arrange objects automatically? \r\nYour workspace layout will "
      "be modified!",
      Ui.Messages[2].Text);
  EXPECT_EQ(mbYes | mbNo | mbCancel, Ui.Messages[2].Buttons);
  EXPECT_NE(before, Positions(d.Model()));
  EXPECT_TRUE(d.Model().Modified);
  for (const TRelace* r : d.Model().Relations) EXPECT_TRUE(r->Points.empty());
  // The chain's middle, Order, is the root: Customer and Line one level below it.
  TModel& m = d.Model();
  EXPECT_LT(m.Entities[2]->Position.Y, m.Entities[0]->Position.Y);
  EXPECT_EQ(m.Entities[0]->Position.Y, m.Entities[3]->Position.Y);
  // The view shows the new positions.
  EXPECT_EQ(m.Entities[2]->Position.X, d.View().EntityShape(m.Entities[2]->ID)->X);
}

TEST_F(LayoutGui, WithoutTheSwitchTheGraphLayoutRunsAtOncePlacingParentsAbove) {
  Global().Config().SetConfirmAutoLayout(false);
  TDesignerWindow& d = Model();
  Frame().Action("autolayoutgraph")->trigger();
  EXPECT_TRUE(Ui.Messages.empty());
  TModel& m = d.Model();
  EXPECT_LT(m.Entities[3]->Position.Y, m.Entities[2]->Position.Y);  // Customer above Order
  EXPECT_LT(m.Entities[2]->Position.Y, m.Entities[0]->Position.Y);  // Order above Line
  EXPECT_TRUE(m.Modified);
  Global().Config().SetConfirmAutoLayout(true);
}

TEST_F(LayoutGui, EntityOrderMovesRowsAndWritesTheOrderOnOk) {
  TDesignerWindow& d = Model();
  TModel& m = d.Model();
  TEntityOrderDialog dialog(m);
  EXPECT_EQ((std::vector<std::string>{"1 Line", "2 Note", "3 Order", "4 Customer"}), Rows(dialog));
  EXPECT_EQ(30, dialog.Grid().columnWidth(0));
  EXPECT_EQ(200, dialog.Grid().columnWidth(1));
  EXPECT_EQ(QStringLiteral("Table"), dialog.Grid().headerItem()->text(2));
  QPushButton* up = dialog.findChild<QPushButton*>(QStringLiteral("up"));
  QPushButton* down = dialog.findChild<QPushButton*>(QStringLiteral("down"));
  dialog.Grid().setCurrentItem(dialog.Grid().topLevelItem(0));
  up->click();  // stops at the first row
  down->click();
  down->click();
  down->click();
  down->click();  // stops at the last row
  EXPECT_EQ((std::vector<std::string>{"1 Note", "2 Order", "3 Customer", "4 Line"}), Rows(dialog));
  // Auto: No keeps the rows; Yes regroups (Note free, Customer only a parent, Order both,
  // Line only a child).
  Ui.Answer(TModalResult::No);
  dialog.findChild<QPushButton*>(QStringLiteral("auto"))->click();
  EXPECT_EQ((std::vector<std::string>{"1 Note", "2 Order", "3 Customer", "4 Line"}), Rows(dialog));
  Ui.Answer(TModalResult::Yes);
  dialog.findChild<QPushButton*>(QStringLiteral("auto"))->click();
  ASSERT_EQ(2u, Ui.Messages.size());
  EXPECT_EQ(TMessageKind::Confirmation, Ui.Messages[1].Kind);
  EXPECT_EQ(
      "Are you sure you want to reorder the entities automatically.\r\nThe automatic ordering is "
      "very approximate!",
      Ui.Messages[1].Text);
  EXPECT_EQ((std::vector<std::string>{"1 Note", "2 Customer", "3 Order", "4 Line"}), Rows(dialog));
  EXPECT_EQ("Line", m.Entities[0]->Name);  // nothing written yet
  EXPECT_FALSE(m.Modified);
  dialog.accept();
  EXPECT_EQ("Note", m.Entities[0]->Name);
  EXPECT_EQ("Customer", m.Entities[1]->Name);
  EXPECT_EQ(4, m.Entities[3]->Order);
  EXPECT_TRUE(m.Modified);
}

TEST_F(LayoutGui, EntityOrderCancelChangesNothing) {
  TDesignerWindow& d = Model();
  TModel& m = d.Model();
  TEntityOrderDialog dialog(m);
  dialog.Grid().setCurrentItem(dialog.Grid().topLevelItem(3));
  dialog.findChild<QPushButton*>(QStringLiteral("up"))->click();
  dialog.reject();
  EXPECT_EQ("Line", m.Entities[0]->Name);
  EXPECT_EQ("Customer", m.Entities[3]->Name);
  EXPECT_FALSE(m.Modified);
  EXPECT_TRUE(Frame().Action("entityorder")->isEnabled());
}

}  // namespace
