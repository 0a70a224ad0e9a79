// The colour of the selected shapes (the command with the colour dialog answered here,
// kept through saving), the overview tree beside the entity-relationship view, and the
// frame's tray icon menu.
#include <QAction>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "GuiFixture.h"
#include "app/designer/OverviewTree.h"
#include "app/designer/ProcessTree.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/Process.h"
#include "core/SubmodItem.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "diagram/GrEntity.h"
#include "diagram/dfd/GrShapeDFD.h"

namespace {

// Red in the low byte, as the model stores colours.
constexpr std::uint32_t kCyan = 0xFFFF00;

// Looks up a note's placement on the main diagram (submodel 0) by the note's ID, or nullptr if
// there is none; the tests read a note's colour from this placement, not from the note itself.
const Tsubmod_item* NotePlacement(const TModel& model, std::int32_t noteId) {
  for (const Tsubmod_item* s : model.SubmodItems)
    if (s->SubmodelId == 0 && s->ObjectType == otFreeText && s->ObjectId == noteId) return s;
  return nullptr;
}

// Fixture helpers for answering the colour dialog, sampling painted pixels and reading the
// overview tree; everything else comes from TGuiTest.
class DesignerPanelsGui : public TGuiTest {
 protected:
  // Answers the colour dialog once it is up: the colour chosen and OK, or Cancel. Tells
  // whether a colour dialog came.
  static void AnswerColorDialog(bool* came, QColor color, bool accept) {
    // A zero-delay timer runs at the next pass of the event loop. When the command opens a dialog,
    // that pass is the dialog's own modal loop, so the dialog is already the active modal widget.
    // The bool is captured by pointer and must outlive the answer. When no dialog comes, the
    // lambda runs at the next processEvents and reports false.
    QTimer::singleShot(0, [=] {
      auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
      *came = dialog != nullptr;
      if (!dialog) return;
      dialog->setCurrentColor(color);
      if (accept)
        dialog->accept();
      else
        dialog->reject();
    });
  }
  // The colour the panel shows at a diagram point.
  static QColor PixelAt(TDesignerWindow& d, int x, int y) {
    const QImage picture = d.Panel().viewport()->grab().toImage();
    // The point At gives is scaled by the image's device pixel ratio, so on a high-density screen
    // it still indexes the right pixel of the grabbed image.
    const QPoint p = At(d, x, y) * picture.devicePixelRatio();
    return QColor(picture.pixel(p));
  }
  static QTreeWidgetItem* MainNode(TDesignerWindow& d) {
    // The tree's first top-level item is the view kind ("ERD") and its first child is the main
    // model node; nullptr while the tree is empty.
    QTreeWidgetItem* root = d.OverviewTree().topLevelItem(0);
    return root ? root->child(0) : nullptr;
  }
  // The entity names under the main model node, in the order the tree shows them.
  static QStringList Listed(TDesignerWindow& d) { return TOverviewTree::ChildTexts(MainNode(d)); }
};

}  // namespace

