/*
 * Edits the data type conversion maps between two database definitions through a TConversionSetup
 * working copy. The From and To combo boxes carry database IDs as item data, and each change of
 * either rebuilds the rows through FillRows from the setup's map for that pair. Each row stores
 * its map row's ID in the From column. Every edit looks the row up again by that ID, asks the
 * setup to change it, then shows the row again from the setup's values. m_Filling mutes the
 * itemChanged handler while the page writes cells itself, and m_Edited records whether any edit
 * took effect, which ApplyConversion uses to skip Confirm.
 */
#include "app/options/ConversionPage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Only the length and the scale are typed in; the mark is a check box and the target a list.
class TNumberCellsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Returning nullptr means no editor opens on the Change, From and To columns. Change still
  // toggles through its check box, and To is edited through its combo widget.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    if (index.column() != TConversionPage::colLength &&
        index.column() != TConversionPage::colDecimal)
      return nullptr;
    return QStyledItemDelegate::createEditor(parent, option, index);
  }
};

}  // namespace

// Both combos list the same definitions in the same order, with each database ID as item data. The
// signals are connected only after filling, so filling does not trigger FillRows.
TConversionPage::TConversionPage(const tlist_sady& definitions, const TCustomList_Sady& users,
                                 QWidget* parent)
    : QWidget(parent), m_Definitions(definitions), m_Setup(definitions, users) {
  m_From = new QComboBox(this);
  m_From->setObjectName(QStringLiteral("from database"));
  m_To = new QComboBox(this);
  m_To->setObjectName(QStringLiteral("to database"));
  for (const TModelDef* def : definitions) {
    m_From->addItem(Q(def->Name), def->ID);
    m_To->addItem(Q(def->Name), def->ID);
  }
  m_Rows = new QTreeWidget(this);
  m_Rows->setObjectName(QStringLiteral("conversion rows"));
  m_Rows->setRootIsDecorated(false);
  m_Rows->setHeaderLabels({"Change", "From", "To", "Length", "Dec."});
  m_Rows->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::SelectedClicked);
  // The source types and the numbers take what they need; the target lists get the rest,
  // so that their longest names are not cut.
  m_Rows->header()->setSectionResizeMode(colFrom, QHeaderView::ResizeToContents);
  m_Rows->header()->setSectionResizeMode(colTo, QHeaderView::Stretch);
  m_Rows->header()->setSectionResizeMode(colLength, QHeaderView::ResizeToContents);
  m_Rows->header()->setSectionResizeMode(colDecimal, QHeaderView::ResizeToContents);
  // colTo stretches instead, so the last section (Dec.) keeps its contents width.
  m_Rows->header()->setStretchLastSection(false);
  m_Rows->setItemDelegate(new TNumberCellsDelegate(m_Rows));

  auto* pair = new QHBoxLayout;
  pair->addWidget(new QLabel(QStringLiteral("From"), this));
  pair->addWidget(m_From, 1);
  pair->addWidget(new QLabel(QStringLiteral("To"), this));
  pair->addWidget(m_To, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(pair);
  layout->addWidget(m_Rows, 1);

  connect(m_From, &QComboBox::currentIndexChanged, this, [this] { FillRows(); });
  connect(m_To, &QComboBox::currentIndexChanged, this, [this] { FillRows(); });
  connect(m_Rows, &QTreeWidget::itemChanged, this, &TConversionPage::CellChanged);
  // A different second database, so that the first pair has rows.
  if (m_To->count() > 1) m_To->setCurrentIndex(1);
  FillRows();
}

TConversionPage::~TConversionPage() = default;

// findData gives -1 for an unknown ID, and then nothing changes and the result is false. Changing
// an index already refills through the signals. The explicit FillRows also covers a pair that was
// already shown. The result tells whether the setup has a map for the pair.
bool TConversionPage::ShowPair(std::int32_t idFrom, std::int32_t idTo) {
  const int from = m_From->findData(idFrom);
  const int to = m_To->findData(idTo);
  if (from < 0 || to < 0) return false;
  m_From->setCurrentIndex(from);
  m_To->setCurrentIndex(to);
  FillRows();
  return m_Map != nullptr;
}

