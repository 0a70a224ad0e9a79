// The model explorer: the tree and the tables of the shop example, an empty model, the
// following of changes made elsewhere, deleting from the tables with the confirmations,
// sorting, the node grid, opening an object, and the page and tree width kept.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cstring>
#include <functional>

#include "RunsFixture.h"
#include "app/designer/DesignerContext.h"
#include "app/explorer/ModelExplorer.h"
#include "core/Attribute.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/ModelEntities.h"
#include "diagram/GrEntity.h"
#include "platform/Format.h"

namespace {

using TPage = TModelExplorer::TPage;

class ExplorerGui : public TRunsTest {
 protected:
  // Returns the explorer that the frame's ShowExplorer gives back. The last test relies on a
  // second call returning the window that is already open rather than a new one.
  TModelExplorer& Explorer() {
    TModelExplorer* e = Frame().ShowExplorer();
    EXPECT_NE(nullptr, e);
    return *e;
  }
  // The texts of a table's column, in row order.
  static std::vector<std::string> Column(QTableWidget* table, int column) {
    // A missing cell yields an empty string, so the vector always has one entry per row and whole
    // columns can be compared in row order.
    std::vector<std::string> texts;
    for (int r = 0; r < table->rowCount(); ++r)
      texts.push_back(table->item(r, column) ? table->item(r, column)->text().toStdString() : "");
    return texts;
  }
  // Scans the page's table from the top and returns the first row whose cell in the given column
  // has exactly that text, or -1 when none does. Tests use -1 to prove a row is gone.
  static int RowOf(TModelExplorer& x, TPage page, const std::string& text, int column) {
    QTableWidget* t = x.Table(page);
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->item(r, column) && t->item(r, column)->text().toStdString() == text) return r;
    return -1;
  }
  // Looks only one level deep and returns the first direct child whose column-0 text matches, or
  // nullptr. Deeper nodes are reached by chaining calls.
  static QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text) {
    for (int i = 0; i < parent->childCount(); ++i)
      if (parent->child(i)->text(0) == text) return parent->child(i);
    return nullptr;
  }
  // A single pass of processEvents runs the queued work, such as the explorer catching up with a
  // model change, before the test asserts on the tables or tree.
  static void Settle() { QApplication::processEvents(); }
};

