// The object edit dialogs driven as a user drives them on the offscreen platform: their
// soft and hard checks with the exact messages (answered by the scripted user
// interaction), what a confirmed dialog changes in the model (foreign keys included), and
// the designer's double click that opens them.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <fstream>
#include <functional>
#include <sstream>

#include "GuiFixture.h"
#include "app/dialogs/AlterKeyDialog.h"
#include "app/dialogs/AttributeDialog.h"
#include "app/dialogs/DictTypeDialogs.h"
#include "app/dialogs/EditDialogs.h"
#include "app/dialogs/EntityDialog.h"
#include "app/dialogs/IndexDialog.h"
#include "app/dialogs/KeyItemsTable.h"
#include "app/dialogs/ModelPropertiesDialog.h"
#include "app/dialogs/NoteDialog.h"
#include "app/dialogs/RelationshipDialog.h"
#include "app/dialogs/SubmodelDialog.h"
#include "app/dialogs/TextObjectsDialog.h"
#include "app/dialogs/ToDoDialogs.h"
#include "app/dialogs/UserVariablesEditor.h"
#include "app/dialogs/UsersDialog.h"
#include "core/AlterKey.h"
#include "core/AlterKeyItem.h"
#include "core/Attribute.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Freetext.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relace.h"
#include "core/Relationships.h"
#include "core/Submodel.h"
#include "core/Submodels.h"
#include "core/Synchronize.h"
#include "core/TextObject.h"
#include "core/ToDoItem.h"
#include "core/Trigger.h"
#include "core/User.h"
#include "core/UserPermiss.h"
#include "core/UserRole.h"
#include "core/UserRoleUser.h"
#include "core/model.h"
#include "diagram/GrEntity.h"

namespace {

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class T>
T* Child(QWidget& parent, const char* name) {
  // When the child is missing, a non-fatal failure names the object and null is returned.
  T* child = parent.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Runs the action on the next modal dialog of type D once it is shown.
template <class D>
void WhenShown(std::function<void(D&)> action) {
  // A zero-delay timer fires when the event loop next runs, which is inside the exec of the modal
  // dialog opened after this call. So WhenShown must be called before the call that opens the
  // dialog. If a different kind of dialog is up, it is closed so the test does not wait forever.
  QTimer::singleShot(0, [action] {
    auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no dialog of the expected kind is open";
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
      return;
    }
    action(*dialog);
  });
}

// Keeps model order, which tests rely on when they pick attributes by position.
std::vector<TAttribute*> AttributesOf(TModel& model, const TEntity& e) {
  std::vector<TAttribute*> list;
  for (TAttribute* a : model.Attributes)
    if (a->EntityId == e.ID) list.push_back(a);
  return list;
}

class EditDialogsGui : public TGuiTest {
 protected:
  // A new model of the default database in a designer window.
  TModel& NewModel() {
    // Designer() dereferences the stored window, so NewModel must run first.
    m_Designer = Frame().NewModel();
    EXPECT_NE(m_Designer, nullptr);
    return m_Designer->Model();
  }
  TDesignerWindow& Designer() { return *m_Designer; }

  // An entity with attributes of the given names (columns named after them unless
  // given), the first a key when asked.
  TEntity& EntityWith(TModel& model, const std::vector<std::string>& names, bool firstKey = false,
                      const std::vector<std::string>& columns = {}) {
    // Example: names {a, b} with columns {col} give a with column col and b with column b. Every
    // attribute is NOT NULL.
    TEntity* e = AddEntity(model);
    for (std::size_t i = 0; i < names.size(); ++i) {
      TAttribute* a = AddAttributeFor(model, *e);
      a->Name = names[i];
      a->ColName = i < columns.size() ? columns[i] : names[i];
      a->NotNull = true;
      if (i == 0 && firstKey) a->SetPK(true);
    }
    // The entity is synchronized once, after all attributes and the key flag are in place.
    // Relationships created later start from this state.
    SynchronizeEntity(model, e->ID, true, true);
    return *e;
  }

