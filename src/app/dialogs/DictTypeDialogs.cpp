/*
 * Provides the dialog for one user-defined type and the list dialog that manages all of them. Both
 * work on copies. EditDictType and EditItem give the item dialog a copy made by CopyOf and assign
 * it back only on accept. The list dialog keeps its own vector of copies, which Save merges into
 * the model's DictTypes. The exception is deleting a type that attributes still use: it rewrites
 * those attributes and removes the type from the model at once. Each change that reaches the model
 * goes through Changed, which marks the model modified and asks its listeners to refresh the
 * desktop.
 */
#include "app/dialogs/DictTypeDialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <fstream>
#include <set>
#include <sstream>

#include "core/Attribute.h"
#include "core/DataTypeRules.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/model.h"
#include "files/XmlModelFile.h"
#include "platform/UserInteraction.h"

namespace {

// Makes a line edit that holds the given text and carries the given object name.
QLineEdit* Line(QWidget* parent, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// Makes a new type bound to the given model and copies the source's fields into it with Assign;
// the caller owns the copy.
std::unique_ptr<TDictType> CopyOf(TModel& model, const TDictType& source) {
  auto copy = std::make_unique<TDictType>(&model);
  copy->Assign(source);
  return copy;
}

void Changed(TModel& model) {
  model.SetModified(true);
  model.Notify(&IModelListener::RefreshDesktop);
}

}  // namespace

TDictTypeDialog::TDictTypeDialog(TModel& model, TDictType& item, QWidget* parent)
    : TEditDialogBase(QStringLiteral("User Defined Type Item"), parent),
      m_Model(model),
      m_Item(item) {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("Item"), layout);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  m_Name = Line(page, "name", item.Name);
  m_Physical = Line(page, "physicalName", item.DictName);
  m_Type = new QComboBox(page);
  m_Type->setObjectName(QStringLiteral("dataType"));
  // Without a definition the combo stays empty, and Validate then reports the type as unknown.
  if (model.Definition)
    for (TDataType* t : model.Definition->DataTypes())
      m_Type->addItem(QString::fromStdString(t->Name), t->ID);
  // findData returns -1 when the item's type ID is not listed, which leaves the combo with no
  // selection.
  m_Type->setCurrentIndex(m_Type->findData(item.DataTypeId));
  m_Width = new QSpinBox(page);
  m_Width->setObjectName(QStringLiteral("width"));
  // Both ranges start at -1, so a stored -1 comes back out of the spin box unchanged.
  m_Width->setRange(-1, 1000000000);
  m_Width->setValue(item.Length);
  m_Scale = new QSpinBox(page);
  m_Scale->setObjectName(QStringLiteral("scale"));
  m_Scale->setRange(-1, 1000000);
  m_Scale->setValue(item.Decimal);
  m_Check = Line(page, "check", item.Check);
  m_Default = Line(page, "default", item.Default);
  m_Def = Line(page, "userDefinition1", item.Def);
  m_Def2 = Line(page, "userDefinition2", item.Def2);
  form->addRow(QStringLiteral("&Name"), m_Name);
  form->addRow(QStringLiteral("&Physical name"), m_Physical);
  form->addRow(QStringLiteral("Data &type"), m_Type);
  form->addRow(QStringLiteral("&Width"), m_Width);
  form->addRow(QStringLiteral("&Scale"), m_Scale);
  form->addRow(QStringLiteral("C&heck"), m_Check);
  form->addRow(QStringLiteral("D&efault"), m_Default);
  form->addRow(QStringLiteral("User definition 1"), m_Def);
  form->addRow(QStringLiteral("User definition 2"), m_Def2);
  auto* used = new QListWidget(page);
  used->setObjectName(QStringLiteral("usedIn"));
  // Lists each attribute that uses this type as "Entity.RoleOrName". An item with ID 0 lists
  // nothing, and an attribute whose entity is not found is shown without the prefix.
  for (const TAttribute* a : model.Attributes)
    if (a->DictTypeId == item.ID && item.ID != 0) {
      const TEntity* e = model.Entities.FindById(a->EntityId);
      used->addItem(QString::fromStdString((e ? e->Name + "." : std::string()) + a->RoleOrName()));
    }
  auto* usedLabel = new QLabel(QStringLiteral("&Used in"), page);
  usedLabel->setBuddy(used);
  layout->addWidget(usedLabel);
  layout->addWidget(used, 1);
  // The physical name follows the typed name while it is empty or was last filled this way, which
  // the "follows" property records. Example: typing "Amount" into Name while Physical name is
  // empty fills it with DictPhysicalName of "Amount", and each later keystroke fills it again.
  connect(m_Name, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (m_Physical->text().isEmpty() || m_Physical->property("follows").toBool()) {
      m_Physical->setText(QString::fromStdString(DictPhysicalName(m_Model, text.toStdString())));
      m_Physical->setProperty("follows", true);
    }
  });
  m_Comments =
      AddTextPage(QStringLiteral("&Comments"), QStringLiteral("comments"), item.Description);
  m_Notes = AddTextPage(QStringLiteral("&Notes"), QStringLiteral("notes"), item.Notes);
  QPushButton* add = AddButton(QStringLiteral("OK&+Add"), QStringLiteral("okAdd"));
  // The flag is set before accept so the caller can read it; if Validate refused and the dialog
  // did not close, the flag is reset so that a later plain OK does not add another item.
  connect(add, &QPushButton::clicked, this, [this] {
    m_AddAnother = true;
    accept();
    if (result() != QDialog::Accepted) m_AddAnother = false;
  });
  resize(460, 480);
}

