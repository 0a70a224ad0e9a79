/*
 * Edits the model's text objects through one tree and one shared editor. Fill rebuilds the tree as
 * five fixed group headings whose children carry a group index and an object ID in item data.
 * SourceOf maps an item back to the live text, Enabled flag and name in the model, and ShowCurrent
 * copies them into the editor. m_Filling mutes change signals while the dialog writes to its own
 * widgets, and m_Dirty records user edits to the shown item until ConfirmEdit writes them back or
 * LeaveEdit discards them. Add, rename and delete change the model at once and mark it modified.
 */
#include "app/dialogs/TextObjectsDialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Entity.h"
#include "core/TextObject.h"
#include "core/Trigger.h"
#include "core/model.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// Every tree item stores its group index under kGroupRole and its object ID under kIdRole. Group
// headings store -1 as their ID, which SourceOf treats as no object.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;
// Both arrays are indexed by TGroup, so their order must follow gTriggers to gOthers. kNewNames
// are Format patterns filled with a running count; the user-triggers entry is never used because
// AddObject refuses that group.
const char* const kGroupNames[] = {"Triggers", "Procedures", "Views", "User triggers", "Others"};
const char* const kNewNames[] = {"Trigger%d", "Procedure%d", "View%d", "", "TextObject%d"};

// Maps a tree group to the value stored in TTrigger::Type. Every group other than procedures and
// views falls back to ttTrigger, and callers only pass the three trigger groups.
std::uint8_t TriggerType(int group) {
  return group == TTextObjectsDialog::gProcedures ? ttProcedure
         : group == TTextObjectsDialog::gViews    ? ttView
                                                  : ttTrigger;
}

}  // namespace

// Builds the tree on the left and the editor, Enabled switch and command buttons on the right,
// wires the signals, then fills the tree and selects a first object.
TTextObjectsDialog::TTextObjectsDialog(TModel& model, QWidget* parent)
    : TEditDialogBase(QStringLiteral("Text objects"), parent), m_Model(model) {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("Text objects"), layout);
  auto* splitter = new QSplitter(page);
  m_Tree = new QTreeWidget(splitter);
  m_Tree->setObjectName(QStringLiteral("tree"));
  m_Tree->setHeaderHidden(true);
  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  m_Editor = new QPlainTextEdit(right);
  m_Editor->setObjectName(QStringLiteral("content"));
  m_Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
  m_Enabled = new QCheckBox(QStringLiteral("Enabled"), right);
  m_Enabled->setObjectName(QStringLiteral("enabled"));
  rightLayout->addWidget(m_Editor, 1);
  auto* row = new QHBoxLayout;
  row->addWidget(m_Enabled);
  row->addStretch();
  // Creates a button with an object name in the bottom row, to the right of the Enabled switch and
  // stretch.
  auto button = [&](const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromLatin1(text), right);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
  };
  // Add uses the group of the current item, whether heading or child, so a new object lands in the
  // group being viewed. With nothing current it adds a trigger.
  connect(button("&Add", "add"), &QPushButton::clicked, this, [this] {
    QTreeWidgetItem* item = m_Tree->currentItem();
    AddObject(item ? static_cast<TGroup>(item->data(0, kGroupRole).toInt()) : gTriggers);
  });
  connect(button("&Rename", "rename"), &QPushButton::clicked, this, [this] { RenameCurrent(); });
  connect(button("&Delete", "delete"), &QPushButton::clicked, this, [this] { DeleteCurrent(); });
  connect(button("&Confirm", "confirm"), &QPushButton::clicked, this, [this] { ConfirmEdit(); });
  rightLayout->addLayout(row);
  splitter->setStretchFactor(1, 1);
  layout->addWidget(splitter);
  // Programmatic text changes happen inside ShowCurrent under m_Filling and must not count as
  // edits. With no item shown there is nothing to mark dirty.
  connect(m_Editor, &QPlainTextEdit::textChanged, this, [this] {
    if (!m_Filling && m_Shown) m_Dirty = true;
  });
  connect(m_Enabled, &QCheckBox::toggled, this, [this] {
    if (!m_Filling && m_Shown) m_Dirty = true;
  });
  connect(m_Tree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
            // Refill and revert both run with m_Filling set, and now == m_Shown means the item is
            // already on display. If the user keeps an unconfirmed edit, the previous item is made
            // current again under m_Filling so this handler does not re-enter and the edit stays
            // in the editor.
            if (m_Filling || now == m_Shown) return;
            if (!LeaveEdit()) {
              m_Filling = true;
              m_Tree->setCurrentItem(before);
              m_Filling = false;
              return;
            }
            ShowCurrent();
          });
  OkBecomesClose();
  // Fill ends by showing whatever is current. The loop below then makes the first child of the
  // first non-empty group current, and currentItemChanged shows it because m_Dirty is still false.
  Fill();
  // The first object with a text is shown at once.
  for (int g = 0; g < m_Tree->topLevelItemCount(); ++g)
    if (m_Tree->topLevelItem(g)->childCount() > 0) {
      m_Tree->setCurrentItem(m_Tree->topLevelItem(g)->child(0));
      break;
    }
  splitter->setSizes({220, 460});
  resize(700, 460);
}

