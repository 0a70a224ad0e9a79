/*
 * Edits one entity, with its attributes, indexes and alternate keys, as a single unit. The
 * constructor deep-copies the entity's attributes, and each index and key with its items, into
 * working lists. The pages and their commands change only those copies and record the IDs of
 * stored objects that are removed. Nested dialogs always receive a fresh copy, so cancelling one
 * changes nothing. OK runs Problems through the soft confirmation; Save then writes the entity,
 * applies removals, assigns, appends and reorders in the model, rebuilds caches, synchronizes the
 * entity and notifies listeners.
 */
#include "app/dialogs/EntityDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>

#include "app/dialogs/AlterKeyDialog.h"
#include "app/dialogs/AttributeDialog.h"
#include "app/dialogs/IndexDialog.h"
#include "app/dialogs/NameChecks.h"
#include "app/dialogs/ToDoDialogs.h"
#include "app/dialogs/UserVariablesEditor.h"
#include "core/DataTypeRules.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relace.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "gen/DDLPreview.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// Comparison key for names: trimmed and upper-cased, so " Customer" and "CUSTOMER" count as the
// same name.
std::string Key(const std::string& name) {
  return UpperCase(Trim(name));
}

// Builds a read-only table with no rows yet and one column per header, selecting whole single
// rows; the Fill methods supply its rows.
QTableWidget* NewTable(QWidget* parent, const char* name, const QStringList& headers) {
  auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
  table->setObjectName(QString::fromLatin1(name));
  table->setHorizontalHeaderLabels(headers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->horizontalHeader()->setStretchLastSection(true);
  table->verticalHeader()->hide();
  return table;
}

// Each cell gets a new item owned by the table, replacing any item that was already in that cell.
void SetRow(QTableWidget* table, int row, const QStringList& cells) {
  for (int c = 0; c < cells.size(); ++c) table->setItem(row, c, new QTableWidgetItem(cells[c]));
}

QVBoxLayout* CommandColumn(QHBoxLayout* row) {
  auto* column = new QVBoxLayout;
  row->addLayout(column);
  return column;
}

QPushButton* Command(QWidget* parent, QVBoxLayout* column, const char* text, const char* name) {
  auto* b = new QPushButton(QString::fromLatin1(text), parent);
  b->setObjectName(QString::fromLatin1(name));
  column->addWidget(b);
  return b;
}

// Makes a deep working copy bound to the given model; every edit in this dialog goes to such
// copies until Save.
template <class T>
std::unique_ptr<T> CopyOf(TModel& model, const T& source) {
  auto copy = std::make_unique<T>(&model);
  copy->Assign(source);
  return copy;
}

}  // namespace