// Collects every problem before asking once: an unknown type, a name that is empty after trimming,
// and a width or scale the type rejects. The user can still save, because ConfirmSoftProblems
// returns true on Yes.
bool TDictTypeDialog::Validate() {
  std::vector<std::string> problems;
  const int typeId = m_Type->currentData().toInt();
  // A type ID of 0, or a model with no definition, counts as unknown without any lookup.
  const TDataType* type =
      m_Model.Definition && typeId ? m_Model.Definition->DataTypes().FindById(typeId) : nullptr;
  if (!type) problems.push_back(kMsgUnknownType);
  if (Trim(m_Name->text().toStdString()).empty()) problems.push_back(kMsgEmptyName);
  std::string message;
  // Parameters are checked only against a known type; ValidateParameters puts the reason into
  // message.
  if (type && !ValidateParameters(*type, m_Width->value(), m_Scale->value(), message))
    problems.push_back(message);
  return ConfirmSoftProblems(problems, kMsgSaveQuestion);
}

// Writes every field into the edited item, which each caller in this file passes as a copy;
// MarkModified flags the item itself.
void TDictTypeDialog::Save() {
  m_Item.Name = m_Name->text().toStdString();
  m_Item.DictName = m_Physical->text().toStdString();
  m_Item.DataTypeId = m_Type->currentData().toInt();
  m_Item.Length = m_Width->value();
  m_Item.Decimal = m_Scale->value();
  m_Item.Check = m_Check->text().toStdString();
  m_Item.Default = m_Default->text().toStdString();
  m_Item.Def = m_Def->text().toStdString();
  m_Item.Def2 = m_Def2->text().toStdString();
  m_Item.Description = TextOf(*m_Comments);
  m_Item.Notes = TextOf(*m_Notes);
  m_Item.MarkModified();
}