TEST_F(DesignerPanelsGui, ShapeColorCommandColoursEntityAndNoteAndTheColourIsSaved) {
  TDesignerWindow* d = Frame().NewModel();
  ASSERT_NE(d, nullptr);
  TModel& model = d->Model();
  ChooseTool(tmEntity);
  Click(*d, 105, 105);
  ChooseTool(tmNote);
  Click(*d, 405, 105);
  ASSERT_EQ(model.Entities.Count(), 1);
  ASSERT_EQ(model.FreeTexts.Count(), 1);
  // The starting colour must differ from cyan, or the later checks would pass without any change.
  const std::uint32_t before = model.Entities[0]->Color;
  ASSERT_NE(before, kCyan);

  // Nothing selected: no dialog, nothing changes.
  d->View().ClearSelection();
  bool came = false;
  AnswerColorDialog(&came, Qt::cyan, true);
  Frame().Action("shapecolor")->trigger();
  // With no dialog, trigger returns at once and the queued answer is still pending. Running it
  // here keeps it from firing inside the next dialog and accepting cyan where Cancel is meant.
  QApplication::processEvents();
  EXPECT_FALSE(came);

  // Selects both the entity and the note, so one command colours both.
  Frame().Action("selectall")->trigger();
  // Cancel leaves the colours and the modified mark.
  model.SetModified(false);
  AnswerColorDialog(&came, Qt::cyan, false);
  Frame().Action("shapecolor")->trigger();
  // The answer already ran inside the dialog's loop before trigger returned, so came is set
  // without further event processing.
  EXPECT_TRUE(came);
  EXPECT_EQ(model.Entities[0]->Color, before);
  EXPECT_FALSE(model.Modified);

  AnswerColorDialog(&came, Qt::cyan, true);
  Frame().Action("shapecolor")->trigger();
  EXPECT_TRUE(came);
  EXPECT_EQ(model.Entities[0]->Color, kCyan);
  const Tsubmod_item* note = NotePlacement(model, model.FreeTexts[0]->ID);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->Color, kCyan);
  EXPECT_TRUE(model.Modified);
  // The panel shows the new fill inside the entity.
  const TGrRect r = d->View().EntityShape(model.Entities[0]->ID)->GetBounds();
  // Four units in from the bottom-left corner keeps the sample inside the fill and off the
  // outline.
  EXPECT_EQ(PixelAt(*d, r.Left + 4, r.Bottom - 4), QColor(Qt::cyan));

  const std::filesystem::path file = Scratch() / "coloured.qel";
  ASSERT_TRUE(d->SaveTo(file.string()));
  d->CloseWithoutAsking();
  // Closing deletes the window later. Delivering the deferred deletes now makes OpenFile load the
  // file afresh instead of finding the old window.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  TDesignerWindow* again = Frame().OpenFile(file.string());
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->Model().Entities.Count(), 1);
  EXPECT_EQ(again->Model().Entities[0]->Color, kCyan);
  ASSERT_EQ(again->Model().FreeTexts.Count(), 1);
  const Tsubmod_item* kept = NotePlacement(again->Model(), again->Model().FreeTexts[0]->ID);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Color, kCyan);
}

TEST_F(DesignerPanelsGui, DataFlowProcessIsColouredFromItsPopupMenu) {
  TDesignerWindow* d = Frame().NewModel();
  ASSERT_NE(d, nullptr);
  // Switches the window to the data-flow model so the process tool draws a process box.
  Frame().Action("modeltypedfd")->trigger();
  ChooseTool(tmProcess);
  Click(*d, 105, 105);
  ASSERT_EQ(d->Model().Processes.Count(), 1);
  TProcess* process = d->Model().Processes[0];
  // The last data-flow shape found is taken as the box of the one process.
  TGrShapeDFD* box = nullptr;
  for (const auto& s : d->View().Shapes())
    if (auto* b = dynamic_cast<TGrShapeDFD*>(s.get())) box = b;
  ASSERT_NE(box, nullptr);
  const QPoint centre(box->X + box->Width / 2, box->Y + box->Height / 2);
  // A left click selects the box before the right click opens its menu.
  Click(*d, centre.x(), centre.y());
  bool came = false;
  QStringList items;
  // Runs inside the popup menu's loop. The nested AnswerColorDialog queues a second timer, which
  // answers the dialog opened by the Color... action. The reference captures stay valid because
  // the menu is finished before the test goes on.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
      items << a->text();
      if (a->text() == "Color...") {
        AnswerColorDialog(&came, QColor(0x12, 0x34, 0x56), true);
        a->trigger();
      }
    }
    menu->close();
  });
  const QPoint p = At(*d, centre.x(), centre.y());
  Send(*d, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
  Send(*d, QEvent::MouseButtonRelease, p, Qt::RightButton, Qt::NoButton);
  // Every menu text is collected, so a failure lists the items the menu did offer.
  EXPECT_EQ(items.count("Color..."), 1) << items.join(", ").toStdString();
  EXPECT_TRUE(came);
  // QColor(0x12, 0x34, 0x56) is stored with red in the low byte: red 0x12, green 0x34 and blue
  // 0x56 give 0x563412.
  EXPECT_EQ(process->Color, 0x563412u);
}