TEntityDialog::TEntityDialog(TModel& model, TEntity& entity, QWidget* parent)
    : TEditDialogBase(QStringLiteral("Entity"), parent), m_Model(model), m_Entity(entity) {
  // The working lists keep the model's order; Save later applies the attribute list's order to the
  // model.
  for (TAttribute* a : model.Attributes)
    if (a->EntityId == entity.ID) m_Attributes.push_back(CopyOf(model, *a));
  for (TIndex* x : model.Indexes) {
    if (x->EntityId != entity.ID) continue;
    // The third field is IsNew; stored indexes start as false, so deleting one records its ID for
    // Save.
    TIndexWork work{CopyOf(model, *x), {}, false};
    for (TIndex_Item* i : IndexItemsOf(model, x->ID)) work.Items.push_back(CopyOf(model, *i));
    m_Indexes.push_back(std::move(work));
  }
  for (TAlterKey* k : model.AlterKeys) {
    if (k->EntityId != entity.ID) continue;
    TAlterKeyWork work{CopyOf(model, *k), {}, false};
    for (TAlterKeyItem* i : AlterKeyItemsOf(model, k->ID)) work.Items.push_back(CopyOf(model, *i));
    m_AlterKeys.push_back(std::move(work));
  }

  // Entity page: names and the attributes.
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("&Attributes"), layout);
  auto* form = new QFormLayout;
  m_Name = new QLineEdit(QString::fromStdString(entity.Name), page);
  m_Name->setObjectName(QStringLiteral("entityName"));
  m_Table = new QLineEdit(QString::fromStdString(entity.TableName), page);
  m_Table->setObjectName(QStringLiteral("tableName"));
  m_PKConstraint = new QLineEdit(QString::fromStdString(entity.PKConstraint), page);
  m_PKConstraint->setObjectName(QStringLiteral("pkConstraint"));
  m_Generate = new QCheckBox(QStringLiteral("&Generate"), page);
  m_Generate->setObjectName(QStringLiteral("generate"));
  m_Generate->setChecked(entity.Generate);
  form->addRow(QStringLiteral("&Entity name"), m_Name);
  form->addRow(QStringLiteral("&Table name"), m_Table);
  form->addRow(QStringLiteral("Primary key &constraint"), m_PKConstraint);
  form->addRow(QString(), m_Generate);
  layout->addLayout(form);
  // The table name follows the entity name only while it still equals the name derived from the
  // current entity name. For example, if a table was renamed by hand, its table name stays the
  // same when the entity name changes. Typing into the table field ends the following for the rest
  // of the dialog.
  m_TableFollowsName = entity.TableName == model.TableNameFor(entity.Name);
  // textEdited fires only when the user types, so the setText below does not clear the follow
  // flag.
  connect(m_Name, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (m_TableFollowsName)
      m_Table->setText(QString::fromStdString(m_Model.TableNameFor(text.toStdString())));
  });
  connect(m_Table, &QLineEdit::textEdited, this, [this] { m_TableFollowsName = false; });

  auto* attributeRow = new QHBoxLayout;
  m_AttributeTable =
      NewTable(page, "attributes",
               {QStringLiteral("Key"), QStringLiteral("Name"), QStringLiteral("Data type"),
                QStringLiteral("Not null"), QStringLiteral("Column name")});
  attributeRow->addWidget(m_AttributeTable, 1);
  QVBoxLayout* commands = CommandColumn(attributeRow);
  connect(Command(page, commands, "&Add", "addAttribute"), &QPushButton::clicked, this,
          [this] { AddAttribute(); });
  connect(Command(page, commands, "&Edit", "editAttribute"), &QPushButton::clicked, this,
          [this] { EditAttribute(m_AttributeTable->currentRow()); });
  connect(Command(page, commands, "&Delete", "deleteAttribute"), &QPushButton::clicked, this,
          [this] { DeleteAttribute(m_AttributeTable->currentRow()); });
  connect(Command(page, commands, "&Up", "attributeUp"), &QPushButton::clicked, this,
          [this] { MoveAttribute(m_AttributeTable->currentRow(), -1); });
  connect(Command(page, commands, "Do&wn", "attributeDown"), &QPushButton::clicked, this,
          [this] { MoveAttribute(m_AttributeTable->currentRow(), 1); });
  commands->addStretch();
  connect(m_AttributeTable, &QTableWidget::cellDoubleClicked, this,
          [this](int row) { EditAttribute(row); });
  layout->addLayout(attributeRow, 1);

  // Indexes.
  page = AddPage(QStringLiteral("&Indexes"), layout);
  auto* indexRow = new QHBoxLayout;
  m_IndexTable =
      NewTable(page, "indexes",
               {QStringLiteral("Name"), QStringLiteral("Columns"), QStringLiteral("Unique")});
  indexRow->addWidget(m_IndexTable, 1);
  commands = CommandColumn(indexRow);
  connect(Command(page, commands, "&Add", "addIndex"), &QPushButton::clicked, this,
          [this] { AddIndex(); });
  connect(Command(page, commands, "&Edit", "editIndex"), &QPushButton::clicked, this,
          [this] { EditIndex(m_IndexTable->currentRow()); });
  connect(Command(page, commands, "&Delete", "deleteIndex"), &QPushButton::clicked, this, [this] {
    // With no selection the row is -1 and nothing happens. Only stored indexes are recorded for
    // removal; a new one exists only in this list.
    const int row = m_IndexTable->currentRow();
    if (row < 0) return;
    if (!m_Indexes[static_cast<std::size_t>(row)].IsNew)
      m_RemovedIndexes.push_back(m_Indexes[static_cast<std::size_t>(row)].Index->ID);
    m_Indexes.erase(m_Indexes.begin() + row);
    FillIndexes();
  });
  commands->addStretch();
  connect(m_IndexTable, &QTableWidget::cellDoubleClicked, this,
          [this](int row) { EditIndex(row); });
  layout->addLayout(indexRow);

  // Alternate keys.
  page = AddPage(QStringLiteral("Alternate &Keys"), layout);
  auto* keyRow = new QHBoxLayout;
  m_AlterKeyTable = NewTable(
      page, "alterKeys",
      {QStringLiteral("Name"), QStringLiteral("Physical name"), QStringLiteral("Columns")});
  keyRow->addWidget(m_AlterKeyTable, 1);
  commands = CommandColumn(keyRow);
  connect(Command(page, commands, "&Add", "addAlterKey"), &QPushButton::clicked, this,
          [this] { AddAlterKey(); });
  connect(Command(page, commands, "&Edit", "editAlterKey"), &QPushButton::clicked, this,
          [this] { EditAlterKey(m_AlterKeyTable->currentRow()); });
  connect(Command(page, commands, "&Delete", "deleteAlterKey"), &QPushButton::clicked, this,
          [this] {
            const int row = m_AlterKeyTable->currentRow();
            if (row < 0) return;
            if (!m_AlterKeys[static_cast<std::size_t>(row)].IsNew)
              m_RemovedAlterKeys.push_back(m_AlterKeys[static_cast<std::size_t>(row)].Key->ID);
            m_AlterKeys.erase(m_AlterKeys.begin() + row);
            FillAlterKeys();
          });
  commands->addStretch();
  connect(m_AlterKeyTable, &QTableWidget::cellDoubleClicked, this,
          [this](int row) { EditAlterKey(row); });
  layout->addLayout(keyRow);

  // Storage and triggers are plain text pages filled from the entity's line lists; WriteEntity
  // reads them back.
  m_Storage = AddTextPage(QStringLiteral("&Storage"), QStringLiteral("storage"), entity.Storage);
  m_Triggers =
      AddTextPage(QStringLiteral("&Triggers"), QStringLiteral("userTriggers"), entity.UserTrigger);

  // Relationships, read only.
  page = AddPage(QStringLiteral("&Relationships"), layout);
  auto* parents = new QListWidget(page);
  parents->setObjectName(QStringLiteral("parents"));
  auto* children = new QListWidget(page);
  children->setObjectName(QStringLiteral("children"));
  // A relationship whose other entity is missing is left out; a relationship from the entity to
  // itself appears in both lists.
  for (TRelace* r : model.Relations) {
    const TEntity* from = model.Entities.FindById(r->ParentEntityId);
    const TEntity* child = model.Entities.FindById(r->ChildEntityId);
    if (r->ChildEntityId == entity.ID && from)
      parents->addItem(QStringLiteral("%1 (%2)").arg(QString::fromStdString(from->Name),
                                                     QString::fromStdString(r->Name)));
    if (r->ParentEntityId == entity.ID && child)
      children->addItem(QStringLiteral("%1 (%2)").arg(QString::fromStdString(child->Name),
                                                      QString::fromStdString(r->Name)));
  }
  layout->addWidget(new QLabel(QStringLiteral("Parents"), page));
  layout->addWidget(parents);
  layout->addWidget(new QLabel(QStringLiteral("Children"), page));
  layout->addWidget(children);

  m_Comments =
      AddTextPage(QStringLiteral("&Comments"), QStringLiteral("comments"), entity.Description);
  m_Notes = AddTextPage(QStringLiteral("&Notes"), QStringLiteral("notes"), entity.Notes);
  m_Variables = AddAdvancedPage(entity.UserVariables);
  AddDdlPage();

  // The to-do list opens modally over this dialog, and its result is ignored.
  connect(AddButton(QStringLiteral("To-Do list"), QStringLiteral("toDoList")),
          &QPushButton::clicked, this, [this] {
            TToDoListDialog list(m_Model, this);
            list.exec();
          });
  // The tables are filled only after every page exists.
  FillAttributes();
  FillIndexes();
  FillAlterKeys();
  m_Name->setFocus();
  resize(860, 520);
}