// Edits a copy so that cancelling leaves the model's type untouched; returns false for an unknown
// ID or a cancel.
bool EditDictType(QWidget* parent, TModel& model, std::int32_t id) {
  TDictType* item = model.DictTypes.FindById(id);
  if (!item) return false;
  auto copy = CopyOf(model, *item);
  TDictTypeDialog dialog(model, *copy, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  item->Assign(*copy);
  Changed(model);
  return true;
}

// The sentences are joined with a bare '\r' between them.
std::string TDictTypesDialog::InUseQuestion(const std::string& name) {
  return "Dictionary item " + name + " is in use." + "\r" + "Should attributes using this item" +
         "\r" + "be transformed into the default form ?" + "\r" + "This change is irreversible !";
}

TDictTypesDialog::TDictTypesDialog(TModel& model, QWidget* parent)
    : TEditDialogBase(QStringLiteral("User Defined Types"), parent), m_Model(model) {
  // The list dialog works on copies of all the model's types; nothing reaches the model before
  // Save, except the deletion of a type in use.
  for (const TDictType* d : model.DictTypes) m_Items.push_back(CopyOf(model, *d));
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("Types"), layout);
  auto* row = new QHBoxLayout;
  m_Table = new QTableWidget(0, 3, page);
  m_Table->setObjectName(QStringLiteral("types"));
  m_Table->setHorizontalHeaderLabels(
      {QStringLiteral("Name"), QStringLiteral("Physical name"), QStringLiteral("Data type")});
  m_Table->horizontalHeader()->setStretchLastSection(true);
  m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  row->addWidget(m_Table, 1);
  auto* commands = new QVBoxLayout;
  // Creates one command button in the side column; it captures by reference and is used only while
  // the constructor runs.
  auto command = [&](const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromLatin1(text), page);
    b->setObjectName(QString::fromLatin1(name));
    commands->addWidget(b);
    return b;
  };
  connect(command("&Add", "add"), &QPushButton::clicked, this, [this] { AddItem(); });
  connect(command("&Edit", "edit"), &QPushButton::clicked, this,
          [this] { EditItem(m_Table->currentRow()); });
  connect(command("&Delete", "delete"), &QPushButton::clicked, this,
          [this] { DeleteItem(m_Table->currentRow()); });
  connect(command("&Load...", "load"), &QPushButton::clicked, this, [this] {
    // An empty file name means the file dialog was cancelled.
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Load"), QString(),
                                                      QStringLiteral("XML Model (*.qex)"));
    if (!file.isEmpty()) LoadList(file.toStdString());
  });
  connect(command("&Save...", "save"), &QPushButton::clicked, this, [this] {
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("Save"), QString(),
                                                      QStringLiteral("XML Model (*.qex)"));
    if (!file.isEmpty()) SaveList(file.toStdString());
  });
  commands->addStretch();
  row->addLayout(commands);
  layout->addLayout(row);
  // A double-click edits the clicked row; the column is ignored.
  connect(m_Table, &QTableWidget::cellDoubleClicked, this, [this](int r) { EditItem(r); });
  Fill();
  resize(560, 380);
}

TDictTypesDialog::~TDictTypesDialog() = default;

void TDictTypesDialog::Fill() {
  // Rebuilds the whole table from m_Items, so row r always shows m_Items[r]; EditItem and
  // DeleteItem rely on this when they use the current row as an index.
  m_Table->setRowCount(static_cast<int>(m_Items.size()));
  for (int r = 0; r < static_cast<int>(m_Items.size()); ++r) {
    const TDictType& d = *m_Items[static_cast<std::size_t>(r)];
    const TDataType* type =
        m_Model.Definition ? m_Model.Definition->DataTypes().FindById(d.DataTypeId) : nullptr;
    m_Table->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(d.Name)));
    m_Table->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(d.DictName)));
    m_Table->setItem(
        r, 2,
        new QTableWidgetItem(type ? QString::fromStdString(TypeCaption(*type, d.Length, d.Decimal))
                                  : QString()));
  }
}

// Loops while the item dialog closes with OK&+Add. Each pass makes a new item preset to the
// definition's default data type, and a cancel ends the loop without adding that item.
void TDictTypesDialog::AddItem() {
  for (;;) {
    auto item = std::make_unique<TDictType>(&m_Model);
    item->ID = m_Model.DictTypes.NextId();
    item->DataTypeId = m_Model.Definition ? m_Model.Definition->DefaultTypeId() : 0;
    TDictTypeDialog dialog(m_Model, *item, this);
    if (dialog.exec() != QDialog::Accepted) return;
    m_Items.push_back(std::move(item));
    Fill();
    if (!dialog.AddAnother()) return;
  }
}