// The target combo is an item widget, not item data. qobject_cast gives nullptr when the row has
// no combo.
QComboBox* TConversionPage::TargetBox(int row) const {
  return qobject_cast<QComboBox*>(m_Rows->itemWidget(m_Rows->topLevelItem(row), colTo));
}

// Gives nullptr when no map is shown or when the map has no row with the stored ID.
TPrevodSadyMapDataType* TConversionPage::RowOf(QTreeWidgetItem* item) const {
  return m_Map ? m_Map->DataTypes.FindById(item->data(colFrom, Qt::UserRole).toInt()) : nullptr;
}

// m_Filling is set around the writes so that the itemChanged signals they cause are not taken as
// user edits. After a failed edit this also restores the cell: typing "12x" as a length puts the
// old number back.
void TConversionPage::ShowRow(QTreeWidgetItem* item, const TPrevodSadyMapDataType& row) {
  m_Filling = true;
  item->setCheckState(colChange, row.Changed ? Qt::Checked : Qt::Unchecked);
  item->setText(colLength, QString::number(row.Length));
  item->setText(colDecimal, QString::number(row.Decimal));
  m_Filling = false;
}

// m_Map is nullptr when the setup has no map for the pair. The table then stays empty, as it does
// when the target definition is not found.
void TConversionPage::FillRows() {
  m_Filling = true;
  m_Rows->clear();
  m_Map = m_Setup.Map(m_From->currentData().toInt(), m_To->currentData().toInt());
  const TModelDef* target = m_Definitions.FindById(m_To->currentData().toInt());
  if (m_Map && target) {
    for (TPrevodSadyMapDataType* row : m_Map->DataTypes) {
      auto* item = new QTreeWidgetItem(m_Rows);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                     Qt::ItemIsEditable);
      item->setData(colFrom, Qt::UserRole, row->ID);
      item->setText(colFrom,
                    row->FromType ? Q(row->FromType->Name) : QString::number(row->IdFromDataType));
      auto* box = new QComboBox(m_Rows);
      for (const TDataType* type : target->DataTypes) box->addItem(Q(type->Name), type->ID);
      // A target ID missing from the target's types gives findData -1, and the combo shows no
      // selection.
      box->setCurrentIndex(box->findData(row->IdToDataType));
      m_Rows->setItemWidget(item, colTo, box);
      // activated fires only on a user's choice, not on setCurrentIndex, so the setup above does
      // not trigger it. SetTarget reports whether anything changed, and ShowRow then shows the
      // values the setup now holds.
      connect(box, &QComboBox::activated, this, [this, item, box] {
        TPrevodSadyMapDataType* r = RowOf(item);
        if (!r || !m_Map) return;
        if (m_Setup.SetTarget(*m_Map, *r, box->currentData().toInt())) m_Edited = true;
        ShowRow(item, *r);
      });
      ShowRow(item, *row);
    }
  }
  // Sized after filling, so that the check box column fits its contents.
  m_Rows->resizeColumnToContents(colChange);
  m_Filling = false;
}

void TConversionPage::CellChanged(QTreeWidgetItem* item, int column) {
  if (m_Filling) return;
  TPrevodSadyMapDataType* row = RowOf(item);
  if (!row) return;
  if (column == colChange) {
    m_Setup.SetChanged(*row, item->checkState(colChange) == Qt::Checked);
    m_Edited = true;
  } else if (column == colLength || column == colDecimal) {
    const std::string text = item->text(column).toStdString();
    // A text that is no integer leaves the cell as it was.
    if (column == colLength ? m_Setup.SetLengthText(*row, text)
                            : m_Setup.SetDecimalText(*row, text))
      m_Edited = true;
  } else {
    // Edits in From or To reach no setter and are not shown again.
    return;
  }
  ShowRow(item, *row);
}

void TConversionPage::Confirm(TCustomList_Sady& users,
                              const std::string& userDefinitionFile) const {
  // The whole working set is passed, including rows of pairs not shown at the moment.
  ConfirmConversionSetup(m_Setup, users, userDefinitionFile);
}