TEntityDialog::~TEntityDialog() = default;

// Returns raw pointers into the working attributes, valid until m_Attributes changes; the index
// and key dialogs choose columns from these, including attributes not yet saved.
TAttributeChoices TEntityDialog::Choices() const {
  TAttributeChoices choices;
  for (const auto& a : m_Attributes) choices.push_back(a.get());
  return choices;
}

void TEntityDialog::FillAttributes() {
  m_AttributeTable->setRowCount(static_cast<int>(m_Attributes.size()));
  for (int row = 0; row < static_cast<int>(m_Attributes.size()); ++row) {
    const TAttribute& a = *m_Attributes[static_cast<std::size_t>(row)];
    // The key column shows "PK", "FK" or, for a primary key that is also a foreign key, "PK,FK".
    QString key = a.PK ? QStringLiteral("PK") : QString();
    if (a.IsForeignKey()) key += key.isEmpty() ? QStringLiteral("FK") : QStringLiteral(",FK");
    SetRow(m_AttributeTable, row,
           {key, QString::fromStdString(a.RoleOrName()),
            QString::fromStdString(SQLDataType(m_Model, a)),
            a.NotNull ? QStringLiteral("NOT NULL") : QString(), QString::fromStdString(a.ColName)});
  }
  m_AttributeTable->resizeColumnsToContents();
}