void TDictTypesDialog::EditItem(int row) {
  // Out-of-range rows, including -1 when no row is current, are ignored.
  if (row < 0 || row >= static_cast<int>(m_Items.size())) return;
  auto copy = CopyOf(m_Model, *m_Items[static_cast<std::size_t>(row)]);
  TDictTypeDialog dialog(m_Model, *copy, this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_Items[static_cast<std::size_t>(row)]->Assign(*copy);
  Fill();
  // OK&+Add from an edit goes on to add new items.
  if (dialog.AddAnother()) AddItem();
}

void TDictTypesDialog::DeleteItem(int row) {
  if (row < 0 || row >= static_cast<int>(m_Items.size())) return;
  const TDictType& item = *m_Items[static_cast<std::size_t>(row)];
  std::vector<TAttribute*> users;
  // Users are found in the model by the list item's ID.
  for (TAttribute* a : m_Model.Attributes)
    if (a->DictTypeId == item.ID) users.push_back(a);
  if (!users.empty()) {
    if (UserInteraction().ShowMessage(TMessageKind::Warning, InUseQuestion(item.Name),
                                      mbYes | mbNo) != TModalResult::Yes)
      return;
    // Irreversible: the attributes take the item's plain form and the item goes at once.
    for (TAttribute* a : users) {
      a->DictTypeId = 0;
      // Data type, length and scale come from the list item, which may hold edits that are not yet
      // saved.
      a->DataTypeId = item.DataTypeId;
      a->Length = item.Length;
      a->Decimal = item.Decimal;
    }
    // item refers into m_Items and stays valid until the erase below, so its ID is read before the
    // entry is removed.
    m_Model.DictTypes.RemoveById(item.ID);
    Changed(m_Model);
  }
  // A type that nothing uses is only dropped from the list; Save later removes it from the model.
  m_Items.erase(m_Items.begin() + row);
  Fill();
}

bool TDictTypesDialog::Validate() {
  std::set<std::string> names;
  // Names are compared trimmed and upper-cased, so "Money" and " MONEY " count as duplicates; the
  // first duplicate stops the check with an error that cannot be overridden.
  for (const auto& d : m_Items)
    if (!names.insert(UpperCase(Trim(d->Name))).second)
      return ReportHardProblems({kMsgDuplicateNames});
  return true;
}

// Works in three steps. Model types whose ID is not in the list are deleted through
// DeleteDictType. List items with a matching ID overwrite the model's type, and the rest are
// appended as new copies. The removed IDs are collected first, so the collection is not changed
// while it is being walked.
void TDictTypesDialog::Save() {
  std::set<std::int32_t> kept;
  for (const auto& d : m_Items) kept.insert(d->ID);
  std::vector<std::int32_t> removed;
  for (const TDictType* d : m_Model.DictTypes)
    if (!kept.count(d->ID)) removed.push_back(d->ID);
  for (std::int32_t id : removed) DeleteDictType(m_Model, id);
  for (const auto& d : m_Items) {
    if (TDictType* target = m_Model.DictTypes.FindById(d->ID))
      target->Assign(*d);
    else
      m_Model.DictTypes.Append(CopyOf(m_Model, *d));
  }
  Changed(m_Model);
}

// Wraps copies of the list in an empty model with the same database ID and writes it as an XML
// model; returns false on a shown exception or a failed stream.
bool TDictTypesDialog::SaveList(const std::string& fileName) {
  try {
    TModel holder;
    holder.DatabaseId = m_Model.DatabaseId;
    for (const auto& d : m_Items) holder.DictTypes.Append(CopyOf(holder, *d));
    std::ofstream out(fileName, std::ios::binary);
    out << WriteXmlModel(holder);
    return static_cast<bool>(out);
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
    return false;
  }
}

// Reads the whole file, parses it into a scratch model, and appends copies of its types with IDs
// taken from the model's NextId, so loaded types are added rather than merged. A thrown exception
// is shown and gives false.
bool TDictTypesDialog::LoadList(const std::string& fileName) {
  try {
    std::ifstream in(fileName, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    TModel holder;
    ReadXmlModel(holder, text.str());
    for (const TDictType* d : holder.DictTypes) {
      auto item = CopyOf(m_Model, *d);
      item->ID = m_Model.DictTypes.NextId();
      m_Items.push_back(std::move(item));
    }
    Fill();
    return true;
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
    return false;
  }
}