TEST_F(DesignerPanelsGui, OverviewTreeListsEntitiesInOrderAndFollowsTheModel) {
  TDesignerWindow* d = Frame().NewModel();
  ASSERT_NE(d, nullptr);
  TModel& model = d->Model();
  TOverviewTree& tree = d->OverviewTree();
  // A new model's view shows the overview tree beside it from the start.
  EXPECT_TRUE(tree.isVisibleTo(d));
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  EXPECT_EQ(tree.topLevelItem(0)->text(0), "ERD");
  ASSERT_NE(MainNode(*d), nullptr);
  EXPECT_EQ(MainNode(*d)->text(0), "Main model");
  EXPECT_TRUE(Listed(*d).isEmpty());

  // One by the model core, one with the designer's tool.
  TEntity* zebra = AddEntity(model);
  zebra->Name = "Zebra";
  model.SetModified(true);
  EXPECT_EQ(Listed(*d), QStringList({"Zebra"}));
  ChooseTool(tmEntity);
  Click(*d, 105, 105);
  ASSERT_EQ(model.Entities.Count(), 2);
  TEntity* drawn = model.Entities[1];
  const QString drawnName = QString::fromStdString(drawn->Name);
  ASSERT_FALSE(drawnName.isEmpty());
  // The drawn entity's given name sorts before "Zebra", so it comes first.
  EXPECT_EQ(Listed(*d), QStringList({drawnName, "Zebra"}));

  // Renamed: the order follows, letter case aside.
  drawn->Name = "zulu";
  model.SetModified(true);
  EXPECT_EQ(Listed(*d), QStringList({"Zebra", "zulu"}));
  zebra->Name = "aardvark";
  model.SetModified(true);
  EXPECT_EQ(Listed(*d), QStringList({"aardvark", "zulu"}));

  // Deleted with the designer's command.
  d->View().ClearSelection();
  // Puts the shape straight into the selection list instead of clicking it.
  d->View().Selection().List.push_back(d->View().EntityShape(drawn->ID));
  // The answer is queued before the command, which asks to confirm the deletion.
  Ui.Answer(TModalResult::Yes);
  Frame().Action("delete")->trigger();
  ASSERT_EQ(model.Entities.Count(), 1);
  EXPECT_EQ(Listed(*d), QStringList({"aardvark"}));

  // A submodel gets a node with the entities placed there.
  Frame().Action("newsubmodel")->trigger();
  ChooseTool(tmEntity);
  Click(*d, 305, 305);
  QTreeWidgetItem* root = tree.topLevelItem(0);
  // There are two nodes under the view kind: the main model and the new submodel.
  ASSERT_EQ(root->childCount(), 2);
  const QString placed = QString::fromStdString(model.Entities[1]->Name);
  EXPECT_EQ(TOverviewTree::ChildTexts(root->child(1)), QStringList({placed}));
  // The main model node lists every entity, including the one placed only in the submodel.
  EXPECT_EQ(TOverviewTree::ChildTexts(root->child(0)), QStringList({"aardvark", placed}));
  SaveScreenshot(Frame(), "designer-overview-tree.png");
}

