/*
 * Edits one index of the entity dialog's working copy: the constructor copies the TIndex and its
 * item records into the controls, Validate collects problems, and Save writes the controls back
 * into the same TIndex and item list. An index is either a list of attribute items or an
 * expression. The two radio buttons switch a stacked widget between the items grid and the
 * expression text. Storage, comments and notes each get their own text page.
 */
#include "app/dialogs/IndexDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialogs/KeyItemsTable.h"
#include "app/dialogs/NameChecks.h"
#include "core/model.h"

// The grid gets (attribute ID, descending) pairs copied from the item records, not the records
// themselves. Save later maps the rows back onto the records by position.
TIndexDialog::TIndexDialog(TModel& model, TIndexWork& index, const TAttributeChoices& choices,
                           QWidget* parent)
    : TEditDialogBase(QStringLiteral("Index"), parent), m_Model(model), m_Work(index) {
  const TIndex& x = *index.Index;
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("Index"), layout);
  auto* form = new QFormLayout;
  m_Name = new QLineEdit(QString::fromStdString(x.Name), page);
  m_Name->setObjectName(QStringLiteral("name"));
  form->addRow(QStringLiteral("Index &name"), m_Name);
  layout->addLayout(form);
  auto* kind = new QHBoxLayout;
  m_Fields = new QRadioButton(QStringLiteral("Index field"), page);
  m_Fields->setObjectName(QStringLiteral("indexField"));
  m_Expression = new QRadioButton(QStringLiteral("Index expression"), page);
  m_Expression->setObjectName(QStringLiteral("indexExpression"));
  kind->addWidget(m_Fields);
  kind->addWidget(m_Expression);
  kind->addStretch();
  layout->addLayout(kind);
  auto* stack = new QStackedWidget(page);
  m_Items = new TKeyItemsTable(choices, stack);
  std::vector<std::pair<std::int32_t, bool>> rows;
  for (const auto& item : index.Items) rows.emplace_back(item->AttributeId, item->Descending);
  m_Items->SetRows(rows);
  m_ExpressionText = new QPlainTextEdit(QString::fromStdString(x.Expression), stack);
  m_ExpressionText->setObjectName(QStringLiteral("expression"));
  stack->addWidget(m_Items);
  stack->addWidget(m_ExpressionText);
  layout->addWidget(stack, 1);
  // Stack page 0 is the items grid and page 1 the expression text, in the order the two widgets
  // were added above.
  connect(m_Fields, &QRadioButton::toggled, this,
          [stack](bool on) { stack->setCurrentIndex(on ? 0 : 1); });
  (x.Standard ? m_Fields : m_Expression)->setChecked(true);
  // For an expression index, checking m_Expression leaves m_Fields unchecked without a toggled
  // signal. Without this explicit selection the stack would stay on page 0 and show the grid.
  stack->setCurrentIndex(x.Standard ? 0 : 1);
  auto* lower = new QFormLayout;
  m_Filter = new QLineEdit(QString::fromStdString(x.Filter), page);
  m_Filter->setObjectName(QStringLiteral("filter"));
  lower->addRow(QStringLiteral("&Filter"), m_Filter);
  layout->addLayout(lower);
  auto* flags = new QHBoxLayout;
  // Builds one flag check box in the flags row. It captures page and flags by reference, so it is
  // only used while the constructor runs.
  auto flag = [&](const char* text, const char* name, bool on) {
    auto* box = new QCheckBox(QString::fromLatin1(text), page);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on);
    flags->addWidget(box);
    return box;
  };
  m_Unique = flag("&Unique", "unique", x.Unique);
  m_Descend = flag("&Descend", "descend", x.Descending);
  m_CaseSensitive = flag("&Case sensitive", "caseSensitive", x.CaseSensitive);
  m_Clustered = flag("C&lustered", "clustered", x.Clustered);
  flags->addStretch();
  layout->addLayout(flags);
  m_Storage = AddTextPage(QStringLiteral("&Storage"), QStringLiteral("storage"), x.Storage);
  m_Comments = AddTextPage(QStringLiteral("&Comments"), QStringLiteral("comments"), x.Description);
  m_Notes = AddTextPage(QStringLiteral("&Notes"), QStringLiteral("notes"), x.Notes);
  resize(520, 420);
}

// The name is checked trimmed. Only the active representation must be non-empty: at least one grid
// row for "Index field", non-blank text for "Index expression". The database name check is skipped
// for an empty name, so an empty name reports only kMsgEmptyName. ReportHardProblems gives the
// result.
bool TIndexDialog::Validate() {
  std::vector<std::string> problems;
  const std::string name = Trim(m_Name->text().toStdString());
  if (name.empty()) problems.push_back(kMsgEmptyName);
  if (m_Fields->isChecked() ? m_Items->Rows().empty()
                            : Trim(m_ExpressionText->toPlainText().toStdString()).empty())
    problems.push_back(kMsgEmpty);
  if (!name.empty()) CheckDatabaseName(m_Model, TCheckedName::Index, name, problems);
  return ReportHardProblems(problems);
}

// The name is saved untrimmed, even though Validate checked it trimmed. Both the expression and
// the grid items are written whichever mode is chosen; Standard records which one applies.
void TIndexDialog::Save() {
  TIndex& x = *m_Work.Index;
  x.Name = m_Name->text().toStdString();
  x.Standard = m_Fields->isChecked();
  x.Expression = m_ExpressionText->toPlainText().toStdString();
  x.Filter = m_Filter->text().toStdString();
  x.Unique = m_Unique->isChecked();
  x.Descending = m_Descend->isChecked();
  x.CaseSensitive = m_CaseSensitive->isChecked();
  x.Clustered = m_Clustered->isChecked();
  x.Storage = LinesOf(*m_Storage);
  x.Description = TextOf(*m_Comments);
  x.Notes = TextOf(*m_Notes);
  // Items: reuse the records in order, new ones take new identifiers.
  const auto rows = m_Items->Rows();
  // Records are kept by position and cut to the row count. With 3 records and 2 rows, the third
  // record is dropped and the first two are overwritten. With 2 records and 4 rows, rows 2 and 3
  // get new records with identifiers from NextId.
  m_Work.Items.resize(std::min(m_Work.Items.size(), rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i >= m_Work.Items.size()) {
      auto item = std::make_unique<TIndex_Item>(&m_Model);
      item->ID = m_Model.IndexItems.NextId();
      m_Work.Items.push_back(std::move(item));
    }
    // Every kept or new record is pointed at this index and gets its row position as Ordinal, so
    // the grid order becomes the key order.
    TIndex_Item& item = *m_Work.Items[i];
    item.IndexId = x.ID;
    item.AttributeId = rows[i].first;
    item.Descending = rows[i].second;
    item.Ordinal = static_cast<std::uint8_t>(i);
  }
  // Marked modified once, after all fields and items have been written.
  x.MarkModified();
}