// Rebuilds the whole tree from the model. m_Shown is reset because clear() deletes the item it
// points to, and currentItemChanged is ignored under m_Filling. Triggers go to the group matching
// their Type, each entity gets one child under user triggers keyed by the entity ID, and text
// objects go under others.
void TTextObjectsDialog::Fill() {
  m_Filling = true;
  m_Tree->clear();
  m_Shown = nullptr;
  QTreeWidgetItem* groups[5];
  for (int g = 0; g < 5; ++g) {
    groups[g] = new QTreeWidgetItem(m_Tree, {QString::fromLatin1(kGroupNames[g])});
    groups[g]->setData(0, kGroupRole, g);
    groups[g]->setData(0, kIdRole, -1);
  }
  auto add = [](QTreeWidgetItem* parent, int group, std::int32_t id, const std::string& name) {
    auto* item = new QTreeWidgetItem(parent, {QString::fromStdString(name)});
    item->setData(0, kGroupRole, group);
    item->setData(0, kIdRole, id);
  };
  for (const TTrigger* t : m_Model.Triggers) {
    const int group = t->Type == ttProcedure ? gProcedures : t->Type == ttView ? gViews : gTriggers;
    add(groups[group], group, t->ID, t->Name);
  }
  for (const TEntity* e : m_Model.Entities)
    add(groups[gUserTriggers], gUserTriggers, e->ID, e->Name);
  for (const TTextObject* o : m_Model.TextObjects) add(groups[gOthers], gOthers, o->ID, o->Name);
  m_Tree->expandAll();
  m_Filling = false;
  // Shows the tree's current item after the rebuild, or empties and disables the editor when there
  // is none.
  ShowCurrent();
}

// Returns null, with both outputs null, for no item, a heading (ID -1) or an ID no longer in the
// model. User triggers yield only the entity's UserTrigger text and leave enabled and name null;
// this is how rename and delete skip them and why the Enabled box stays disabled. Every other
// group is looked up among the triggers.
TStrings* TTextObjectsDialog::SourceOf(QTreeWidgetItem* item, bool** enabled, std::string** name) {
  *enabled = nullptr;
  *name = nullptr;
  if (!item) return nullptr;
  const int group = item->data(0, kGroupRole).toInt();
  const std::int32_t id = item->data(0, kIdRole).toInt();
  if (id < 0) return nullptr;
  if (group == gUserTriggers) {
    TEntity* e = m_Model.Entities.FindById(id);
    return e ? &e->UserTrigger : nullptr;
  }
  if (group == gOthers) {
    TTextObject* o = m_Model.TextObjects.FindById(id);
    if (!o) return nullptr;
    *enabled = &o->Enabled;
    *name = &o->Name;
    return &o->Source;
  }
  TTrigger* t = m_Model.Triggers.FindById(id);
  if (!t) return nullptr;
  *enabled = &t->Enabled;
  *name = &t->Name;
  return &t->Source;
}

// Loads the current item into the editor and resets m_Dirty. m_Filling keeps the resulting
// textChanged and toggled signals from marking it dirty. The stored lines are joined with
// newlines.
void TTextObjectsDialog::ShowCurrent() {
  m_Filling = true;
  m_Shown = m_Tree->currentItem();
  bool* enabled = nullptr;
  std::string* name = nullptr;
  const TStrings* source = SourceOf(m_Shown, &enabled, &name);
  QStringList lines;
  if (source)
    for (const std::string& l : *source) lines << QString::fromStdString(l);
  m_Editor->setPlainText(lines.join(QLatin1Char('\n')));
  m_Editor->setEnabled(source != nullptr);
  m_Enabled->setChecked(enabled && *enabled);
  m_Enabled->setEnabled(enabled != nullptr);
  m_Dirty = false;
  m_Filling = false;
}

// Returns true when nothing is unconfirmed or the user agrees to drop it. Only m_Dirty is cleared;
// the edited text stays in the editor until something reloads it.
bool TTextObjectsDialog::LeaveEdit() {
  if (!m_Dirty) return true;
  if (UserInteraction().ShowMessage(TMessageKind::Confirmation, kMsgAbortEdit, mbYes | mbNo) !=
      TModalResult::Yes)
    return false;
  m_Dirty = false;
  return true;
}