TEST_F(ExplorerGui, ShowsTheShopExampleAsTreeAndTables) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TModel& m = d.Model();
  TModelExplorer& x = Explorer();
  EXPECT_EQ(QString::fromUtf8(TModelExplorer::kCaption),
            x.windowTitle().left(static_cast<int>(std::strlen(TModelExplorer::kCaption))));
  const char* captions[] = {"Tree",          "Entities",           "Attributes",
                            "Relationship",  "User Defined Types", "Indexes",
                            "Alternate Keys"};
  // Checked before the loop reads captions[i], which holds seven entries, so the loop never reads
  // past it.
  ASSERT_EQ(TModelExplorer::pgCount, x.Pages()->count());
  for (int i = 0; i < x.Pages()->count(); ++i)
    EXPECT_EQ(QString::fromUtf8(captions[i]), x.Pages()->tabText(i));
  QTableWidget* attributes = x.Table(TModelExplorer::pgAttributes);
  QStringList headers;
  for (int c = 0; c < attributes->columnCount(); ++c)
    headers << attributes->horizontalHeaderItem(c)->text();
  EXPECT_EQ(QStringList({"", "Entity", "Attribute", "Column", "Datatype", "Note"}), headers);

  EXPECT_EQ(m.Entities.Count(), x.Table(TModelExplorer::pgEntities)->rowCount());
  EXPECT_EQ(m.Attributes.Count(), attributes->rowCount());
  EXPECT_EQ(m.Relations.Count(), x.Table(TModelExplorer::pgRelations)->rowCount());
  EXPECT_EQ(m.DictTypes.Count(), x.Table(TModelExplorer::pgDictTypes)->rowCount());
  EXPECT_EQ(m.Indexes.Count(), x.Table(TModelExplorer::pgIndexes)->rowCount());
  // An empty table keeps one placeholder row (see the empty-model test). With zero alternate keys
  // the expected count is max(1, 0) = 1, and with three it is 3.
  EXPECT_EQ(std::max(1, m.AlterKeys.Count()), x.Table(TModelExplorer::pgAlterKeys)->rowCount());
  // Each row carries its object.
  const int customer = RowOf(x, TModelExplorer::pgEntities, "Customer", 1);
  ASSERT_GE(customer, 0);
  // Column 1 holds the object's name, and RowObject maps the row back to the model object it
  // shows.
  TBase* object = x.RowObject(TModelExplorer::pgEntities, customer);
  ASSERT_NE(nullptr, dynamic_cast<TEntity*>(object));
  EXPECT_EQ("Customer", object->Name);

  QTreeWidgetItem* root = x.Tree()->topLevelItem(0);
  ASSERT_NE(nullptr, root);
  EXPECT_EQ(QStringLiteral("Project"), root->text(0));
  EXPECT_TRUE(root->isExpanded());
  QStringList groups;
  for (int i = 0; i < root->childCount(); ++i) groups << root->child(i)->text(0);
  EXPECT_EQ(QStringList(
                {"Properties", "Dictionary", "Entities", "Attributes", "Indexes", "Relationship"}),
            groups);
  QTreeWidgetItem* properties = Child(root, QStringLiteral("Properties"));
  // The third child of "Properties" is the author line, built as "Author " followed by the model
  // stamp's author.
  EXPECT_EQ(QString::fromStdString("Author " + m.Stamp.Author), properties->child(2)->text(0));
  QTreeWidgetItem* entity =
      Child(Child(root, QStringLiteral("Entities")), QStringLiteral("Customer"));
  ASSERT_NE(nullptr, entity);
  QStringList parts;
  for (int i = 0; i < entity->childCount(); ++i) parts << entity->child(i)->text(0);
  EXPECT_EQ(QStringList({"Attributes", "Indexes", "Relationship"}), parts);
  QTreeWidgetItem* relationship = Child(entity, QStringLiteral("Relationship"));
  EXPECT_EQ(QStringLiteral("Parent relationship"), relationship->child(0)->text(0));
  EXPECT_EQ(QStringLiteral("Child relationship"), relationship->child(1)->text(0));
  // Customer is a parent only: its relationships are under "Child relationship".
  EXPECT_EQ(0, relationship->child(0)->childCount());
  EXPECT_GT(relationship->child(1)->childCount(), 0);

  // The entity's node in the grid.
  x.Tree()->setCurrentItem(entity);
  // The grid follows the tree's current item: column 0 holds property labels and column 1 their
  // values, so row 0 column 1 is the entity name.
  QTableWidget* grid = x.Grid();
  EXPECT_EQ(std::vector<std::string>({"Entity name", "Table name", "Generate", "Note"}),
            Column(grid, 0));
  EXPECT_EQ("Customer", grid->item(0, 1)->text().toStdString());
  // The window is given a fixed size before the screenshot so the saved image has known
  // dimensions.
  x.resize(900, 560);
  SaveScreenshot(x, "explorer-tree.png");
  // An attribute's node.
  QTreeWidgetItem* attribute = Child(entity, QStringLiteral("Attributes"))->child(0);
  x.Tree()->setCurrentItem(attribute);
  // An attribute node fills 11 grid rows. Row 4 is "Key" with value "PK", so the first attribute
  // under Customer is a primary key.
  EXPECT_EQ(11, grid->rowCount());
  EXPECT_EQ("Key", grid->item(4, 0)->text().toStdString());
  EXPECT_EQ("PK", grid->item(4, 1)->text().toStdString());
  x.Pages()->setCurrentIndex(TModelExplorer::pgAttributes);
  SaveScreenshot(x, "explorer-attributes.png");
}

