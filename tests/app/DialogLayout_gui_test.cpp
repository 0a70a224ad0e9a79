// Every edit dialog opened on the shop example and each of its pages shown: no page is
// empty and no caption is cut short. With VELTRAND_SCREENSHOTS set, each page is saved as
// a picture for a person to look at.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <functional>
#include <memory>

#include "GuiFixture.h"
#include "app/dialogs/AboutDialog.h"
#include "app/dialogs/AlterKeyDialog.h"
#include "app/dialogs/AttributeDialog.h"
#include "app/dialogs/DictTypeDialogs.h"
#include "app/dialogs/EntityDialog.h"
#include "app/dialogs/IndexDialog.h"
#include "app/dialogs/ModelPropertiesDialog.h"
#include "app/dialogs/NoteDialog.h"
#include "app/dialogs/RelationshipDialog.h"
#include "app/dialogs/SubmodelDialog.h"
#include "app/dialogs/TextObjectsDialog.h"
#include "app/dialogs/TipOfDayDialog.h"
#include "app/dialogs/ToDoDialogs.h"
#include "app/dialogs/UsersDialog.h"
#include "core/Attribute.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Freetext.h"
#include "core/Relace.h"
#include "core/Submodel.h"
#include "core/Submodels.h"
#include "core/ToDoItem.h"
#include "core/model.h"

namespace {

using TFactory = std::function<std::unique_ptr<QDialog>(TModel&)>;

// One entry per dialog: Name labels failures and names the screenshot files, and Make builds the
// dialog on the opened model.
struct TDialogCase {
  const char* Name;
  TFactory Make;
};

// The entity of the model with the most attributes.
TEntity& Richest(TModel& model) {
  // Ties keep the earlier entity because the count must be strictly greater. If no entity has an
  // attribute, the first entity is returned. Example: counts 2, 5, 5 give the second entity.
  TEntity* best = model.Entities[0];
  std::size_t most = 0;
  for (TEntity* e : model.Entities) {
    std::size_t n = 0;
    // The comparison adds 1 for each attribute whose EntityId matches this entity's ID.
    for (const TAttribute* a : model.Attributes) n += a->EntityId == e->ID;
    if (n > most) {
      most = n;
      best = e;
    }
  }
  return *best;
}

// The about and tip factories capture global by reference, so they must be called while that
// object still lives.
std::vector<TDialogCase> Cases(const TGlobal& global) {
  return {
      {"entity", [](TModel& m) { return std::make_unique<TEntityDialog>(m, Richest(m)); }},
      {"attribute",
       [](TModel& m) {
         // The dialog opens on the first attribute of the richest entity, in model order. With
         // none, a null pointer is returned and the test stops on its ASSERT with this case's
         // name.
         TEntity& e = Richest(m);
         for (TAttribute* a : m.Attributes)
           if (a->EntityId == e.ID) return std::make_unique<TAttributeDialog>(m, e, *a);
         return std::unique_ptr<TAttributeDialog>();
       }},
      {"relationship",
       [](TModel& m) { return std::make_unique<TRelationshipDialog>(m, *m.Relations[0]); }},
      {"index",
       [](TModel& m) {
         // A function-level static outlives the lambda's return. Each call replaces its Index with
         // a fresh one named ix_example.
         static TIndexWork work;
         work.Index = std::make_unique<TIndex>(&m);
         work.Index->Name = "ix_example";
         TAttributeChoices choices;
         // The offered attributes are those of the richest entity. Richest is computed again for
         // each attribute.
         for (const TAttribute* a : m.Attributes)
           if (a->EntityId == Richest(m).ID) choices.push_back(a);
         return std::make_unique<TIndexDialog>(m, work, choices);
       }},
      {"alterkey",
       [](TModel& m) {
         // Same pattern as the index case: a static key work, with the richest entity's attributes
         // as choices.
         static TAlterKeyWork work;
         work.Key = std::make_unique<TAlterKey>(&m);
         work.Key->Name = "Natural key";
         TAttributeChoices choices;
         for (const TAttribute* a : m.Attributes)
           if (a->EntityId == Richest(m).ID) choices.push_back(a);
         return std::make_unique<TAlterKeyDialog>(m, work, choices);
       }},
      {"dicttype",
       [](TModel& m) {
         // Uses the first user-defined type, and creates one only when the model has none.
         TDictType* d = m.DictTypes.Empty() ? m.DictTypes.AddNew() : m.DictTypes[0];
         return std::make_unique<TDictTypeDialog>(m, *d);
       }},
      {"dicttypes", [](TModel& m) { return std::make_unique<TDictTypesDialog>(m); }},
      {"modelproperties", [](TModel& m) { return std::make_unique<TModelPropertiesDialog>(m); }},
      {"submodel",
       [](TModel& m) {
         // Each run adds a new submodel to the opened model.
         TSubmodel* s = AddSubmodel(m);
         s->Name = "Sales";
         return std::make_unique<TSubmodelDialog>(m, *s);
       }},
      {"note",
       [](TModel& m) {
         TFreetext* note = AddFreeText(m);
         note->Text = {"Orders are kept for ten years."};
         return std::make_unique<TNoteDialog>(m, *note);
       }},
      {"textobjects", [](TModel& m) { return std::make_unique<TTextObjectsDialog>(m); }},
      {"todoitem",
       [](TModel& m) {
         // Adds a new to-do item with text and a category, so its fields have content to lay out.
         TToDoItem* t = m.ToDoItems.AddNew();
         t->Text = {"Review the keys of the order lines"};
         t->Category = "Design";
         return std::make_unique<TToDoItemDialog>(m, *t);
       }},
      {"todolist", [](TModel& m) { return std::make_unique<TToDoListDialog>(m); }},
      {"users", [](TModel& m) { return std::make_unique<TUsersDialog>(m); }},
      {"about", [&global](TModel&) { return std::make_unique<TAboutDialog>(global); }},
      {"tipofday",
       [&global](TModel&) {
         // Tips are read from help/tips.txt under the program folder.
         return std::make_unique<TTipOfDayDialog>(
             global.Folders().ProgramFolder() / "help" / "tips.txt", 0, true);
       }},
  };
}

// Captions narrower than their text.
std::vector<std::string> ClippedCaptions(QWidget& page) {
  // A caption counts as cut when its widget is narrower than its minimum size hint. Hidden, empty
  // and word-wrapped labels are skipped; wrapped ones reflow instead of being cut. QTabWidget
  // hides the pages other than the current one, so when this is called on the whole dialog only
  // the visible page is checked.
  std::vector<std::string> clipped;
  for (QLabel* l : page.findChildren<QLabel*>())
    if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty() &&
        l->width() < l->minimumSizeHint().width())
      clipped.push_back(l->text().toStdString());
  // Buttons get the same width test, without the word-wrap exception.
  for (QAbstractButton* b : page.findChildren<QAbstractButton*>())
    if (b->isVisible() && !b->text().isEmpty() && b->width() < b->minimumSizeHint().width())
      clipped.push_back(b->text().toStdString());
  return clipped;
}

