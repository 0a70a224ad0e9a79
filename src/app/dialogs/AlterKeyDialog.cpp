/*
 * Edits one alternate key of the entity dialog's working copy. The constructor loads name,
 * physical name, item rows and the comment and note pages from key.Key and key.Items. Validate
 * collects hard problems: empty name, empty physical name, no rows, and database-name checks on
 * the physical name. Save writes back into the same working objects, reusing existing item objects
 * in order, dropping surplus ones and creating new ones, so the items end up matching the table
 * rows one to one.
 */
#include "app/dialogs/AlterKeyDialog.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialogs/KeyItemsTable.h"
#include "app/dialogs/NameChecks.h"
#include "core/model.h"

TAlterKeyDialog::TAlterKeyDialog(TModel& model, TAlterKeyWork& key,
                                 const TAttributeChoices& choices, QWidget* parent)
    : TEditDialogBase(QStringLiteral("Alternate Keys"), parent), m_Model(model), m_Work(key) {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("Alternate key"), layout);
  auto* form = new QFormLayout;
  m_Name = new QLineEdit(QString::fromStdString(key.Key->Name), page);
  m_Name->setObjectName(QStringLiteral("name"));
  m_Physical = new QLineEdit(QString::fromStdString(key.Key->AlterKeyName), page);
  m_Physical->setObjectName(QStringLiteral("physicalName"));
  form->addRow(QStringLiteral("&Name"), m_Name);
  form->addRow(QStringLiteral("&Physical name"), m_Physical);
  layout->addLayout(form);
  m_Items = new TKeyItemsTable(choices, page);
  std::vector<std::pair<std::int32_t, bool>> rows;
  for (const auto& item : key.Items) rows.emplace_back(item->AttributeId, item->Descending);
  m_Items->SetRows(rows);
  layout->addWidget(m_Items, 1);
  m_Comments =
      AddTextPage(QStringLiteral("&Comments"), QStringLiteral("comments"), key.Key->Description);
  m_Notes = AddTextPage(QStringLiteral("&Notes"), QStringLiteral("notes"), key.Key->Notes);
  resize(480, 380);
}

bool TAlterKeyDialog::Validate() {
  std::vector<std::string> problems;
  if (Trim(m_Name->text().toStdString()).empty()) problems.push_back(kMsgEmptyName);
  const std::string physical = Trim(m_Physical->text().toStdString());
  if (physical.empty()) problems.push_back(kMsgEmptyPhysical);
  if (m_Items->Rows().empty()) problems.push_back(kMsgEmpty);
  // The name check runs only on a non-empty physical name, so an empty one yields just the
  // empty-name message.
  if (!physical.empty()) CheckDatabaseName(m_Model, TCheckedName::AlterKey, physical, problems);
  return ReportHardProblems(problems);
}

void TAlterKeyDialog::Save() {
  TAlterKey& k = *m_Work.Key;
  // Texts are stored as typed; only Validate trims them.
  k.Name = m_Name->text().toStdString();
  k.AlterKeyName = m_Physical->text().toStdString();
  k.Description = TextOf(*m_Comments);
  k.Notes = TextOf(*m_Notes);
  const auto rows = m_Items->Rows();
  // Keeps at most as many items as rows: 3 items and 2 rows drop the last; 2 items and 4 rows keep
  // both and create 2 below.
  m_Work.Items.resize(std::min(m_Work.Items.size(), rows.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (i >= m_Work.Items.size()) {
      auto item = std::make_unique<TAlterKeyItem>(&m_Model);
      // New items take their ID from the model's AlterKeyItems collection.
      item->ID = m_Model.AlterKeyItems.NextId();
      m_Work.Items.push_back(std::move(item));
    }
    TAlterKeyItem& item = *m_Work.Items[i];
    item.AlterKeyId = k.ID;
    item.AttributeId = rows[i].first;
    item.Descending = rows[i].second;
    // The ordinal is the 0-based row position, so the table's order becomes the key's order.
    item.Ordinal = static_cast<std::int32_t>(i);
  }
  k.MarkModified();
}