// Covers every table page, from pgEntities up to pgCount, leaving out the tree page. The page enum
// values are also the tab indices.
TEST_F(ExplorerGui, AnEmptyModelShowsEmptyGroupsAndOneEmptyRowEach) {
  Frame().NewModel();
  TModelExplorer& x = Explorer();
  for (int page = TModelExplorer::pgEntities; page < TModelExplorer::pgCount; ++page) {
    QTableWidget* t = x.Table(static_cast<TPage>(page));
    EXPECT_EQ(1, t->rowCount()) << page;
    // The placeholder row carries no object, so RowObject yields nullptr and DeleteRow returns
    // false.
    EXPECT_EQ(nullptr, x.RowObject(static_cast<TPage>(page), 0)) << page;
    // Nothing to delete, nothing asked.
    EXPECT_FALSE(x.DeleteRow(static_cast<TPage>(page), 0));
  }
  QTreeWidgetItem* root = x.Tree()->topLevelItem(0);
  EXPECT_EQ(0, Child(root, QStringLiteral("Entities"))->childCount());
  EXPECT_EQ(0, Child(root, QStringLiteral("Dictionary"))->childCount());
  // An empty message list shows that DeleteRow on a placeholder raised no question or error.
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(ExplorerGui, FollowsAnEntityAddedThroughTheModelAndTheDesigner) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TModelExplorer& x = Explorer();
  const int before = x.Table(TModelExplorer::pgEntities)->rowCount();
  // The entity is added to the model directly, not through the designer. Setting Modified is what
  // the explorer must notice, and Settle lets the queued refresh run.
  TEntity* added = AddEntity(d.Model());
  added->Name = "Warehouse";
  d.Model().SetModified(true);
  Settle();
  EXPECT_EQ(before + 1, x.Table(TModelExplorer::pgEntities)->rowCount());
  EXPECT_GE(RowOf(x, TModelExplorer::pgEntities, "Warehouse", 1), 0);
  QTreeWidgetItem* entities = Child(x.Tree()->topLevelItem(0), QStringLiteral("Entities"));
  EXPECT_NE(nullptr, Child(entities, QStringLiteral("Warehouse")));

  // With the entity tool on the diagram, while the model stays modified.
  ASSERT_TRUE(d.Model().Modified);
  // Taken just before the click, so the difference counts only the refreshes caused by adding the
  // entity with the tool.
  const int refreshes = x.RefreshCount();
  ChooseTool(tmEntity);
  // A click at diagram point (3000, 2500) with the entity tool creates a second new entity, hence
  // before + 2 rows.
  Click(d, 3000, 2500);
  Settle();
  EXPECT_EQ(before + 2, x.Table(TModelExplorer::pgEntities)->rowCount());
  // A burst of changes gives one refresh.
  EXPECT_EQ(refreshes + 1, x.RefreshCount());
  // The explorer goes with its model.
  QPointer<TModelExplorer> watched(&x);
  d.CloseWithoutAsking();
  // Delivers pending DeferredDelete events, so objects released with deleteLater are destroyed now
  // instead of at a later return to the event loop.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(watched.isNull());
}

TEST_F(ExplorerGui, DeletingAskedAndOnlyYesDeletes) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TModel& m = d.Model();
  TModelExplorer& x = Explorer();
  struct TCase {
    TModalResult Answer;
    bool Deleted;
  };
  // Yes comes last: after No and Cancel the Customer row still exists, so every pass finds it and
  // each pass asks about the same entity.
  for (const TCase& c : {TCase{TModalResult::No, false}, TCase{TModalResult::Cancel, false},
                         TCase{TModalResult::Yes, true}}) {
    // Cleared each pass so exactly one message, this pass's question, is expected.
    Ui.Messages.clear();
    const int row = RowOf(x, TModelExplorer::pgEntities, "Customer", 1);
    ASSERT_GE(row, 0);
    // The ID is kept before the delete so FindById and EntityShape can be checked afterwards
    // without touching a destroyed object.
    const std::int32_t id = x.RowObject(TModelExplorer::pgEntities, row)->ID;
    // Queues the reply given to the next question the test UI receives.
    Ui.Answer(c.Answer);
    EXPECT_EQ(c.Deleted, x.DeleteRow(TModelExplorer::pgEntities, row));
    ASSERT_EQ(1u, Ui.Messages.size());
    EXPECT_EQ(Format(TModelExplorer::kMsgDeleteEntity, "Customer"), Ui.Messages[0].Text);
    EXPECT_EQ(TMessageKind::Warning, Ui.Messages[0].Kind);
    // The warning offers Yes, No and Cancel, and only Yes leads to deletion.
    EXPECT_EQ(mbYes | mbNo | mbCancel, Ui.Messages[0].Buttons);
    EXPECT_EQ(c.Deleted, m.Entities.FindById(id) == nullptr);
    EXPECT_EQ(c.Deleted, RowOf(x, TModelExplorer::pgEntities, "Customer", 1) < 0);
    // The designer shows the model as it is.
    EXPECT_EQ(c.Deleted, d.View().EntityShape(id) == nullptr);
  }
}