TEST_F(DesignerPanelsGui, OverviewTreeIsReadOnlyAndRightClickMakesTheItemCurrent) {
  TDesignerWindow* d = Frame().NewModel();
  ASSERT_NE(d, nullptr);
  // Added as "beta" then "Alpha", so the sorted tree puts beta second.
  for (const char* name : {"beta", "Alpha"}) {
    AddEntity(d->Model())->Name = name;
    d->Model().SetModified(true);
  }
  TOverviewTree& tree = d->OverviewTree();
  EXPECT_EQ(tree.editTriggers(), QAbstractItemView::NoEditTriggers);
  QTreeWidgetItem* beta = MainNode(*d)->child(1);
  ASSERT_EQ(beta->text(0), "beta");
  tree.scrollToItem(beta);
  const QPoint at = tree.visualItemRect(beta).center();
  // The context menu event goes to the viewport at the item's centre, with the matching global
  // position.
  QContextMenuEvent e(QContextMenuEvent::Mouse, at, tree.viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree.viewport(), &e);
  ASSERT_NE(tree.currentItem(), nullptr);
  EXPECT_EQ(tree.currentItem()->text(0), "beta");
  // A refill keeps it current; letter case does not decide the order.
  AddEntity(d->Model())->Name = "Gamma";
  d->Model().SetModified(true);
  // In byte order "Gamma" would precede "beta", so this list shows that the order ignores letter
  // case.
  EXPECT_EQ(Listed(*d), QStringList({"Alpha", "beta", "Gamma"}));
  ASSERT_NE(tree.currentItem(), nullptr);
  EXPECT_EQ(tree.currentItem()->text(0), "beta");
}

TEST_F(DesignerPanelsGui, TreeCommandHidesAndShowsTheTreeOfEachViewKind) {
  TDesignerWindow* d = Frame().NewModel();
  ASSERT_NE(d, nullptr);
  QAction* toggle = Frame().Action("overviewtree");
  EXPECT_TRUE(toggle->isChecked());
  // A width above 50 shows the tree is laid out with room, not squeezed to nothing.
  EXPECT_GT(d->OverviewTree().width(), 50);
  toggle->trigger();
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_FALSE(d->TreesShown());
  EXPECT_FALSE(d->OverviewTree().isVisibleTo(d));
  // The data-flow view keeps the switch: no process tree either.
  Frame().Action("modeltypedfd")->trigger();
  EXPECT_FALSE(d->ProcessTree().isVisibleTo(d));
  EXPECT_FALSE(d->OverviewTree().isVisibleTo(d));
  // Switching on again shows only the tree of the current view kind, here the process tree.
  toggle->trigger();
  EXPECT_TRUE(d->ProcessTree().isVisibleTo(d));
  EXPECT_FALSE(d->OverviewTree().isVisibleTo(d));
  EXPECT_GT(d->ProcessTree().width(), 50);
  // Back in the entity-relationship view, the overview tree returns with its width and the command
  // stays checked.
  Frame().Action("erdbutton")->trigger();
  EXPECT_TRUE(d->OverviewTree().isVisibleTo(d));
  EXPECT_FALSE(d->ProcessTree().isVisibleTo(d));
  EXPECT_GT(d->OverviewTree().width(), 50);
  EXPECT_TRUE(toggle->isChecked());
}

TEST_F(DesignerPanelsGui, TrayMenuHidesAndShowsTheFrame) {
  QSystemTrayIcon& tray = Frame().TrayIcon();
  EXPECT_FALSE(tray.isVisible());
  ASSERT_NE(tray.contextMenu(), nullptr);
  QStringList texts;
  for (QAction* a : tray.contextMenu()->actions()) texts << a->text();
  EXPECT_EQ(texts, QStringList({"Show", "Hide"}));
  EXPECT_TRUE(Frame().isVisible());
  // Index 1 is "Hide" and index 0 is "Show", in the order checked above.
  tray.contextMenu()->actions()[1]->trigger();
  EXPECT_FALSE(Frame().isVisible());
  tray.contextMenu()->actions()[0]->trigger();
  EXPECT_TRUE(Frame().isVisible());
  // Activation shows the icon only where there is a tray.
  EXPECT_EQ(Frame().ActivateTrayIcon(), QSystemTrayIcon::isSystemTrayAvailable());
  EXPECT_EQ(tray.isVisible(), QSystemTrayIcon::isSystemTrayAvailable());
}