void TEntityDialog::FillIndexes() {
  m_IndexTable->setRowCount(static_cast<int>(m_Indexes.size()));
  for (int row = 0; row < static_cast<int>(m_Indexes.size()); ++row) {
    const TIndexWork& w = m_Indexes[static_cast<std::size_t>(row)];
    QStringList columns;
    // Column names follow the item order; an item whose attribute is not among the working
    // attributes adds nothing. A non-standard index shows its expression instead of columns.
    for (const auto& i : w.Items)
      for (const auto& a : m_Attributes)
        if (a->ID == i->AttributeId) columns << QString::fromStdString(a->RoleOrName());
    SetRow(m_IndexTable, row,
           {QString::fromStdString(w.Index->Name),
            w.Index->Standard ? columns.join(QStringLiteral(","))
                              : QString::fromStdString(w.Index->Expression),
            w.Index->Unique ? QStringLiteral("Unique") : QString()});
  }
  m_IndexTable->resizeColumnsToContents();
}

void TEntityDialog::FillAlterKeys() {
  m_AlterKeyTable->setRowCount(static_cast<int>(m_AlterKeys.size()));
  for (int row = 0; row < static_cast<int>(m_AlterKeys.size()); ++row) {
    const TAlterKeyWork& w = m_AlterKeys[static_cast<std::size_t>(row)];
    QStringList columns;
    for (const auto& i : w.Items)
      for (const auto& a : m_Attributes)
        if (a->ID == i->AttributeId) columns << QString::fromStdString(a->RoleOrName());
    SetRow(m_AlterKeyTable, row,
           {QString::fromStdString(w.Key->Name), QString::fromStdString(w.Key->AlterKeyName),
            columns.join(QStringLiteral(","))});
  }
  m_AlterKeyTable->resizeColumnsToContents();
}