TEST_F(ExplorerGui, AForeignKeyAttributeIsNotDeleted) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TModel& m = d.Model();
  TModelExplorer& x = Explorer();
  const TAttribute* fk = nullptr;
  const TAttribute* plain = nullptr;
  // Picks the first foreign-key attribute and the first attribute that is neither a foreign key
  // nor part of a primary key.
  for (const TAttribute* a : m.Attributes) {
    if (!fk && a->IsForeignKey()) fk = a;
    if (!plain && !a->IsForeignKey() && !a->PK) plain = a;
  }
  ASSERT_NE(nullptr, fk);
  ASSERT_NE(nullptr, plain);
  // The IDs and the name are copied because the plain attribute is destroyed by the successful
  // delete, after which its members must not be read.
  const std::int32_t fkId = fk->ID, plainId = plain->ID;
  const std::string plainName = plain->Name;
  // Finds an attribute's row by object ID and returns -1 once no row holds it.
  auto rowOf = [&](std::int32_t id) {
    for (int r = 0; r < x.Table(TModelExplorer::pgAttributes)->rowCount(); ++r)
      if (x.RowObject(TModelExplorer::pgAttributes, r)->ID == id) return r;
    return -1;
  };
  // No answer was queued and only the error text was shown, so a foreign-key attribute is refused
  // outright with an error instead of a question.
  EXPECT_FALSE(x.DeleteRow(TModelExplorer::pgAttributes, rowOf(fkId)));
  EXPECT_EQ(std::vector<std::string>{TModelExplorer::kMsgDeleteForeignKey}, Ui.Texts());
  EXPECT_EQ(TMessageKind::Error, Ui.Messages[0].Kind);
  EXPECT_NE(nullptr, m.Attributes.FindById(fkId));

  Ui.Messages.clear();
  Ui.Answer(TModalResult::Yes);
  EXPECT_TRUE(x.DeleteRow(TModelExplorer::pgAttributes, rowOf(plainId)));
  EXPECT_EQ(std::vector<std::string>{Format(TModelExplorer::kMsgDeleteAttribute, plainName)},
            Ui.Texts());
  EXPECT_EQ(nullptr, m.Attributes.FindById(plainId));
  EXPECT_EQ(-1, rowOf(plainId));
}

TEST_F(ExplorerGui, TheOtherTablesDeleteTheirObjects) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TModel& m = d.Model();
  TModelExplorer& x = Explorer();
  struct TCase {
    TPage Page;
    const char* Message;
    std::function<int()> Count;
  };
  // Each case pairs a table page with its question text and a lambda that reads the live count
  // from the model, so the count is taken before and after the delete.
  const TCase cases[] = {
      {TModelExplorer::pgIndexes, TModelExplorer::kMsgDeleteIndex,
       [&] { return m.Indexes.Count(); }},
      {TModelExplorer::pgRelations, TModelExplorer::kMsgDeleteRelation,
       [&] { return m.Relations.Count(); }},
      {TModelExplorer::pgAlterKeys, TModelExplorer::kMsgDeleteAlterKey,
       [&] { return m.AlterKeys.Count(); }},
  };
  for (const TCase& c : cases) {
    const int before = c.Count();
    ASSERT_GT(before, 0) << c.Message;
    TBase* object = x.RowObject(c.Page, 0);
    ASSERT_NE(nullptr, object);
    // The expected question is formatted before deleting, because it names the object that row 0
    // holds.
    const std::string expected = Format(c.Message, object->Name);
    Ui.Messages.clear();
    Ui.Answer(TModalResult::Yes);
    EXPECT_TRUE(x.DeleteRow(c.Page, 0));
    EXPECT_EQ(std::vector<std::string>{expected}, Ui.Texts());
    EXPECT_EQ(before - 1, c.Count()) << c.Message;
  }
}