 private:
  // Set by NewModel; null until then.
  TDesignerWindow* m_Designer = nullptr;
};

// --- Relationship: cardinality texts ---

struct TCardinalityCase {
  // Text is typed into the cardinality field. Accepted is the expected dialog result, Stored the
  // expected CardinalityN afterwards, and Message the expected error for a refused text.
  const char* Text;
  bool Accepted;
  std::int32_t Stored;
  const char* Message;
};

// Runs IsCheckedOnOkAndStored once for each TCardinalityCase listed below.
class CardinalityText : public EditDialogsGui,
                        public testing::WithParamInterface<TCardinalityCase> {};

TEST_P(CardinalityText, IsCheckedOnOkAndStored) {
  const TCardinalityCase& c = GetParam();
  TModel& model = NewModel();
  TEntity& parent = EntityWith(model, {"id"}, true);
  TEntity& child = EntityWith(model, {"code"}, true);
  TRelace* r = CreateRelationship(model, parent.ID, child.ID, rtNonIdentifying);
  // 7 is a marker: a refused text must leave it unchanged, so every refused case expects Stored 7.
  r->CardinalityN = 7;
  TRelationshipDialog dialog(model, *r);
  Child<QLineEdit>(dialog, "cardinality")->setText(QString::fromLatin1(c.Text));
  dialog.accept();
  // accept() runs the checks directly, without showing the dialog.
  EXPECT_EQ(c.Accepted, dialog.result() == QDialog::Accepted);
  EXPECT_EQ(c.Stored, r->CardinalityN);
  if (c.Accepted) {
    EXPECT_TRUE(Ui.Messages.empty());
  } else {
    ASSERT_EQ(1u, Ui.Messages.size());
    EXPECT_EQ(TMessageKind::Error, Ui.Messages[0].Kind);
    // A refused text gives exactly one error box, with only an OK button.
    EXPECT_EQ(static_cast<TMsgButtons>(mbOK), Ui.Messages[0].Buttons);
    EXPECT_EQ(std::string(c.Message), Ui.Messages[0].Text);
  }
}

// Digits store their number, 0 included. -1 is refused as negative. x, N with blanks around it,
// and * all store -1, the many value. NN, the empty text and 1.5 are refused as not a number.
INSTANTIATE_TEST_SUITE_P(
    Texts, CardinalityText,
    testing::Values(TCardinalityCase{"0", true, 0, ""}, TCardinalityCase{"12", true, 12, ""},
                    TCardinalityCase{"-1", false, 7, TRelationshipDialog::kMsgNegative},
                    TCardinalityCase{"x", true, -1, ""}, TCardinalityCase{" N ", true, -1, ""},
                    TCardinalityCase{"*", true, -1, ""},
                    TCardinalityCase{"NN", false, 7, TRelationshipDialog::kMsgNotNumber},
                    TCardinalityCase{"", false, 7, TRelationshipDialog::kMsgNotNumber},
                    TCardinalityCase{"1.5", false, 7, TRelationshipDialog::kMsgNotNumber}));

TEST_F(EditDialogsGui, RelationshipShowsManyAsN) {
  // -1 is shown as N, while 0 stays a number.
  EXPECT_EQ("N", TRelationshipDialog::CardinalityText(-1));
  EXPECT_EQ("0", TRelationshipDialog::CardinalityText(0));
}

TEST_F(EditDialogsGui, RelationshipCannotBecomeIdentifyingOnItselfOrInACycle) {
  TModel& model = NewModel();
  TEntity& a = EntityWith(model, {"id"}, true);
  TEntity& b = EntityWith(model, {"code"}, true);
  // A relationship from a to itself, used for the self-identifying check.
  TRelace* self = CreateRelationship(model, a.ID, a.ID, rtNonIdentifying);
  // With a identifying b, making the b-to-a relationship identifying would close a cycle.
  CreateRelationship(model, a.ID, b.ID, rtIdentifying);
  TRelace* back = CreateRelationship(model, b.ID, a.ID, rtNonIdentifying);
  {
    TRelationshipDialog dialog(model, *self);
    // Two problems at once: identifying on a self relationship, and a bad cardinality.
    Child<QComboBox>(dialog, "type")->setCurrentIndex(rtIdentifying);
    Child<QLineEdit>(dialog, "cardinality")->setText("NN");
    dialog.accept();
    EXPECT_NE(QDialog::Accepted, dialog.result());
  }
  {
    TRelationshipDialog dialog(model, *back);
    Child<QComboBox>(dialog, "type")->setCurrentIndex(rtIdentifying);
    dialog.accept();
    EXPECT_NE(QDialog::Accepted, dialog.result());
  }
  // Each refused accept produced one box, so there are two in all.
  ASSERT_EQ(2u, Ui.Messages.size());
  // All problems are collected into one box.
  EXPECT_EQ(std::string(TRelationshipDialog::kMsgSelfIdentifying) + "\r\n" +
                TRelationshipDialog::kMsgNotNumber,
            Ui.Messages[0].Text);
  // The back relationship's only problem is the cycle.
  EXPECT_EQ(TRelationshipDialog::kMsgRecursive, Ui.Messages[1].Text);
  // Neither refused dialog wrote its type.
  EXPECT_EQ(rtNonIdentifying, self->Type);
  EXPECT_EQ(rtNonIdentifying, back->Type);
}

TEST_F(EditDialogsGui, RelationshipMadeIdentifyingMakesTheForeignKeyAKeyOfTheChild) {
  TModel& model = NewModel();
  TEntity& parent = EntityWith(model, {"id"}, true);
  TEntity& child = EntityWith(model, {"code"}, true);
  TRelace* r = CreateRelationship(model, parent.ID, child.ID, rtNonIdentifying);
  // FindForeignKey finds the child attribute that migrated from the parent's id through r. A
  // result above 0 means it exists.
  const std::int32_t fkId =
      FindForeignKey(model, AttributesOf(model, parent)[0]->ID, r->ID, child.ID);
  ASSERT_GT(fkId, 0);
  EXPECT_FALSE(model.Attributes.FindById(fkId)->PK);
  TRelationshipDialog dialog(model, *r);
  Child<QComboBox>(dialog, "type")->setCurrentIndex(rtIdentifying);
  Child<QComboBox>(dialog, "parentDelete")->setCurrentIndex(2);  // Cascade
  dialog.accept();
  ASSERT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_EQ(rtIdentifying, r->Type);
  EXPECT_EQ(irCascade, r->ParentDeleteIntegrity);
  // Turning the relationship identifying makes the migrated attribute part of the child's primary
  // key and marks the child Dependent.
  EXPECT_TRUE(model.Attributes.FindById(fkId)->PK);
  EXPECT_TRUE(child.Dependent);
  EXPECT_TRUE(model.Modified);
}

TEST_F(EditDialogsGui, RelationshipDefaultImplementationNamesTheDatabaseDefault) {
  TModel& model = NewModel();
  TEntity& parent = EntityWith(model, {"id"}, true);
  TEntity& child = EntityWith(model, {"code"}, true);
  TRelace* r = CreateRelationship(model, parent.ID, child.ID, rtNonIdentifying);
  // The flags are set before the dialog is built, because the combo texts are read straight after
  // construction.
  model.DriParUpdRestrict = true;
  model.DriParDelCascade = false;
  TRelationshipDialog dialog(model, *r);
  EXPECT_EQ("Default (Declarative)", Child<QComboBox>(dialog, "kind0")->itemText(0).toStdString());
  EXPECT_EQ("Default (Trigger)", Child<QComboBox>(dialog, "kind5")->itemText(0).toStdString());
}

TEST_F(EditDialogsGui, KeyPairingMovesTheForeignKeyOntoTheChosenColumn) {
  TModel& model = NewModel();
  TEntity& parent = EntityWith(model, {"id"}, true);
  // The child ends with code, customer and the migrated id: three attributes.
  TEntity& child = EntityWith(model, {"code", "customer"}, true);
  TRelace* r = CreateRelationship(model, parent.ID, child.ID, rtNonIdentifying);
  TAttribute* own = AttributesOf(model, child)[1];
  ASSERT_EQ(3u, AttributesOf(model, child).size());
  TRelationshipDialog dialog(model, *r);
  QComboBox* column = Child<QComboBox>(dialog, "foreignKey0");
  // At first the parent key is paired with the migrated column id.
  EXPECT_EQ("id", column->currentText().toStdString());
  // Items carry attribute IDs as data, so findData picks customer.
  column->setCurrentIndex(column->findData(own->ID));
  dialog.accept();
  ASSERT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_TRUE(own->IsForeignKey());
  // Pairing onto customer makes it the foreign key and drops the migrated id, leaving two
  // attributes.
  EXPECT_EQ(2u, AttributesOf(model, child).size());
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(EditDialogsGui, KeyPairingRefusesTwoKeysOnOneColumn) {
  TModel& model = NewModel();
  TEntity& parent = EntityWith(model, {"a", "b"}, true);
  // A second key attribute b migrates as a second foreign key once the entity is synchronized
  // again.
  AttributesOf(model, parent)[1]->SetPK(true);
  SynchronizeEntity(model, parent.ID, true, true);
  TEntity& child = EntityWith(model, {"code"}, true);
  TRelace* r = CreateRelationship(model, parent.ID, child.ID, rtNonIdentifying);
  TRelationshipDialog dialog(model, *r);
  QComboBox* first = Child<QComboBox>(dialog, "foreignKey0");
  QComboBox* second = Child<QComboBox>(dialog, "foreignKey1");
  // Pointing both parent keys at one child column is refused.
  second->setCurrentIndex(first->currentIndex());
  dialog.accept();
  EXPECT_NE(QDialog::Accepted, dialog.result());
  ASSERT_EQ(1u, Ui.Messages.size());
  // This message separates its lines with a lone carriage return, not the CR LF pair used
  // elsewhere.
  EXPECT_EQ("More than one primary key attribute\rpoints to one foreign key attribute.",
            Ui.Messages[0].Text);
}

// --- Entity: soft checks ---

TEST_F(EditDialogsGui, EntityListsEachLaterDuplicatePairAndSavesOnlyOnYes) {
  TModel& model = NewModel();
  // The names a, space A, and a space compare equal after trimming and ignoring case. The pairs
  // (first, second), (first, third) and (second, third) are each reported under the later
  // attribute's trimmed name, giving A, a, a. The distinct columns c1 to c3 add no column lines.
  TEntity& e = EntityWith(model, {"a", " A", "a "}, false, {"c1", "c2", "c3"});
  const std::string before = e.Name;
  TEntityDialog dialog(model, e);
  Child<QLineEdit>(dialog, "entityName")->setText("Renamed");
  const std::string expected =
      "Duplicate attribut name \"A\"\r\nDuplicate attribut name \"a\"\r\n"
      "Duplicate attribut name \"a\"\r\nAre you sure you want to save it?";
  // No keeps the dialog open and writes nothing.
  Ui.Answer(TModalResult::No);
  dialog.accept();
  EXPECT_NE(QDialog::Accepted, dialog.result());
  EXPECT_EQ(before, e.Name);
  // Cancel also leaves the entity as it was.
  Ui.Answer(TModalResult::Cancel);
  dialog.accept();
  EXPECT_EQ(before, e.Name);
  // Only Yes accepts and writes the new name.
  Ui.Answer(TModalResult::Yes);
  dialog.accept();
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_EQ("Renamed", e.Name);
  // Each of the three accepts showed the same warning.
  ASSERT_EQ(3u, Ui.Messages.size());
  for (const auto& m : Ui.Messages) {
    EXPECT_EQ(expected, m.Text);
    EXPECT_EQ(TMessageKind::Warning, m.Kind);
    EXPECT_EQ(static_cast<TMsgButtons>(mbYes | mbNo | mbCancel), m.Buttons);
  }
}

TEST_F(EditDialogsGui, EntityListsAtMostTwentyDuplicateLines) {
  TModel& model = NewModel();
  // Eight attributes of one name and one column: 28 pairs of each kind.
  TEntity& e = EntityWith(model, std::vector<std::string>(8, "same"));
  TEntityDialog dialog(model, e);
  Ui.Answer(TModalResult::No);
  dialog.accept();
  ASSERT_EQ(1u, Ui.Messages.size());
  std::vector<std::string> lines;
  std::stringstream text(Ui.Messages[0].Text);
  // Lines are split on newline and a trailing carriage return is stripped, since the message joins
  // its lines with CR LF.
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(21u, lines.size());
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ("Duplicate attribut name \"same\"", lines[static_cast<std::size_t>(i)]);
  EXPECT_EQ(kMsgSaveQuestion, lines[20]);
}

TEST_F(EditDialogsGui, EntityChecksNamesColumnsAndOtherEntities) {
  TModel& model = NewModel();
  TEntity& other = EntityWith(model, {"x"});
  other.Name = "Customer";
  other.TableName = "customer";
  TEntity& e = EntityWith(model, {"a", "b"}, false, {"col", "COL"});
  TEntityDialog dialog(model, e);
  // Blanks around the name and a different case still match the other entity's name, Customer.
  Child<QLineEdit>(dialog, "entityName")->setText(" customer ");
  Child<QLineEdit>(dialog, "tableName")->setText("Customer");
  Ui.Answer(TModalResult::No);
  dialog.accept();
  ASSERT_EQ(1u, Ui.Messages.size());
  // The order is column duplicates, then the entity name, then the table name. The column line
  // names the later attribute b and its column COL.
  EXPECT_EQ(
      "Duplicate column name \"COL\" in attribut \"b\"\r\nDuplicate entity name\r\n"
      "Duplicate table name\r\nAre you sure you want to save it?",
      Ui.Messages[0].Text);
  // A name made only of blanks counts as empty, as does the empty table name.
  Child<QLineEdit>(dialog, "entityName")->setText("  ");
  Child<QLineEdit>(dialog, "tableName")->setText("");
  Ui.Answer(TModalResult::No);
  dialog.accept();
  ASSERT_EQ(2u, Ui.Messages.size());
  EXPECT_EQ(
      "Duplicate column name \"COL\" in attribut \"b\"\r\nEntity name is empty\r\n"
      "Table name is empty\r\nAre you sure you want to save it?",
      Ui.Messages[1].Text);
}

TEST_F(EditDialogsGui, EntityAddsTheDatabaseNameCheckOfTheTableName) {
  TModel& model = NewModel();
  TEntity& e = EntityWith(model, {"a"});
  TEntityDialog dialog(model, e);
  // bad-name fails the naming check of the new model's database.
  Child<QLineEdit>(dialog, "tableName")->setText("bad-name");
  Ui.Answer(TModalResult::No);
  dialog.accept();
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ("Invalid table name \"bad-name\"\r\nAre you sure you want to save it?",
            Ui.Messages[0].Text);
}

// --- Entity: deleting attributes ---

TEST_F(EditDialogsGui, AttributeInAnIndexAndAnAlternateKeyReportsTheIndexOnly) {
  TModel& model = NewModel();
  // The attributes are id (key), code, name and note, at positions 0 to 3.
  TEntity& e = EntityWith(model, {"id", "code", "name", "note"}, true);
  const auto attributes = AttributesOf(model, e);
  TIndex* index = AddIndex(model, e);
  index->Name = "ix_code";
  TIndex_Item* item = model.IndexItems.AddNew();
  item->IndexId = index->ID;
  item->AttributeId = attributes[1]->ID;
  TAlterKey* key = AddAlterKey(model, e);
  // The alternate key covers code and name.
  for (TAttribute* a : {attributes[1], attributes[2]}) {
    TAlterKeyItem* k = model.AlterKeyItems.AddNew();
    k->AlterKeyId = key->ID;
    k->AttributeId = a->ID;
  }
  TEntityDialog dialog(model, e);
  EXPECT_FALSE(dialog.DeleteAttribute(1));  // code: index and alternate key
  EXPECT_FALSE(dialog.DeleteAttribute(2));  // name: alternate key only
  EXPECT_TRUE(dialog.DeleteAttribute(3));   // note: free
  ASSERT_EQ(2u, Ui.Messages.size());
  // code, which is in both the index and the alternate key, gets only the index message. name,
  // which is in the alternate key alone, gets the second wording.
  EXPECT_EQ("Attribute code is used in index\r\nIt cannot be deleted.", Ui.Messages[0].Text);
  EXPECT_EQ(" Attribut name is used in index.\r\n Unable to delete it.", Ui.Messages[1].Text);
  for (const auto& m : Ui.Messages) {
    EXPECT_EQ(TMessageKind::Error, m.Kind);
    EXPECT_EQ(static_cast<TMsgButtons>(mbOK), m.Buttons);
  }
  // The dialog's own list dropped only note.
  ASSERT_EQ(3u, dialog.Attributes().size());
  // Nothing reaches the model before OK; then the free attribute goes.
  EXPECT_EQ(4u, AttributesOf(model, e).size());
  dialog.accept();
  ASSERT_EQ(QDialog::Accepted, dialog.result());
  const auto after = AttributesOf(model, e);
  ASSERT_EQ(3u, after.size());
  // name is the last of the three left, after id and code.
  EXPECT_EQ("name", after[2]->Name);
  // The index item and both alternate key items are untouched.
  EXPECT_EQ(1, CountIndexItems(model, index->ID));
  EXPECT_EQ(2u, AlterKeyItemsOf(model, key->ID).size());
}

TEST_F(EditDialogsGui, ForeignKeyCannotBeDeleted) {
  TModel& model = NewModel();
  TEntity& parent = EntityWith(model, {"id"}, true);
  TEntity& child = EntityWith(model, {"code"}, true);
  CreateRelationship(model, parent.ID, child.ID, rtNonIdentifying);
  TEntityDialog dialog(model, child);
  // The child holds code and, at position 1, the migrated id.
  ASSERT_EQ(2u, dialog.Attributes().size());
  EXPECT_FALSE(dialog.DeleteAttribute(1));
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ(TEntityDialog::kMsgDeleteForeignKey, Ui.Messages[0].Text);
  // The refused delete leaves the dialog's list unchanged.
  EXPECT_EQ(2u, dialog.Attributes().size());
}

// --- Entity: changes through the model core ---

TEST_F(EditDialogsGui, KeyAttributeAddedThroughTheDialogsReachesTheChild) {
  TModel& model = NewModel();
  TEntity& parent = EntityWith(model, {"id"}, true);
  TEntity& child = EntityWith(model, {"code"}, true);
  // The relationship is identifying, so the parent's key attributes migrate into the child as
  // keys.
  CreateRelationship(model, parent.ID, child.ID, rtIdentifying);
  ASSERT_EQ(2u, AttributesOf(model, child).size());
  TEntityDialog dialog(model, parent);
  // Queued before AddAttribute, which opens the attribute dialog modally and runs the queued
  // action inside it.
  WhenShown<TAttributeDialog>([](TAttributeDialog& a) {
    Child<QLineEdit>(a, "name")->setText("region");
    // setText does not emit textEdited, so the signal is sent by hand to act as typing. The column
    // name then follows, as checked below.
    emit Child<QLineEdit>(a, "name")->textEdited("region");
    Child<QCheckBox>(a, "key")->setChecked(true);
    Child<QCheckBox>(a, "notNull")->setChecked(true);
    // "Ok&+Add" saves and opens the next attribute; that one is cancelled.
    WhenShown<TAttributeDialog>([](TAttributeDialog& next) {
      EXPECT_TRUE(Child<QLineEdit>(next, "name")->text().isEmpty());
      next.reject();
    });
    Child<QPushButton>(a, "okAdd")->click();
  });
  dialog.AddAttribute();
  ASSERT_EQ(2u, dialog.Attributes().size());
  // The new attribute sits at position 1, after the existing key id.
  EXPECT_EQ("region", dialog.Attributes()[1]->Name);
  EXPECT_EQ("region", dialog.Attributes()[1]->ColName);
  // The DDL page previews the table as edited.
  QTabWidget* tabs = Child<QTabWidget>(dialog, "tabs");
  // The preview is read after the DDL page becomes current.
  tabs->setCurrentWidget(Child<QPlainTextEdit>(dialog, "ddl"));
  EXPECT_NE(std::string::npos,
            Child<QPlainTextEdit>(dialog, "ddl")->toPlainText().toStdString().find("region"));
  dialog.accept();
  ASSERT_EQ(QDialog::Accepted, dialog.result());
  const auto childAttributes = AttributesOf(model, child);
  // code, the migrated id and the migrated region.
  ASSERT_EQ(3u, childAttributes.size());
  EXPECT_TRUE(std::any_of(childAttributes.begin(), childAttributes.end(), [](TAttribute* a) {
    return a->Name == "region" && a->IsForeignKey() && a->PK;
  }));
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(EditDialogsGui, AttributesKeepTheDialogsOrder) {
  TModel& model = NewModel();
  TEntity& e = EntityWith(model, {"a", "b", "c"});
  TEntity& other = EntityWith(model, {"x"});
  TEntityDialog dialog(model, e);
  // Moving c up one turns [a, b, c] into [a, c, b]. Moving a down one then gives [c, a, b].
  dialog.MoveAttribute(2, -1);
  dialog.MoveAttribute(0, 1);
  dialog.accept();
  ASSERT_EQ(QDialog::Accepted, dialog.result());
  const auto after = AttributesOf(model, e);
  ASSERT_EQ(3u, after.size());
  EXPECT_EQ("c", after[0]->Name);
  EXPECT_EQ("a", after[1]->Name);
  EXPECT_EQ("b", after[2]->Name);
  // The other entity's attribute is not affected by the reordering.
  EXPECT_EQ("x", AttributesOf(model, other)[0]->Name);
}

TEST_F(EditDialogsGui, TableNameFollowsTheEntityNameOnlyWhileItIsTheRulesName) {
  TModel& model = NewModel();
  TEntity& e = EntityWith(model, {"a"});
  // The table name starts as the rule's name for the entity name, and this is what lets it follow
  // later edits.
  e.TableName = model.TableNameFor(e.Name);
  TEntityDialog dialog(model, e);
  QLineEdit* name = Child<QLineEdit>(dialog, "entityName");
  QLineEdit* table = Child<QLineEdit>(dialog, "tableName");
  name->setText("Order Line");
  // setText alone does not emit textEdited, so the signal is sent to act as typing.
  emit name->textEdited("Order Line");
  EXPECT_EQ(model.TableNameFor("Order Line"), table->text().toStdString());
  // A table name typed by hand breaks the link, so later name edits leave it alone.
  table->setText("lines");
  emit table->textEdited("lines");
  name->setText("Other");
  emit name->textEdited("Other");
  EXPECT_EQ("lines", table->text().toStdString());
}

// --- Attribute, index and alternate key dialogs ---

TEST_F(EditDialogsGui, AttributeSoftChecksAskBeforeSaving) {
  TModel& model = NewModel();
  TEntity& e = EntityWith(model, {"a"});
  TAttribute* a = AttributesOf(model, e)[0];
  TAttributeDialog dialog(model, e, *a);
  // A name made only of blanks counts as empty.
  Child<QLineEdit>(dialog, "name")->setText(" ");
  Child<QLineEdit>(dialog, "columnName")->setText("");
  Ui.Answer(TModalResult::No);
  dialog.accept();
  EXPECT_NE(QDialog::Accepted, dialog.result());
  EXPECT_EQ("a", a->Name);
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ(
      "Attribute name is empty.\r\nColumn name is empty.\r\nAre you sure you want to save it?",
      Ui.Messages[0].Text);
  Child<QLineEdit>(dialog, "name")->setText("b");
  // bad-column is caught by the naming check, and the message calls it an attribute name.
  Child<QLineEdit>(dialog, "columnName")->setText("bad-column");
  // Yes saves despite the warning.
  Ui.Answer(TModalResult::Yes);
  dialog.accept();
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_EQ("b", a->Name);
  ASSERT_EQ(2u, Ui.Messages.size());
  EXPECT_EQ("Invalid attribute name \"bad-column\"\r\nAre you sure you want to save it?",
            Ui.Messages[1].Text);
}

TEST_F(EditDialogsGui, IndexHardChecksKeepTheDialogOpen) {
  TModel& model = NewModel();
  TEntity& e = EntityWith(model, {"a", "b"});
  TEntityDialog entityDialog(model, e);
  // A new index work with no items. Its ID comes from the model's next free index ID.
  TIndexWork work{std::make_unique<TIndex>(&model), {}, true};
  work.Index->ID = model.Indexes.NextId();
  TAttributeChoices choices;
  // The choices are the entity dialog's working attributes, held by unique_ptr; get() lends raw
  // pointers to them.
  for (const auto& a : entityDialog.Attributes()) choices.push_back(a.get());
  TIndexDialog dialog(model, work, choices);
  // With nothing filled in, the empty name and the empty index are refused in one error box.
  dialog.accept();
  EXPECT_NE(QDialog::Accepted, dialog.result());
  // An expression index with no expression is still empty, and bad-name is invalid.
  Child<QRadioButton>(dialog, "indexExpression")->setChecked(true);
  Child<QLineEdit>(dialog, "name")->setText("bad-name");
  dialog.accept();
  EXPECT_NE(QDialog::Accepted, dialog.result());
  // With an expression and a valid name the index is accepted and marked non-standard.
  Child<QPlainTextEdit>(dialog, "expression")->setPlainText("upper(a)");
  Child<QLineEdit>(dialog, "name")->setText("ix_a");
  dialog.accept();
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_FALSE(work.Index->Standard);
  EXPECT_EQ("upper(a)", work.Index->Expression);
  ASSERT_EQ(2u, Ui.Messages.size());
  // The empty-name line comes before the empty-index line, and the empty-index line comes before
  // the invalid-name line.
  EXPECT_EQ("Index name is empty\r\nIndex is empty", Ui.Messages[0].Text);
  EXPECT_EQ("Index is empty\r\nInvalid index name \"bad-name\"", Ui.Messages[1].Text);
  EXPECT_EQ(TMessageKind::Error, Ui.Messages[0].Kind);
}

TEST_F(EditDialogsGui, AlternateKeyHardChecksAndItems) {
  TModel& model = NewModel();
  TEntity& e = EntityWith(model, {"a", "b"});
  TEntityDialog entityDialog(model, e);
  // A key work with no items. The key's ID is the model's next free alternate key ID.
  TAlterKeyWork work{std::make_unique<TAlterKey>(&model), {}, true};
  work.Key->ID = model.AlterKeys.NextId();
  TAttributeChoices choices;
  for (const auto& a : entityDialog.Attributes()) choices.push_back(a.get());
  TAlterKeyDialog dialog(model, work, choices);
  dialog.accept();
  EXPECT_NE(QDialog::Accepted, dialog.result());
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ(
      "Name of the alternate key is empty.\r\nPhysical name of the alternate key is empty.\r\n"
      "Alternate key is empty.",
      Ui.Messages[0].Text);
  Child<QLineEdit>(dialog, "name")->setText("Natural key");
  Child<QLineEdit>(dialog, "physicalName")->setText("ak_natural");
  // Each click adds the next offered attribute, first a and then b, as checked below.
  Child<QPushButton>(dialog, "addItem")->click();
  Child<QPushButton>(dialog, "addItem")->click();
  dialog.accept();
  ASSERT_EQ(QDialog::Accepted, dialog.result());
  ASSERT_EQ(2u, work.Items.size());
  EXPECT_EQ(choices[0]->ID, work.Items[0]->AttributeId);
  EXPECT_EQ(choices[1]->ID, work.Items[1]->AttributeId);
  // New items carry the key's ID.
  EXPECT_EQ(work.Key->ID, work.Items[1]->AlterKeyId);
}

// --- User-defined types ---

TEST_F(EditDialogsGui, UserDefinedTypeItemAsksWithItsOwnQuestion) {
  TModel& model = NewModel();
  // A free-standing type that is not added to the model.
  TDictType item(&model);
  TDictTypeDialog dialog(model, item);
  Ui.Answer(TModalResult::No);
  dialog.accept();
  EXPECT_NE(QDialog::Accepted, dialog.result());
  // Picking the first data type clears the unknown-type line, but the empty name still warns.
  Child<QComboBox>(dialog, "dataType")->setCurrentIndex(0);
  Ui.Answer(TModalResult::Yes);
  dialog.accept();
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_NE(0, item.DataTypeId);
  ASSERT_EQ(2u, Ui.Messages.size());
  // This question has a blank before its question mark, unlike the entity and attribute questions.
  EXPECT_EQ("Unknown type, internal error\r\nName is empty\r\nAre you sure you want to save it ?",
            Ui.Messages[0].Text);
  EXPECT_EQ("Name is empty\r\nAre you sure you want to save it ?", Ui.Messages[1].Text);
}

TEST_F(EditDialogsGui, UserDefinedTypesRefuseDuplicateNamesAndAskBeforeConvertingUsers) {
  TModel& model = NewModel();
  TEntity& e = EntityWith(model, {"a"});
  // Two types whose names differ only by case and a trailing blank.
  for (const char* name : {"money", "Money "}) {
    TDictType* d = model.DictTypes.AddNew();
    d->Name = name;
    d->DataTypeId = model.Definition->DefaultTypeId();
    d->Length = 12;
  }
  TAttribute* a = AttributesOf(model, e)[0];
  // The attribute uses the first type, money.
  a->DictTypeId = model.DictTypes[0]->ID;
  TDictTypesDialog dialog(model);
  // The duplicate names make OK fail with an error.
  dialog.accept();
  EXPECT_NE(QDialog::Accepted, dialog.result());
  Ui.Answer(TModalResult::No);
  // Deleting a type in use asks whether to convert the attributes that use it. No keeps both rows.
  dialog.DeleteItem(0);
  EXPECT_EQ(2, dialog.Table()->rowCount());
  Ui.Answer(TModalResult::Yes);
  // Yes removes the row and returns the attribute to its own type: DictTypeId 0, with length 12 as
  // the type had.
  dialog.DeleteItem(0);
  EXPECT_EQ(1, dialog.Table()->rowCount());
  EXPECT_EQ(0, a->DictTypeId);
  EXPECT_EQ(12, a->Length);
  dialog.accept();
  EXPECT_EQ(QDialog::Accepted, dialog.result());
  // The duplicate error, then the question twice, once for each delete attempt.
  ASSERT_EQ(3u, Ui.Messages.size());
  EXPECT_EQ(TDictTypesDialog::kMsgDuplicateNames, Ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Error, Ui.Messages[0].Kind);
  EXPECT_EQ(
      "Dictionary item money is in use.\rShould attributes using this item\r"
      "be transformed into the default form ?\rThis change is irreversible !",
      Ui.Messages[1].Text);
  EXPECT_EQ(static_cast<TMsgButtons>(mbYes | mbNo), Ui.Messages[1].Buttons);
  // After OK only Money, with its trailing blank, remains in the model.
  ASSERT_EQ(1, model.DictTypes.Count());
  EXPECT_EQ("Money ", model.DictTypes[0]->Name);
}

// --- Model-wide dialogs ---

TEST_F(EditDialogsGui, ModelPropertiesCountTheModel) {
  TModel& model = NewModel();
  TEntity& a = EntityWith(model, {"id", "name"}, true);
  TEntity& b = EntityWith(model, {"code"}, true);
  CreateRelationship(model, a.ID, b.ID, rtNonIdentifying);
  AddIndex(model, a);
  // Four attributes: id and name of a, code of b, and the id migrated into b.
  const QStringList lines = TModelPropertiesDialog::Statistics(model);
  EXPECT_EQ((QStringList{"Number of user defined types 0", "Number of entities 2",
                         "Number of attributes 4", "Number of relationships 1",
                         "Number of indexes 1", "Number of alternative keys 0"}),
            lines);
  TModelPropertiesDialog dialog(model);
  Child<QLineEdit>(dialog, "author")->setText("Ann");
  // The author and the synchronization choice are written on accept.
  Child<QComboBox>(dialog, "synchronization")->setCurrentIndex(0);
  dialog.accept();
  EXPECT_EQ("Ann", model.Stamp.Author);
  EXPECT_EQ(0, model.Synchronization);
}

TEST_F(EditDialogsGui, SubmodelNeedsANameAndTakesItsCheckedEntities) {
  TModel& model = NewModel();
  TEntity& a = EntityWith(model, {"id"}, true);
  TEntity& b = EntityWith(model, {"code"}, true);
  CreateRelationship(model, a.ID, b.ID, rtNonIdentifying);
  TSubmodel* s = AddSubmodel(model);
  TSubmodelDialog dialog(model, *s);
  Child<QLineEdit>(dialog, "name")->setText(" ");
  dialog.accept();
  EXPECT_NE(QDialog::Accepted, dialog.result());
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ(TSubmodelDialog::kMsgEmptyName, Ui.Messages[0].Text);
  Child<QLineEdit>(dialog, "name")->setText("Sales");
  // selectAll checks both entities and the relationship between them.
  Child<QPushButton>(dialog, "selectAll")->click();
  dialog.accept();
  ASSERT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_EQ("Sales", s->Name);
  int entities = 0, relationships = 0;
  for (const Tsubmod_item* p : model.SubmodItems)
    if (p->SubmodelId == s->ID) (p->ObjectType == otEntity ? entities : relationships) += 1;
  EXPECT_EQ(2, entities);
  EXPECT_EQ(1, relationships);
}

TEST_F(EditDialogsGui, TextObjectsAskBeforeDeletingAndBeforeLosingAnEdit) {
  TModel& model = NewModel();
  TTrigger* t = model.Triggers.AddNew();
  t->Name = "audit";
  // In the editor the source lines are joined with newlines.
  t->Source = {"begin", "end"};
  TTextObject* o = model.TextObjects.AddNew();
  o->Name = "grants";
  TTextObjectsDialog dialog(model);
  ASSERT_TRUE(dialog.Select(TTextObjectsDialog::gTriggers, t->ID));
  EXPECT_EQ("begin\nend", dialog.Editor()->toPlainText().toStdString());
  dialog.Editor()->setPlainText("changed");
  Ui.Answer(TModalResult::No);
  // Leaving an unconfirmed edit asks first. No refuses the switch and keeps the edit.
  EXPECT_FALSE(dialog.Select(TTextObjectsDialog::gOthers, o->ID));
  // ConfirmEdit writes the editor text into the trigger's Source.
  dialog.ConfirmEdit();
  EXPECT_EQ(TStrings{"changed"}, t->Source);
  EXPECT_TRUE(dialog.Select(TTextObjectsDialog::gOthers, o->ID));
  // Cancel on the delete question keeps grants; Yes then deletes it.
  Ui.Answer(TModalResult::Cancel);
  dialog.DeleteCurrent();
  EXPECT_EQ(1, model.TextObjects.Count());
  Ui.Answer(TModalResult::Yes);
  dialog.DeleteCurrent();
  EXPECT_EQ(0, model.TextObjects.Count());
  // AskName replaces the name prompt so no input box opens, and it also checks the prompt and the
  // proposed name.
  dialog.AskName = [](const QString& prompt,
                      const QString& proposal) -> std::optional<std::string> {
    EXPECT_EQ("Enter name", prompt.toStdString());
    EXPECT_EQ("View1", proposal.toStdString());
    return std::string("v_sales");
  };
  dialog.AddObject(TTextObjectsDialog::gViews);
  // Views are stored among the triggers, with type ttView.
  ASSERT_EQ(2, model.Triggers.Count());
  EXPECT_EQ(ttView, model.Triggers[1]->Type);
  dialog.Editor()->setPlainText("select 1");
  // Closing with an unconfirmed edit asks first. No keeps the dialog open.
  Ui.Answer(TModalResult::No);
  dialog.accept();
  EXPECT_NE(QDialog::Accepted, dialog.result());
  const auto texts = Ui.Texts();
  // The abort-edit question, the two delete questions and the close question. The second delete
  // question is not checked here.
  ASSERT_EQ(4u, texts.size());
  EXPECT_EQ(TTextObjectsDialog::kMsgAbortEdit, texts[0]);
  EXPECT_EQ("Are you sure you want to delete grants ?", texts[1]);
  EXPECT_EQ(TTextObjectsDialog::kMsgCloseUnconfirmed, texts[3]);
}

TEST_F(EditDialogsGui, ToDoListAsksBeforeDeleting) {
  TModel& model = NewModel();
  model.ToDoItems.AddNew()->Text = {"review keys"};
  TToDoListDialog dialog(model);
  // Column 1 holds the item's text.
  EXPECT_EQ("review keys", dialog.Table()->item(0, 1)->text().toStdString());
  Ui.Answer(TModalResult::No);
  dialog.DeleteItem(0);
  EXPECT_EQ(1, model.ToDoItems.Count());
  Ui.Answer(TModalResult::Yes);
  dialog.DeleteItem(0);
  EXPECT_EQ(0, model.ToDoItems.Count());
  ASSERT_EQ(2u, Ui.Messages.size());
  EXPECT_EQ(TToDoListDialog::kMsgDelete, Ui.Messages[0].Text);
}

TEST_F(EditDialogsGui, UsersAndRolesKeepMembershipsAndGrants) {
  TModel& model = NewModel();
  TEntity& e = EntityWith(model, {"id"}, true);
  TUsersDialog dialog(model);
  // Each proposed name is taken as is, so the new user is User1.
  dialog.AskName = [](const QString&, const QString& proposal) -> std::optional<std::string> {
    return proposal.toStdString();
  };
  dialog.AddRole();
  dialog.AddUser();
  ASSERT_EQ(1, model.Users.Count());
  ASSERT_EQ(1, model.UserRoles.Count());
  EXPECT_EQ("User1", model.Users[0]->UserName);
  // Checking a role for the current user writes the membership at once, before any OK.
  dialog.Roles()->item(0)->setCheckState(Qt::Checked);
  ASSERT_EQ(1, model.UserRoleUsers.Count());
  EXPECT_EQ(model.UserRoles[0]->ID, model.UserRoleUsers[0]->RoleId);
  // Row 0 is the only entity, e. Column 0 sets Select and column 4 sets DRI, both on one
  // permission record owned by a user.
  dialog.Permissions()->item(0, 0)->setCheckState(Qt::Checked);
  dialog.Permissions()->item(0, 4)->setCheckState(Qt::Checked);
  ASSERT_EQ(1, model.UserPermissions.Count());
  const TUserPermiss& p = *model.UserPermissions[0];
  EXPECT_EQ(e.ID, p.ObjectId);
  EXPECT_EQ(TUsersDialog::kOwnerUser, p.OwnerType);
  EXPECT_TRUE(p.Select);
  EXPECT_FALSE(p.Insert);
  EXPECT_TRUE(p.DRI);
  Ui.Answer(TModalResult::Yes);
  // Deleting the user also removes its permission and its role membership.
  dialog.DeleteCurrent();
  EXPECT_EQ(0, model.Users.Count());
  EXPECT_EQ(0, model.UserPermissions.Count());
  EXPECT_EQ(0, model.UserRoleUsers.Count());
  EXPECT_EQ("Are you sure you want to delete User1 ?", Ui.Messages.at(0).Text);
}

TEST_F(EditDialogsGui, UserVariablesRefuseBlankAndRepeatedNames) {
  TModel& model = NewModel();
  TEntity& e = EntityWith(model, {"id"}, true);
  TEntityDialog dialog(model, e);
  auto* variables = dialog.findChild<TUserVariablesEditor*>("variables");
  ASSERT_NE(variables, nullptr);
  // Owner and owner differ only by case, so they count as duplicates.
  variables->AddRow("Owner", 0, "sales");
  variables->AddRow("Audited", 1, "True");
  variables->AddRow("owner", 2, "3");
  Ui.Answer(TModalResult::No);
  dialog.accept();
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ("Duplicate variable name \"owner\"\r\nAre you sure you want to save it?",
            Ui.Messages[0].Text);
  // Dropping the repeated row lets OK save without a question.
  variables->Table()->removeRow(2);
  dialog.accept();
  ASSERT_EQ(QDialog::Accepted, dialog.result());
  EXPECT_EQ("sales", e.UserVariables.GetString("Owner"));
  EXPECT_TRUE(e.UserVariables.GetBoolean("Audited"));
}

TEST_F(EditDialogsGui, EachDialogKeepsItsPlacement) {
  TModel& model = NewModel();
  TFreetext* note = AddFreeText(model);
  // Placements go to user.ini in the scratch folder. The setting is made through a static call, so
  // it holds for every later dialog.
  const std::filesystem::path settings = Scratch() / "user.ini";
  TEditDialogBase::SetPlacementFile(settings);
  {
    TNoteDialog dialog(model, *note);
    dialog.show();
    // The dialog is resized while shown, and accept stores the size.
    dialog.resize(610, 430);
    dialog.accept();
  }
  // The note dialog's size is kept under the Forms\Text block key in the file.
  EXPECT_NE(std::string::npos, ReadFile(settings).find("Forms\\Text block"));
  TNoteDialog again(model, *note);
  again.show();
  // A new dialog of the same kind comes back at the saved size.
  EXPECT_EQ(QSize(610, 430), again.size());
  // Another dialog keeps its own.
  TSubmodel* s = AddSubmodel(model);
  TSubmodelDialog other(model, *s);
  other.show();
  // The submodel dialog has its own entry, so it does not get the note dialog's size.
  EXPECT_NE(QSize(610, 430), other.size());
  again.reject();
  other.reject();
}

// --- The designer opens the dialogs ---

TEST_F(EditDialogsGui, RenameThroughTheDesignerReachesTheDiagramAndTheFile) {
  TModel& model = NewModel();
  TDesignerWindow& d = Designer();
  // The entity tool plus one click creates one entity on the diagram.
  ChooseTool(tmEntity);
  Click(d, 105, 105);
  ASSERT_EQ(1, model.Entities.Count());
  TEntity& e = *model.Entities[0];
  TGREntity* shape = d.View().EntityShape(e.ID);
  ASSERT_NE(shape, nullptr);
  // Queued before the double click, which opens the entity dialog modally.
  WhenShown<TEntityDialog>([](TEntityDialog& dialog) {
    Child<QLineEdit>(dialog, "entityName")->setText("Customer");
    Child<QLineEdit>(dialog, "tableName")->setText("customer");
    dialog.accept();
  });
  // A point at the horizontal middle of the shape, 5 units below its top.
  const QPoint p = At(d, shape->X + shape->Width / 2, shape->Y + 5);
  Send(d, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ("Customer", e.Name);
  ASSERT_NE(d.View().EntityShape(e.ID), nullptr);
  // The diagram caption follows the new name.
  EXPECT_EQ("Customer", d.View().EntityShape(e.ID)->Caption);
  EXPECT_TRUE(model.Modified);
  const std::filesystem::path file = Scratch() / "renamed.qex";
  // The model is saved to a scratch file; both the entity name and the table name must appear in
  // its text.
  ASSERT_TRUE(d.SaveTo(file.string()));
  const std::string text = ReadFile(file);
  EXPECT_NE(std::string::npos, text.find("Customer"));
  EXPECT_NE(std::string::npos, text.find("customer"));
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(EditDialogsGui, CancelledDialogFromTheDesignerChangesNothing) {
  TModel& model = NewModel();
  TDesignerWindow& d = Designer();
  ChooseTool(tmEntity);
  Click(d, 105, 105);
  // Cleared after the entity is created, so Modified reflects only the cancelled dialog.
  model.SetModified(false);
  TGREntity* shape = d.View().EntityShape(model.Entities[0]->ID);
  const std::string name = model.Entities[0]->Name;
  WhenShown<TEntityDialog>([](TEntityDialog& dialog) {
    Child<QLineEdit>(dialog, "entityName")->setText("Other");
    dialog.reject();
  });
  Send(d, QEvent::MouseButtonDblClick, At(d, shape->X + shape->Width / 2, shape->Y + 5),
       Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(name, model.Entities[0]->Name);
  EXPECT_FALSE(model.Modified);
}

TEST_F(EditDialogsGui, ModelMenuOpensTheModelWideDialogs) {
  NewModel();
  for (const char* action : {"modelproperties", "submodelproperties", "dicttypes", "textobjects",
                             "todolist", "usersroles"}) {
    QAction* a = Frame().Action(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    bool shown = false;
    // Whatever modal widget opens is recorded and closed. shown is true only for a
    // TEditDialogBase.
    QTimer::singleShot(0, [&shown] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        shown = qobject_cast<TEditDialogBase*>(w) != nullptr;
        static_cast<QDialog*>(w)->reject();
      }
    });
    // If the action opens no modal widget, shown stays false.
    a->trigger();
    EXPECT_TRUE(shown) << action;
  }
}

}  // namespace
