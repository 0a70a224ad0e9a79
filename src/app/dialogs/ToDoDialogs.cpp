#include "app/dialogs/ToDoDialogs.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/Entity.h"
#include "core/ToDoItem.h"
#include "core/model.h"
#include "platform/UserInteraction.h"

// Fields start from the item: its text lines are joined with newlines, and its date, stored as
// days, is converted for the date editor.
TToDoItemDialog::TToDoItemDialog(TModel& model, TToDoItem& item, QWidget* parent)
    : TEditDialogBase(QStringLiteral("To-Do Item"), parent), m_Model(model), m_Item(item) {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("To-Do"), layout);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  m_Text = new QPlainTextEdit(page);
  m_Text->setObjectName(QStringLiteral("text"));
  QStringList lines;
  for (const std::string& l : item.Text) lines << QString::fromStdString(l);
  m_Text->setPlainText(lines.join(QLatin1Char('\n')));
  m_Priority = new QSpinBox(page);
  m_Priority->setObjectName(QStringLiteral("priority"));
  // A stored priority outside 0 to 100 is clamped by the spin box on load, and none can be
  // entered.
  m_Priority->setRange(0, 100);
  m_Priority->setValue(item.Priority);
  m_Owner = new QLineEdit(QString::fromStdString(item.Owner), page);
  m_Owner->setObjectName(QStringLiteral("owner"));
  m_Category = new QLineEdit(QString::fromStdString(item.Category), page);
  m_Category->setObjectName(QStringLiteral("category"));
  m_Date = new QDateTimeEdit(DateTimeFromDays(item.Date), page);
  m_Date->setObjectName(QStringLiteral("date"));
  m_Date->setCalendarPopup(true);
  m_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
  m_Done = new QCheckBox(QStringLiteral("Done"), page);
  m_Done->setObjectName(QStringLiteral("done"));
  m_Done->setChecked(item.Done);
  form->addRow(QStringLiteral("&Text"), m_Text);
  form->addRow(QStringLiteral("&Priority"), m_Priority);
  form->addRow(QStringLiteral("&Owner"), m_Owner);
  form->addRow(QStringLiteral("&Category"), m_Category);
  form->addRow(QStringLiteral("&Date"), m_Date);
  form->addRow(QString(), m_Done);
  resize(440, 360);
}

// Writes every field back, splits the text into lines and converts the date to days. It marks the
// model modified even if nothing changed.
void TToDoItemDialog::Save() {
  m_Item.Text = LinesOf(*m_Text);
  m_Item.Priority = m_Priority->value();
  m_Item.Owner = m_Owner->text().toStdString();
  m_Item.Category = m_Category->text().toStdString();
  m_Item.Date = DaysFromDateTime(m_Date->dateTime());
  m_Item.Done = m_Done->isChecked();
  m_Model.SetModified(true);
}

TToDoListDialog::TToDoListDialog(TModel& model, QWidget* parent)
    : TEditDialogBase(QStringLiteral("To-Do List"), parent), m_Model(model) {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("To-Do List"), layout);
  // Six columns in header order. Whole rows are selected and cells cannot be edited in place, so
  // all changes go through the item dialog.
  m_Table = new QTableWidget(0, 6, page);
  m_Table->setObjectName(QStringLiteral("items"));
  m_Table->setHorizontalHeaderLabels({QStringLiteral("Done"), QStringLiteral("Text"),
                                      QStringLiteral("Category"), QStringLiteral("Owner"),
                                      QStringLiteral("Object"), QStringLiteral("Date")});
  m_Table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_Table->verticalHeader()->hide();
  layout->addWidget(m_Table, 1);
  auto* row = new QHBoxLayout;
  auto button = [&](const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromLatin1(text), page);
    b->setObjectName(QString::fromLatin1(name));
    row->addWidget(b);
    return b;
  };
  connect(button("&Add", "add"), &QPushButton::clicked, this, [this] { AddItem(); });
  connect(button("&Edit", "edit"), &QPushButton::clicked, this,
          [this] { EditItem(m_Table->currentRow()); });
  connect(button("&Delete", "delete"), &QPushButton::clicked, this,
          [this] { DeleteItem(m_Table->currentRow()); });
  row->addStretch();
  layout->addLayout(row);
  // Double-click passes the clicked row to EditItem.
  connect(m_Table, &QTableWidget::cellDoubleClicked, this, [this](int r) { EditItem(r); });
  OkBecomesClose();
  Fill();
  resize(640, 360);
}

// Sizes the table to the item count and recreates every cell. Text shows only the first line. An
// item with a zero parent object ID, or whose entity is not found, shows Model. Done shows Yes or
// stays blank.
void TToDoListDialog::Fill() {
  m_Table->setRowCount(m_Model.ToDoItems.Count());
  for (int r = 0; r < m_Model.ToDoItems.Count(); ++r) {
    const TToDoItem& t = *m_Model.ToDoItems[r];
    const TEntity* object =
        t.ParentObjectId ? m_Model.Entities.FindById(t.ParentObjectId) : nullptr;
    const QStringList cells = {
        t.Done ? QStringLiteral("Yes") : QString(),
        QString::fromStdString(t.Text.empty() ? std::string() : t.Text.front()),
        QString::fromStdString(t.Category),
        QString::fromStdString(t.Owner),
        object ? QString::fromStdString(object->Name) : QStringLiteral("Model"),
        DateTimeFromDays(t.Date).toString(QStringLiteral("yyyy-MM-dd"))};
    for (int c = 0; c < cells.size(); ++c) m_Table->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  m_Table->resizeColumnToContents(0);
}

// The unique_ptr holds the new item, which gets the next ID before editing. It joins the model
// only when the dialog is accepted; otherwise it is destroyed on return.
void TToDoListDialog::AddItem() {
  auto item = std::make_unique<TToDoItem>(&m_Model);
  item->ID = m_Model.ToDoItems.NextId();
  TToDoItemDialog dialog(m_Model, *item, this);
  if (dialog.exec() != QDialog::Accepted) return;
  m_Model.ToDoItems.Append(std::move(item));
  Fill();
}

// Rows out of range are ignored, including -1 when nothing is selected. The dialog edits the
// model's item in place, and the table is refilled only on accept.
void TToDoListDialog::EditItem(int row) {
  if (row < 0 || row >= m_Model.ToDoItems.Count()) return;
  TToDoItemDialog dialog(m_Model, *m_Model.ToDoItems[row], this);
  if (dialog.exec() == QDialog::Accepted) Fill();
}

void TToDoListDialog::DeleteItem(int row) {
  if (row < 0 || row >= m_Model.ToDoItems.Count()) return;
  if (UserInteraction().ShowMessage(TMessageKind::Confirmation, kMsgDelete, mbYes | mbNo) !=
      TModalResult::Yes)
    return;
  m_Model.ToDoItems.Delete(row);
  m_Model.SetModified(true);
  Fill();
}