TEST_F(ExplorerGui, HeadersSortAndDoubleClickOpensTheObject) {
  TDesignerWindow& d = OpenExample("shop.qex");
  TModelExplorer& x = Explorer();
  x.Pages()->setCurrentIndex(TModelExplorer::pgEntities);
  Settle();
  QTableWidget* entities = x.Table(TModelExplorer::pgEntities);
  QHeaderView* header = entities->horizontalHeader();
  // Clicks 5 pixels into header section 2, at half the header's height, which sorts the entities
  // table by that column.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
  std::vector<std::string> names = Column(entities, 2);
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  // The direction of the first click is not assumed. The expected order is reversed when the
  // header's indicator shows descending.
  if (header->sortIndicatorOrder() == Qt::DescendingOrder)
    std::reverse(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, names);
  // The sort survives a refresh.
  x.Refresh();
  // Compares with the order read before the refresh, not with a fresh sort, so the rows must come
  // back in the same order.
  EXPECT_EQ(names, Column(entities, 2));

  // Double-click: the frame's opener selects the entity in the diagram and opens its edit
  // dialog (cancelled here).
  const int row = RowOf(x, TModelExplorer::pgEntities, "Customer", 1);
  ASSERT_GE(row, 0);
  const std::int32_t id = x.RowObject(TModelExplorer::pgEntities, row)->ID;
  const char* dialogClass = nullptr;
  // A zero-delay timer fires inside the modal loop that OpenRow starts. It records the dialog's
  // class and rejects the dialog, which lets OpenRow return.
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialogClass = dialog->metaObject()->className();
      dialog->reject();
    }
  });
  x.OpenRow(TModelExplorer::pgEntities, row);
  // A non-null class name proves a modal QDialog was active while OpenRow ran.
  ASSERT_NE(nullptr, dialogClass);
  EXPECT_STREQ("TEntityDialog", dialogClass);
  const std::vector<TGrBase*> selected = d.View().SelectedShapes();
  ASSERT_EQ(1u, selected.size());
  EXPECT_EQ(d.View().EntityShape(id), selected.front());

  std::vector<std::string> opened;
  // Replaces the frame's opener with a stub that records the object's name, renames it to "Client"
  // and returns true. Later checks expect the table to show the new name.
  Frame().OpenObjectDialog = [&](TDesignerWindow&, TBase& object) {
    opened.push_back(object.Name);
    object.Name = "Client";
    return true;
  };
  Settle();
  // The centre of the Customer name cell, clicked once and then double-clicked through the table's
  // viewport, as a real double-click would arrive.
  const QPoint at = entities->visualItemRect(entities->item(row, 1)).center();
  QTest::mouseClick(entities->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(entities->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_EQ(std::vector<std::string>{"Customer"}, opened);
  // The tables show the change at once.
  EXPECT_GE(RowOf(x, TModelExplorer::pgEntities, "Client", 1), 0);
  // The index table opens nothing.
  opened.clear();
  // The stub stays installed, so an empty list shows the index page never calls the opener.
  x.OpenRow(TModelExplorer::pgIndexes, 0);
  EXPECT_TRUE(opened.empty());
}

TEST_F(ExplorerGui, ThePageAndTheTreeWidthAreKept) {
  OpenExample("shop.qex");
  {
    TModelExplorer& x = Explorer();
    x.resize(900, 500);
    Settle();
    // The first size is the tree's width, 333 pixels, which the reopened explorer is expected to
    // show.
    x.TreeSplitter()->setSizes({333, 500});
    x.Pages()->setCurrentIndex(TModelExplorer::pgIndexes);
    x.close();
    // Closing and then delivering deferred deletions releases the closed window before Explorer()
    // is called again. The page and width must therefore come from what was kept.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  TModelExplorer& again = Explorer();
  Settle();
  EXPECT_EQ(TModelExplorer::pgIndexes, again.Pages()->currentIndex());
  // The width reaches the tree when its page is shown.
  again.Pages()->setCurrentIndex(TModelExplorer::pgTree);
  Settle();
  // The width is checked only after the tree page is shown and events are processed, since it is
  // applied when that page appears.
  EXPECT_EQ(333, again.TreeSplitter()->sizes().front());
  // Ctrl+E brings the open one to the front rather than a second window.
  EXPECT_EQ(&again, Frame().ShowExplorer());
}

}  // namespace
