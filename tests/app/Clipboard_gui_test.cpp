// Cut, copy and paste through the frame's Edit commands, within a model and between two;
// the gallery window's delete question; a gallery item dropped on a designer.

#include <QClipboard>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>

#include "GuiFixture.h"
#include "app/gallery/GalleryItemDialog.h"
#include "app/gallery/GalleryWindow.h"
#include "core/Submodels.h"
#include "diagram/GrEntity.h"
#include "support/ModelFixture.h"

namespace {

// Test base for the frame's Edit commands and the gallery; DesignerWithPair builds the model
// directly and shows its view only once the model is complete.
class ClipboardGui : public TGuiTest {
 protected:
  // A designer with Customer (key id) and Order, joined by an identifying relationship.
  TDesignerWindow* DesignerWithPair() {
    TDesignerWindow* d = Frame().NewModel();
    TModel& m = d->Model();
    TEntity* customer = MakeEntity(m, "Customer");
    customer->Position = {60, 60};
    MakeAttribute(m, *customer, "id", true);
    MakeAttribute(m, *customer, "name");
    TEntity* order = MakeEntity(m, "Order");
    order->Position = {300, 60};
    MakeAttribute(m, *order, "no", true);
    // The relationship gives Order one foreign key from Customer, which the paste into another
    // model counts.
    CreateRelationship(m, customer->ID, order->ID, rtIdentifying)->Name = "places";
    // The note lies at the customer's left edge, 190 units lower; the gallery drop test relies on
    // this.
    TFreetext* note = AddFreeText(m);
    note->Pos = {60, 250};
    note->Text = {"customers order"};
    d->ShowView(0);
    return d;
  }
  // Selections are filled by pushing shapes onto the selection list directly, without mouse
  // clicks.
  static void SelectAllShapes(TDesignerWindow& d) {
    for (const auto& s : d.View().Shapes()) d.View().Selection().List.push_back(s.get());
  }
  static void SelectEntities(TDesignerWindow& d) {
    for (TGREntity* e : d.View().Entities()) d.View().Selection().List.push_back(e);
  }
  // Edit commands are triggered by action name, as the menu or a shortcut would.
  void Trigger(const char* action) { Frame().Action(QString::fromLatin1(action))->trigger(); }
};

TEST_F(ClipboardGui, CopyAndPasteWithinAModelRenamesShiftsAndSelectsThePastedShapes) {
  TDesignerWindow* d = DesignerWithPair();
  // Paste starts disabled because the application's store is empty, and becomes enabled once copy
  // fills it.
  EXPECT_FALSE(Frame().Action("paste")->isEnabled());
  SelectEntities(*d);
  Trigger("copy");
  EXPECT_TRUE(Frame().Action("paste")->isEnabled());
  EXPECT_EQ(2, Global().Clipboard().Entities.Count());

  Trigger("paste");
  TModel& m = d->Model();
  ASSERT_EQ(4, m.Entities.Count());
  // Within one model a pasted entity gets a numeric suffix, Customer to Customer2, and so does its
  // relationship, places2.
  const TEntity* customer2 = m.Entities.FindByName("Customer2");
  ASSERT_NE(nullptr, customer2);
  // The paste is offset by 10 in each direction: Customer at (60, 60) lands at (70, 70).
  EXPECT_EQ((TPoint{70, 70}), customer2->Position);
  EXPECT_NE(nullptr, m.Relations.FindByName("places2"));
  // The pasted entities are drawn and selected.
  ASSERT_EQ(2u, d->View().SelectedShapes().size());
  for (TGrBase* s : d->View().SelectedShapes()) {
    auto* e = dynamic_cast<TGREntity*>(s);
    ASSERT_NE(nullptr, e);
    EXPECT_NE(std::string::npos, e->Entity().Name.find('2'));
  }
  EXPECT_TRUE(m.Modified);

  // The desktop clipboard holds the DDL and a picture of the selection.
  const QMimeData* desktop = QApplication::clipboard()->mimeData();
  ASSERT_NE(nullptr, desktop);
  EXPECT_TRUE(desktop->text().contains(QStringLiteral("Customer"), Qt::CaseInsensitive));
  EXPECT_TRUE(desktop->text().contains(QStringLiteral("create table"), Qt::CaseInsensitive))
      << desktop->text().toStdString();
  EXPECT_TRUE(desktop->hasImage());
}

TEST_F(ClipboardGui, PasteIntoAnotherModelKeepsNamesAndTheRelationship) {
  TDesignerWindow* source = DesignerWithPair();
  SelectAllShapes(*source);
  Trigger("copy");
  // The note is in the store only because every shape, not just the entities, was selected.
  EXPECT_EQ(1, Global().Clipboard().Notes.Count());

  TDesignerWindow* target = Frame().NewModel();
  ASSERT_EQ(target, Frame().ActiveDesigner());
  Trigger("paste");
  TModel& m = target->Model();
  ASSERT_EQ(2, m.Entities.Count());
  EXPECT_NE(nullptr, m.Entities.FindByName("Customer"));
  ASSERT_EQ(1, m.Relations.Count());
  // In another model the entity names stay, yet the relationship is still suffixed to places2.
  EXPECT_EQ("places2", m.Relations[0]->Name);
  EXPECT_EQ(1, m.FreeTexts.Count());
  EXPECT_EQ(2, static_cast<int>(target->View().Entities().size()));
  // The foreign key in the pasted child comes from the pasted parent.
  const TEntity* order = m.Entities.FindByName("Order");
  const TEntity* customer = m.Entities.FindByName("Customer");
  // Order must hold exactly one foreign key, and it must point to the pasted Customer in this
  // model.
  int fks = 0;
  for (const TAttribute* a : m.Attributes)
    if (a->EntityId == order->ID && a->IsForeignKey()) {
      ++fks;
      EXPECT_EQ(customer->ID, a->EntityFkId);
    }
  EXPECT_EQ(1, fks);
}

TEST_F(ClipboardGui, CutDeletesTheSelectionAfterTheQuestion) {
  TDesignerWindow* d = DesignerWithPair();
  SelectEntities(*d);
  // The answer is set in advance for the question cut asks before deleting.
  Ui.Answer(TModalResult::Yes);
  Trigger("cut");
  EXPECT_EQ(0, d->Model().Entities.Count());
  EXPECT_EQ(2, Global().Clipboard().Entities.Count());
  // Cut keeps the entities in the store, so they can be pasted back.
  Trigger("paste");
  EXPECT_EQ(2, d->Model().Entities.Count());
  EXPECT_NE(nullptr, d->Model().Entities.FindByName("Customer"));
}

TEST_F(ClipboardGui, GalleryDeleteAsksAndRemovesOnlyOnYes) {
  TDesignerWindow* d = DesignerWithPair();
  SelectEntities(*d);
  Trigger("copy");
  TGalerie& gallery = Global().Gallery();
  // Two items made from the same store contents, differing only in name.
  for (const char* name : {"Orders", "Audit"}) {
    auto item = gallery.MakeItem(Global().Clipboard());
    item->Name = name;
    item->Author = "Ann";
    gallery.Append(std::move(item));
  }
  TGalleryWindow* window = Frame().ShowGallery();
  ASSERT_NE(nullptr, window);
  ASSERT_EQ(2, window->IconList()->count());
  window->SetViewStyle(TGalleryView::Details);
  ASSERT_EQ(2, window->DetailsList()->topLevelItemCount());
  // Column 2 of the details list shows the author.
  EXPECT_EQ(QStringLiteral("Ann"), window->DetailsList()->topLevelItem(0)->text(2));
  window->SetCurrentItemId(gallery[0]->ID);

  // No and Cancel both leave the item and keep the gallery unmodified; only Yes deletes.
  for (TModalResult answer : {TModalResult::No, TModalResult::Cancel}) {
    Ui.Answer(answer);
    window->DeleteCurrent();
    EXPECT_EQ(2, gallery.Count());
  }
  EXPECT_FALSE(gallery.Modified);
  Ui.Answer(TModalResult::Yes);
  window->DeleteCurrent();
  ASSERT_EQ(1, gallery.Count());
  EXPECT_EQ("Audit", gallery[0]->Name);
  EXPECT_TRUE(gallery.Modified);
  EXPECT_EQ(1, window->DetailsList()->topLevelItemCount());
  // One question was asked per DeleteCurrent call, three in all; the last is the one answered Yes.
  const std::vector<std::string> texts = Ui.Texts();
  ASSERT_EQ(3u, texts.size());
  EXPECT_EQ("Are you sure you want to delete gallery item ?", texts.back());
}

TEST_F(ClipboardGui, GalleryItemDroppedOnADesignerLandsAtThePointUnrenamed) {
  TDesignerWindow* source = DesignerWithPair();
  SelectAllShapes(*source);
  Trigger("copy");
  TGalerie& gallery = Global().Gallery();
  gallery.Append(gallery.MakeItem(Global().Clipboard()));
  const int id = gallery[0]->ID;

  // What the gallery window's list drags.
  TGalleryWindow* window = Frame().ShowGallery();
  QAbstractItemModel* list = window->IconList()->model();
  // Asks the icon list's model for the drag data of its first item, which carries the item's ID as
  // text under the gallery item type.
  std::unique_ptr<QMimeData> data(list->mimeData({list->index(0, 0)}));
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(QByteArray::number(id), data->data(QString::fromLatin1(kGalleryItemMime)));

  TDesignerWindow* target = DesignerWithPair();
  QWidget* viewport = target->Panel().viewport();
  // At maps the diagram point (400, 300) to the viewport point the events are sent at.
  const QPoint drop = At(*target, 400, 300);
  QDragEnterEvent enter(drop, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent dropEvent(QPointF(drop), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &dropEvent);
  EXPECT_TRUE(dropEvent.isAccepted());

  TModel& m = target->Model();
  // The two dropped entities join the two already there.
  ASSERT_EQ(4, m.Entities.Count());
  // Renaming is off: the names repeat; the top-left-most object (the customer, whose left
  // equals the note's) is at the drop point.
  int customers = 0;
  for (const TEntity* e : m.Entities) customers += e->Name == "Customer";
  EXPECT_EQ(2, customers);
  // Entities[2] is the first of the dropped ones.
  const TEntity* pasted = m.Entities[2];
  EXPECT_EQ("Customer", pasted->Name);
  // The dropped group keeps its layout: the shift is (400, 300) minus (60, 60), or (340, 240), so
  // the note at (60, 250) lands at (400, 490).
  EXPECT_EQ((TPoint{400, 300}), pasted->Position);
  EXPECT_EQ((TPoint{400, 490}), m.FreeTexts[1]->Pos);
  // The gallery item stays for further drops.
  EXPECT_EQ(1, gallery.Count());
}

TEST_F(ClipboardGui, GalleryIsLoadedAtStartAndAFailedSaveIsReported) {
  TGalerie& gallery = Global().Gallery();
  auto item = std::make_unique<TGalerPolozka>();
  item->Name = "Kept";
  gallery.Append(std::move(item));
  gallery.Modified = true;
  const std::string file = Global().Config().FileGaller();
  ASSERT_FALSE(file.empty());
  // Saving writes the file named in the settings and clears Modified.
  EXPECT_TRUE(Frame().SaveGallery());
  EXPECT_FALSE(gallery.Modified);
  EXPECT_TRUE(std::filesystem::is_regular_file(file));

  // A second frame starts with the gallery of the file.
  gallery.Clear();
  // Constructing a main window loads the gallery from the file, refilling the cleared gallery.
  TMainWindow other(Global());
  ASSERT_EQ(1, gallery.Count());
  EXPECT_EQ("Kept", gallery[0]->Name);

  // A gallery that cannot be written is not lost silently.
  { std::ofstream(Scratch() / "a file") << "x"; }
  // A plain file stands where a folder is needed, so this path cannot be written.
  Global().Config().SetFileGaller((Scratch() / "a file" / "g.qgl").string());
  gallery.Modified = true;
  EXPECT_FALSE(Frame().SaveGallery());
  // The failed save is reported once, and the gallery stays modified.
  ASSERT_EQ(1u, Ui.Texts().size());
  EXPECT_NE(std::string::npos, Ui.Texts()[0].find("The gallery cannot be saved"));
  EXPECT_TRUE(gallery.Modified);
  // At exit the user chooses whether to go on.
  Ui.Answer(TModalResult::No);
  // With true, the failure becomes a question: No answers false, and Yes answers true although the
  // file is still unwritable.
  EXPECT_FALSE(Frame().SaveGallery(true));
  Ui.Answer(TModalResult::Yes);
  EXPECT_TRUE(Frame().SaveGallery(true));
  // Restores the settings' gallery file for later tests.
  Global().Config().SetFileGaller(file);
}

TEST_F(ClipboardGui, AnUnreadableGalleryIsKeptBesideItselfBeforeItCanBeOverwritten) {
  TGalerie& gallery = Global().Gallery();
  const std::string file = Global().Config().FileGaller();
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  {
    TGalerie good;
    good.Append(std::make_unique<TGalerPolozka>())->Name = "First";
    good.Save(file, "1");
  }
  // A value out of range after the first item: the load stops there.
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The damaged copy appends a second item whose ID does not fit, then closes the gallery tag
  // again, so only First is read.
  const std::string damaged = text.substr(0, text.rfind("</GALLERY>")) +
                              "<GALERITEM><NAME>Second</NAME><ID>99999999999999</ID>"
                              "</GALERITEM></GALLERY>";
  { std::ofstream(file, std::ios::binary) << damaged; }
  gallery.Clear();
  // Loading at window start keeps the damaged file under the file name plus the suffix and names
  // that copy in the status bar.
  TMainWindow other(Global());
  EXPECT_EQ(1, gallery.Count());
  const std::string kept = file + TMainWindow::kDamagedGallerySuffix;
  ASSERT_TRUE(std::filesystem::is_regular_file(kept));
  std::ifstream keptIn(kept, std::ios::binary);
  EXPECT_EQ(damaged, std::string((std::istreambuf_iterator<char>(keptIn)),
                                 std::istreambuf_iterator<char>()));
  EXPECT_NE(std::string::npos, other.statusBar()->currentMessage().toStdString().find(kept));
  // Saving the partly read gallery replaces the file; the copy keeps what was not read.
  gallery.Modified = true;
  EXPECT_TRUE(other.SaveGallery());
  std::ifstream keptAgain(kept, std::ios::binary);
  EXPECT_NE(std::string::npos, std::string((std::istreambuf_iterator<char>(keptAgain)),
                                           std::istreambuf_iterator<char>())
                                   .find("Second"));
}

TEST_F(ClipboardGui, AnotherGalleryFileSavesTheOldOneAndLoadsTheNew) {
  TGalerie& gallery = Global().Gallery();
  const std::string oldFile = (Scratch() / "old.qgl").string();
  const std::string newFile = (Scratch() / "new.qgl").string();
  {
    TGalerie other;
    other.Append(std::make_unique<TGalerPolozka>())->Name = "From new";
    other.Save(newFile, "1");
  }
  gallery.Append(std::make_unique<TGalerPolozka>())->Name = "Mine";
  gallery.Modified = true;
  // The settings already name the new file; ChangeGalleryFile is given the old one, saves the
  // modified gallery there and then loads the new file, leaving the gallery unmodified.
  Global().Config().SetFileGaller(newFile);
  Frame().ChangeGalleryFile(oldFile);
  ASSERT_EQ(1, gallery.Count());
  EXPECT_EQ("From new", gallery[0]->Name);
  EXPECT_FALSE(gallery.Modified);
  TGalerie saved;
  saved.Load(oldFile);
  ASSERT_EQ(1, saved.Count());
  EXPECT_EQ("Mine", saved[0]->Name);
}

TEST_F(ClipboardGui, AddToGalleryMakesAnItemFromTheSelectionOnOk) {
  TDesignerWindow* d = DesignerWithPair();
  SelectEntities(*d);
  // AddToGallery shows a modal dialog and does not return until it closes; the zero timer runs
  // inside that dialog's event loop, fills in the name and presses OK.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TGalleryItemDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(nullptr, dialog);
    dialog->NameEdit()->setText(QStringLiteral("Orders"));
    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  Frame().AddToGallery(*d);
  TGalerie& gallery = Global().Gallery();
  ASSERT_EQ(1, gallery.Count());
  EXPECT_EQ("Orders", gallery[0]->Name);
  EXPECT_EQ(2, gallery[0]->Store.Entities.Count());
  EXPECT_TRUE(gallery.Modified);
  // The application's store is emptied.
  EXPECT_TRUE(Global().Clipboard().Empty());
  EXPECT_FALSE(Frame().Action("paste")->isEnabled());

  SelectEntities(*d);
  // The second time the dialog is rejected, and no item is added.
  QTimer::singleShot(0, [] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
  });
  Frame().AddToGallery(*d);
  EXPECT_EQ(1, gallery.Count());
}

TEST_F(ClipboardGui, GalleryWindowAndItemDialogPictures) {
  TDesignerWindow* d = DesignerWithPair();
  SelectAllShapes(*d);
  Trigger("copy");
  TGalerie& gallery = Global().Gallery();
  for (const char* name : {"Customers and orders", "Audit trail"}) {
    auto item = gallery.MakeItem(Global().Clipboard());
    item->Name = name;
    item->Author = "Ann Smith";
    item->Description = {"Customers with their orders,", "keyed by customer."};
    gallery.Append(std::move(item));
  }
  // The store is refilled with Order alone for a third, single-entity item.
  Global().Clipboard().Copy(d->Model(), {d->Model().Entities[1]});
  auto single = gallery.MakeItem(Global().Clipboard());
  single->Name = "Order";
  gallery.Append(std::move(single));

  TGalleryWindow* window = Frame().ShowGallery();
  EXPECT_EQ(3, window->IconList()->count());
  // SaveScreenshot stores pictures of the window in each view style and of the item dialog.
  SaveScreenshot(*window, "gallery-large-icons.png");
  window->SetViewStyle(TGalleryView::Details);
  EXPECT_EQ(QStringLiteral("Customers and orders"),
            window->DetailsList()->topLevelItem(0)->text(0));
  SaveScreenshot(*window, "gallery-details.png");

  // The dialog gets the item and the name of the database its store came from.
  TGalleryItemDialog dialog(*gallery[0], window->DatabaseName(gallery[0]->Store.SourceDatabaseId));
  dialog.show();
  // Entities with their attributes, the foreign key among them.
  ASSERT_EQ(2, dialog.Tree()->topLevelItemCount());
  EXPECT_EQ(QStringLiteral("Customer"), dialog.Tree()->topLevelItem(0)->text(0));
  // Order shows two attribute lines: no and the foreign key from Customer.
  EXPECT_EQ(2, dialog.Tree()->topLevelItem(1)->childCount());
  SaveScreenshot(dialog, "gallery-item-dialog.png");
  dialog.NameEdit()->setText(QStringLiteral("Renamed"));
  // Apply writes the edited name back into the gallery item.
  dialog.Apply();
  EXPECT_EQ("Renamed", gallery[0]->Name);
}

}  // namespace