// Returns false when the group has no child with that ID. It also returns false when the
// currentItemChanged handler refused the change because the user kept an unconfirmed edit.
bool TTextObjectsDialog::Select(TGroup group, std::int32_t id) {
  for (int g = 0; g < m_Tree->topLevelItemCount(); ++g) {
    QTreeWidgetItem* top = m_Tree->topLevelItem(g);
    if (top->data(0, kGroupRole).toInt() != group) continue;
    for (int i = 0; i < top->childCount(); ++i)
      if (top->child(i)->data(0, kIdRole).toInt() == id) {
        m_Tree->setCurrentItem(top->child(i));
        return m_Tree->currentItem() == top->child(i);
      }
  }
  return false;
}

// Writes the editor text and the Enabled switch back into the shown object; for a user trigger
// only the text is written. Does nothing when no object is shown.
void TTextObjectsDialog::ConfirmEdit() {
  bool* enabled = nullptr;
  std::string* name = nullptr;
  TStrings* source = SourceOf(m_Shown, &enabled, &name);
  if (!source) return;
  *source = LinesOf(*m_Editor);
  if (enabled) *enabled = m_Enabled->isChecked();
  m_Dirty = false;
  m_Model.SetModified(true);
}

// The proposed name counts existing objects of the target trigger type plus one; for example, two
// procedures give Procedure3. Text objects count the whole list. After adding, the tree is rebuilt
// and the new item is selected.
void TTextObjectsDialog::AddObject(TGroup group) {
  if (group == gUserTriggers || !LeaveEdit()) return;
  const int count = group == gOthers ? m_Model.TextObjects.Count() + 1 : [&] {
    int n = 1;
    for (const TTrigger* t : m_Model.Triggers)
      if (t->Type == TriggerType(group)) ++n;
    return n;
  }();
  const std::optional<std::string> name = AskName(
      QStringLiteral("Enter name"), QString::fromStdString(Format(kNewNames[group], count)));
  // Trim only tests for blank input; the name is stored as typed.
  if (!name || Trim(*name).empty()) return;
  std::int32_t id = 0;
  if (group == gOthers) {
    TTextObject* o = m_Model.TextObjects.AddNew();
    o->Name = *name;
    id = o->ID;
  } else {
    TTrigger* t = m_Model.Triggers.AddNew();
    t->Name = *name;
    t->Type = TriggerType(group);
    id = t->ID;
  }
  m_Model.SetModified(true);
  m_Dirty = false;
  Fill();
  Select(group, id);
}

// Changes the model name and the shown item's label in place without refilling, so the selection
// and any unconfirmed edit are kept. Headings and user triggers have no name and are skipped.
void TTextObjectsDialog::RenameCurrent() {
  bool* enabled = nullptr;
  std::string* name = nullptr;
  SourceOf(m_Shown, &enabled, &name);
  if (!name) return;
  const std::optional<std::string> newName =
      AskName(QStringLiteral("Enter new name"), QString::fromStdString(*name));
  if (!newName || Trim(*newName).empty()) return;
  *name = *newName;
  m_Shown->setText(0, QString::fromStdString(*newName));
  m_Model.SetModified(true);
}

// Only triggers, procedures, views and others reach the removal, since SourceOf gives no name for
// user triggers or headings. No and Cancel both keep the object. Fill then rebuilds the tree and
// drops any unconfirmed edit of the deleted item.
void TTextObjectsDialog::DeleteCurrent() {
  bool* enabled = nullptr;
  std::string* name = nullptr;
  SourceOf(m_Shown, &enabled, &name);
  if (!name) return;
  if (UserInteraction().ShowMessage(TMessageKind::Confirmation, Format(kMsgDelete, *name),
                                    mbYes | mbNo | mbCancel) != TModalResult::Yes)
    return;
  const int group = m_Shown->data(0, kGroupRole).toInt();
  const std::int32_t id = m_Shown->data(0, kIdRole).toInt();
  if (group == gOthers)
    m_Model.TextObjects.RemoveById(id);
  else
    m_Model.Triggers.RemoveById(id);
  m_Model.SetModified(true);
  m_Dirty = false;
  Fill();
}

// Lets the dialog close unless there is an unconfirmed edit and the user answers anything but Yes.
bool TTextObjectsDialog::Validate() {
  if (!m_Dirty) return true;
  return UserInteraction().ShowMessage(TMessageKind::Warning, kMsgCloseUnconfirmed,
                                       mbYes | mbNo | mbCancel) == TModalResult::Yes;
}

// Escape and the window close go through reject, so they ask the same question as Validate.
void TTextObjectsDialog::reject() {
  if (Validate()) QDialog::reject();
}