class DialogLayout : public TGuiTest {};

TEST_F(DialogLayout, EveryPageHasContentAndWholeCaptions) {
  // The shop example supplies the entities, attributes and relationships that the cases index
  // into.
  TDesignerWindow* d = Frame().OpenFile(ExampleModel("shop.qex").string());
  ASSERT_NE(d, nullptr);
  for (const TDialogCase& c : Cases(Global())) {
    std::unique_ptr<QDialog> dialog = c.Make(d->Model());
    ASSERT_NE(dialog, nullptr) << c.Name;
    dialog->show();
    // Processing events lets the shown dialog lay out before any sizes are read.
    QApplication::processEvents();
    auto* tabs = dialog->findChild<QTabWidget*>(QStringLiteral("tabs"));
    // A dialog without a QTabWidget named tabs is treated as one page: the dialog itself.
    const int pages = tabs ? tabs->count() : 1;
    for (int i = 0; i < pages; ++i) {
      if (tabs) tabs->setCurrentIndex(i);
      // Switching tabs needs another round of events so the new page is shown and laid out.
      QApplication::processEvents();
      QWidget& page = tabs ? *tabs->widget(i) : *dialog;
      const std::string where =
          std::string(c.Name) + (tabs ? " / " + tabs->tabText(i).toStdString() : std::string());
      // Any child widget counts as content, and so does a page that is itself a scroll area.
      const bool hasContent =
          !page.findChildren<QWidget*>().isEmpty() || page.inherits("QAbstractScrollArea");
      EXPECT_TRUE(hasContent) << where << " is empty";
      EXPECT_EQ(std::vector<std::string>(), ClippedCaptions(*dialog)) << where;
      // File names join the case name and the page index, for example attribute-0.png and
      // attribute-1.png.
      SaveScreenshot(*dialog, (std::string(c.Name) + "-" + std::to_string(i) + ".png").c_str());
    }
    // Rejecting ends the dialog, and the unique_ptr destroys it at the end of this iteration.
    dialog->reject();
  }
  // Ui.Messages stays empty only if no case raised a message box while being built or shown.
  EXPECT_TRUE(Ui.Messages.empty());
}

}  // namespace