void TEntityDialog::AddAttribute() {
  // Loops while the attribute dialog's add-another choice is set, adding one new attribute per
  // round; cancelling any round ends the loop without adding that round's attribute.
  for (;;) {
    auto a = std::make_unique<TAttribute>(&m_Model);
    a->ID = m_Model.Attributes.NextId();
    a->EntityId = m_Entity.ID;
    // With no database definition, the data type ID is 0.
    a->DataTypeId = m_Model.Definition ? m_Model.Definition->DefaultTypeId() : 0;
    a->MarkAdded();
    // The attribute dialog sees the entity as it is currently edited, names included, not the
    // stored one.
    TEntity edited(&m_Model);
    WriteEntity(edited);
    TAttributeDialog dialog(m_Model, edited, *a, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // Marked as added so a later delete knows there is no stored counterpart to remove.
    a->EditState = esAdded;
    m_Attributes.push_back(std::move(a));
    FillAttributes();
    // Selects the new last row at its name column.
    m_AttributeTable->setCurrentCell(static_cast<int>(m_Attributes.size()) - 1, 1);
    if (!dialog.AddAnother()) return;
  }
}

void TEntityDialog::EditAttribute(int row) {
  // Rows out of range, including -1 when nothing is selected, are ignored.
  if (row < 0 || row >= static_cast<int>(m_Attributes.size())) return;
  TAttribute& a = *m_Attributes[static_cast<std::size_t>(row)];
  auto copy = CopyOf(m_Model, a);
  TEntity edited(&m_Model);
  WriteEntity(edited);
  TAttributeDialog dialog(m_Model, edited, *copy, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The working attribute keeps its edit state across Assign, so an attribute not yet saved stays
  // esAdded.
  const std::uint8_t state = a.EditState;
  a.Assign(*copy);
  a.EditState = state;
  a.MarkModified();
  FillAttributes();
  // Choosing add-another continues with AddAttribute's loop.
  if (dialog.AddAnother()) AddAttribute();
}

bool TEntityDialog::DeleteAttribute(int row) {
  if (row < 0 || row >= static_cast<int>(m_Attributes.size())) return false;
  const TAttribute& a = *m_Attributes[static_cast<std::size_t>(row)];
  // The dialog refuses, with an error and false, to delete a foreign key attribute or any
  // attribute used by an item of a working index or alternate key; the order of the checks decides
  // which message appears.
  if (a.IsForeignKey()) {
    UserInteraction().ShowMessage(TMessageKind::Error, kMsgDeleteForeignKey, mbOK);
    return false;
  }
  for (const TIndexWork& w : m_Indexes)
    for (const auto& i : w.Items)
      if (i->AttributeId == a.ID) {
        UserInteraction().ShowMessage(TMessageKind::Error, Format(kMsgDeleteIndexed, a.Name), mbOK);
        return false;
      }
  for (const TAlterKeyWork& w : m_AlterKeys)
    for (const auto& i : w.Items)
      if (i->AttributeId == a.ID) {
        UserInteraction().ShowMessage(
            TMessageKind::Error, Format(kMsgDeleteAlterKey, a.Name, std::string("\r\n")), mbOK);
        return false;
      }
  // Only attributes already in the model are recorded for removal.
  if (a.EditState != esAdded) m_RemovedAttributes.push_back(a.ID);
  m_Attributes.erase(m_Attributes.begin() + row);
  FillAttributes();
  return true;
}

void TEntityDialog::MoveAttribute(int row, int step) {
  const int target = row + step;
  // Moving the first row up or the last row down does nothing; on success the selection follows
  // the moved attribute.
  if (row < 0 || target < 0 || target >= static_cast<int>(m_Attributes.size())) return;
  std::swap(m_Attributes[static_cast<std::size_t>(row)],
            m_Attributes[static_cast<std::size_t>(target)]);
  FillAttributes();
  m_AttributeTable->setCurrentCell(target, 1);
}

void TEntityDialog::AddIndex() {
  // New indexes are flagged IsNew, so deleting one before saving records nothing; the ID is
  // assigned now so the index's items can refer to it.
  TIndexWork work{std::make_unique<TIndex>(&m_Model), {}, true};
  work.Index->ID = m_Model.Indexes.NextId();
  work.Index->EntityId = m_Entity.ID;
  TIndexDialog dialog(m_Model, work, Choices(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_Indexes.push_back(std::move(work));
  FillIndexes();
}

void TEntityDialog::EditIndex(int row) {
  if (row < 0 || row >= static_cast<int>(m_Indexes.size())) return;
  TIndexWork& target = m_Indexes[static_cast<std::size_t>(row)];
  // A deep copy, items included, leaves the working index untouched if the index dialog is
  // cancelled; accepting replaces it whole, keeping IsNew.
  TIndexWork copy{CopyOf(m_Model, *target.Index), {}, target.IsNew};
  for (const auto& i : target.Items) copy.Items.push_back(CopyOf(m_Model, *i));
  TIndexDialog dialog(m_Model, copy, Choices(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  target = std::move(copy);
  FillIndexes();
}

void TEntityDialog::AddAlterKey() {
  TAlterKeyWork work{std::make_unique<TAlterKey>(&m_Model), {}, true};
  work.Key->ID = m_Model.AlterKeys.NextId();
  work.Key->EntityId = m_Entity.ID;
  // The default name embeds the ID, so ID 7 gives "Alter Key7"; the physical name is derived from
  // it.
  work.Key->Name = Format("Alter Key%d", work.Key->ID);
  work.Key->AlterKeyName = DefaultAlterKeyName(m_Model, work.Key->Name);
  TAlterKeyDialog dialog(m_Model, work, Choices(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_AlterKeys.push_back(std::move(work));
  FillAlterKeys();
}

void TEntityDialog::EditAlterKey(int row) {
  if (row < 0 || row >= static_cast<int>(m_AlterKeys.size())) return;
  TAlterKeyWork& target = m_AlterKeys[static_cast<std::size_t>(row)];
  TAlterKeyWork copy{CopyOf(m_Model, *target.Key), {}, target.IsNew};
  for (const auto& i : target.Items) copy.Items.push_back(CopyOf(m_Model, *i));
  TAlterKeyDialog dialog(m_Model, copy, Choices(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  target = std::move(copy);
  FillAlterKeys();
}

// Collects every message; Validate decides what is done with them.
std::vector<std::string> TEntityDialog::Problems() const {
  std::vector<std::string> problems;
  // Duplicate lines keep being counted past the limit, but only the first kMaxDuplicateLines are
  // listed.
  int duplicates = 0;
  auto addDuplicate = [&](std::string message) {
    if (duplicates++ < kMaxDuplicateLines) problems.push_back(std::move(message));
  };
  // Each attribute is compared with every earlier one through Key on the role or name, so a name
  // that occurs three times gives three lines: pairs (0,1), (0,2) and (1,2).
  for (std::size_t j = 1; j < m_Attributes.size(); ++j)
    for (std::size_t i = 0; i < j; ++i)
      if (Key(m_Attributes[i]->RoleOrName()) == Key(m_Attributes[j]->RoleOrName()))
        addDuplicate(Format(kMsgDuplicateAttribute, Trim(m_Attributes[j]->RoleOrName())));
  // Column names are checked the same way; two empty column names also count as duplicates.
  for (std::size_t j = 1; j < m_Attributes.size(); ++j)
    for (std::size_t i = 0; i < j; ++i)
      if (Key(m_Attributes[i]->ColName) == Key(m_Attributes[j]->ColName))
        addDuplicate(
            Format(kMsgDuplicateColumn, m_Attributes[j]->ColName, m_Attributes[j]->RoleOrName()));
  const std::string name = m_Name->text().toStdString();
  const std::string table = m_Table->text().toStdString();
  // The other entities are checked for the same name or table name; an empty field is not
  // compared, and each clashing entity adds its own line.
  for (const TEntity* e : m_Model.Entities) {
    if (e->ID == m_Entity.ID) continue;
    if (!Trim(name).empty() && Key(e->Name) == Key(name)) problems.push_back(kMsgDuplicateEntity);
    if (!Trim(table).empty() && Key(e->TableName) == Key(table))
      problems.push_back(kMsgDuplicateTable);
  }
  // An empty name is reported as such. The table name is checked against the database naming rules
  // only when it is present.
  if (Trim(name).empty()) problems.push_back(kMsgEmptyEntity);
  if (Trim(table).empty())
    problems.push_back(kMsgEmptyTable);
  else
    CheckDatabaseName(m_Model, TCheckedName::Table, table, problems);
  // Problems from the user variables editor are added last.
  for (const std::string& p : m_Variables->Problems()) problems.push_back(p);
  return problems;
}

bool TEntityDialog::Validate() {
  // Every problem here is soft: the user sees them all and can still save by answering Yes.
  return ConfirmSoftProblems(Problems());
}

// Starts from the stored entity so fields this dialog does not show keep their values, then
// overlays the edited ones; previews, nested dialogs and Save all use it.
void TEntityDialog::WriteEntity(TEntity& entity) const {
  entity.Assign(m_Entity);
  entity.Name = m_Name->text().toStdString();
  entity.TableName = m_Table->text().toStdString();
  entity.PKConstraint = m_PKConstraint->text().toStdString();
  entity.Generate = m_Generate->isChecked();
  entity.Storage = LinesOf(*m_Storage);
  entity.UserTrigger = LinesOf(*m_Triggers);
  entity.Description = LinesOf(*m_Comments);
  entity.Notes = LinesOf(*m_Notes);
}

// Builds the preview from the unsaved working objects; if the generator throws, the exception's
// message is returned as the preview text instead of escaping.
std::string TEntityDialog::PreviewDdl() {
  TEntity edited(&m_Model);
  WriteEntity(edited);
  TEntityPreviewObjects objects;
  objects.Entity = &edited;
  for (const auto& a : m_Attributes) objects.Attributes.push_back(a.get());
  for (const TIndexWork& w : m_Indexes) {
    objects.Indexes.push_back(w.Index.get());
    for (const auto& i : w.Items) objects.IndexItems.push_back(i.get());
  }
  for (const TAlterKeyWork& w : m_AlterKeys) {
    objects.AlterKeys.push_back(w.Key.get());
    for (const auto& i : w.Items) objects.AlterKeyItems.push_back(i.get());
  }
  try {
    return PreviewEntityDDL(m_Model, objects);
  } catch (const std::exception& e) {
    return e.what();
  }
}

void TEntityDialog::Save() {
  TModel& model = m_Model;
  // Captured before the entity is overwritten, since later steps find attributes by this entity
  // ID.
  const std::int32_t entityId = m_Entity.ID;
  {
    TEntity edited(&model);
    WriteEntity(edited);
    m_Entity.Assign(edited);
  }
  // The variables editor applies its changes to the entity's variable list that it was given.
  m_Variables->Apply();

  // Removals run first, indexes and keys before the attributes they may have used; an attribute is
  // deleted only if it is still in the model.
  for (std::int32_t id : m_RemovedIndexes) DeleteIndex(model, id);
  for (std::int32_t id : m_RemovedAlterKeys) DeleteAlterKey(model, id);
  for (std::int32_t id : m_RemovedAttributes)
    if (model.Attributes.FindById(id)) ::DeleteAttribute(model, id);

  // Attributes: the edited ones take the copies' fields, new ones are appended, then the
  // entity's attributes take the dialog's order in the places they hold in the list.
  for (const auto& a : m_Attributes) {
    // Attributes are matched by ID: a stored attribute takes the working fields, otherwise a copy
    // is appended at the end; both end up esUntouched.
    if (TAttribute* target = model.Attributes.FindById(a->ID)) {
      target->Assign(*a);
      target->EditState = esUntouched;
    } else {
      auto added = CopyOf(model, *a);
      added->EditState = esUntouched;
      model.Attributes.Append(std::move(added));
    }
  }
  // Holds, in ascending order, the list positions that this entity's attributes occupy, new ones
  // included.
  std::vector<int> places;
  for (int i = 0; i < model.Attributes.Count(); ++i)
    if (model.Attributes[i]->EntityId == entityId) places.push_back(i);
  std::map<std::int32_t, std::unique_ptr<TBase>> extracted;
  // Extracting from the back keeps the earlier positions valid.
  for (auto it = places.rbegin(); it != places.rend(); ++it) {
    std::unique_ptr<TBase> item = model.Attributes.Extract(*it);
    const std::int32_t id = item->ID;
    extracted.emplace(id, std::move(item));
  }
  // Reinserting in dialog order into the ascending positions refills the same slots. For example,
  // [X, a1, Y, a2, a3] with dialog order a3, a1, a2 becomes [X, Y] after extraction; inserts at 1,
  // 3 and 4 then give [X, a3, Y, a1, a2].
  std::size_t next = 0;
  for (const auto& a : m_Attributes) {
    auto found = extracted.find(a->ID);
    if (found == extracted.end()) continue;
    model.Attributes.Insert(places[next++], std::move(found->second));
    extracted.erase(found);
  }
  // Attributes the dialog does not show (none expected) keep their places after them.
  for (auto& [id, item] : extracted) model.Attributes.Insert(places[next++], std::move(item));

  // Indexes and alternate keys: fields assigned, items replaced.
  for (const TIndexWork& w : m_Indexes) {
    // Indexes are matched by ID in the same way. Each index's items are then replaced wholesale:
    // all of its stored items are removed and the working items are appended.
    if (TIndex* target = model.Indexes.FindById(w.Index->ID))
      target->Assign(*w.Index);
    else
      model.Indexes.Append(CopyOf(model, *w.Index));
    for (TIndex_Item* old : IndexItemsOf(model, w.Index->ID)) model.IndexItems.RemoveById(old->ID);
    for (const auto& i : w.Items) model.IndexItems.Append(CopyOf(model, *i));
  }
  for (const TAlterKeyWork& w : m_AlterKeys) {
    if (TAlterKey* target = model.AlterKeys.FindById(w.Key->ID))
      target->Assign(*w.Key);
    else
      model.AlterKeys.Append(CopyOf(model, *w.Key));
    for (TAlterKeyItem* old : AlterKeyItemsOf(model, w.Key->ID))
      model.AlterKeyItems.RemoveById(old->ID);
    for (const auto& i : w.Items) model.AlterKeyItems.Append(CopyOf(model, *i));
  }

  // Caches are rebuilt before synchronizing so the entity is checked against the saved lists; the
  // model is then marked modified and listeners repaint.
  RebuildCaches(model);
  SynchronizeEntity(model, entityId, true, true);
  model.SetModified(true);
  model.Notify(&IModelListener::RefreshDesktop);
}
