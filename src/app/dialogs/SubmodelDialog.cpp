/*
 * Edits a submodel on two pages: its name and member entities, then its grid and view display
 * settings. Each display check box is tied to a bool field of TDisplaySettings through a table of
 * captions and member pointers, and the constructor and Save walk the same tables. Membership can
 * be edited only for submodels whose ID is not 0. Save places newly checked entities at their
 * main-diagram position, removes unchecked ones, then runs CheckSubmodel once.
 */
#include "app/dialogs/SubmodelDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>

#include "core/Entity.h"
#include "core/SubmodItem.h"
#include "core/Submodel.h"
#include "core/Submodels.h"
#include "core/model.h"

namespace {

// Pairs a check box caption with the TDisplaySettings field it shows. The caption also keys the
// box in m_Flags, so captions must differ across both tables.
struct TFlag {
  const char* Caption;
  bool TDisplaySettings::*Field;
};

// The view settings in the order shown.
constexpr TFlag kViewFlags[] = {
    {"Straight Relationship Lines", &TDisplaySettings::StraightRelationLines},
    {"Shadow", &TDisplaySettings::Shadow},
    {"Physical View", &TDisplaySettings::PhysicalView},
    {"Full Rolenames", &TDisplaySettings::FullRoleName},
    {"Attributes Synax Highlighting", &TDisplaySettings::SyntaxHighlighting},
    {"Display Indexes", &TDisplaySettings::DisplayIndexes},
    {"Display Relationship Names", &TDisplaySettings::DisplayRelationNames},
    {"Align in Columns", &TDisplaySettings::AlignInColumns},
    {"Display User Defined Types", &TDisplaySettings::DisplayUserType},
    {"Primary Key Indicator (PK)", &TDisplaySettings::DisplayPKIndicator},
    {"Foreign Key Indicator (FK)", &TDisplaySettings::DisplayFKIndicator},
};
constexpr TFlag kGridFlags[] = {{"Show", &TDisplaySettings::DisplayGrid},
                                {"Snap to Grid", &TDisplaySettings::SnapToGrid}};

// Returns the IDs of entities that have an item in the given submodel. Items of other object types
// are ignored.
std::set<std::int32_t> PlacedEntities(const TModel& model, std::int32_t submodelId) {
  std::set<std::int32_t> placed;
  for (const Tsubmod_item* p : model.SubmodItems)
    if (p->SubmodelId == submodelId && p->ObjectType == otEntity) placed.insert(p->ObjectId);
  return placed;
}

}  // namespace

TSubmodelDialog::TSubmodelDialog(TModel& model, TSubmodel& submodel, QWidget* parent)
    : TEditDialogBase(QStringLiteral("Submodel"), parent), m_Model(model), m_Submodel(submodel) {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("&Submodel"), layout);
  auto* form = new QFormLayout;
  m_Name = new QLineEdit(QString::fromStdString(submodel.Name), page);
  m_Name->setObjectName(QStringLiteral("name"));
  form->addRow(QStringLiteral("&Name"), m_Name);
  layout->addLayout(form);
  auto* row = new QHBoxLayout;
  m_Entities = new QListWidget(page);
  m_Entities->setObjectName(QStringLiteral("entities"));
  const std::set<std::int32_t> placed = PlacedEntities(model, submodel.ID);
  for (const TEntity* e : model.Entities) {
    auto* item = new QListWidgetItem(QString::fromStdString(e->Name), m_Entities);
    item->setData(Qt::UserRole, e->ID);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Entities already placed start checked. Save reads the ID stored under UserRole to map each
    // row back to its entity.
    item->setCheckState(placed.count(e->ID) ? Qt::Checked : Qt::Unchecked);
  }
  // The main submodel shows every entity.
  m_Entities->setEnabled(submodel.ID != 0);
  row->addWidget(m_Entities, 1);
  auto* commands = new QVBoxLayout;
  // Each call adds one button whose click sets every entity's check state to state(old state). The
  // click handler captures state by value because it runs long after this helper returns, while
  // the helper's by-reference captures are used only during construction.
  auto command = [&](const char* text, const char* name, auto state) {
    auto* b = new QPushButton(QString::fromLatin1(text), page);
    b->setObjectName(QString::fromLatin1(name));
    // The buttons are disabled for the main submodel, just like the list.
    b->setEnabled(submodel.ID != 0);
    commands->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, state] {
      for (int i = 0; i < m_Entities->count(); ++i)
        m_Entities->item(i)->setCheckState(state(m_Entities->item(i)->checkState()));
    });
  };
  command("Select &all", "selectAll", [](Qt::CheckState) { return Qt::Checked; });
  command("&Invert", "invert",
          [](Qt::CheckState s) { return s == Qt::Checked ? Qt::Unchecked : Qt::Checked; });
  command("C&lear", "clear", [](Qt::CheckState) { return Qt::Unchecked; });
  commands->addStretch();
  row->addLayout(commands);
  layout->addLayout(row, 1);

  page = AddPage(QStringLiteral("&View"), layout);
  auto* grid = new QGroupBox(QStringLiteral("Grid"), page);
  auto* gridForm = new QFormLayout(grid);
  m_GridX = new QSpinBox(grid);
  m_GridX->setObjectName(QStringLiteral("gridX"));
  // The spin boxes accept 1 to 1000, so a stored grid size outside that range is shown and then
  // saved clamped, with 0 becoming 1.
  m_GridX->setRange(1, 1000);
  m_GridX->setValue(submodel.Display.GridSizeX);
  m_GridY = new QSpinBox(grid);
  m_GridY->setObjectName(QStringLiteral("gridY"));
  m_GridY->setRange(1, 1000);
  m_GridY->setValue(submodel.Display.GridSizeY);
  gridForm->addRow(QStringLiteral("Horizontal in mm"), m_GridX);
  gridForm->addRow(QStringLiteral("Vertical in mm"), m_GridY);
  for (const TFlag& f : kGridFlags) {
    auto* box = new QCheckBox(QString::fromLatin1(f.Caption), grid);
    box->setChecked(submodel.Display.*f.Field);
    gridForm->addRow(QString(), box);
    m_Flags[f.Caption] = box;
  }
  layout->addWidget(grid);
  auto* view = new QGroupBox(QStringLiteral("View"), page);
  auto* viewGrid = new QGridLayout(view);
  int i = 0;
  for (const TFlag& f : kViewFlags) {
    auto* box = new QCheckBox(QString::fromLatin1(f.Caption), view);
    box->setChecked(submodel.Display.*f.Field);
    // The boxes fill two columns row by row, flag i going to row i/2 and column i%2. The eleven
    // view flags take six rows, and the sixth flag (i = 5) sits at row 2, column 1.
    viewGrid->addWidget(box, i / 2, i % 2);
    m_Flags[f.Caption] = box;
    ++i;
  }
  layout->addWidget(view);
  layout->addStretch();
  resize(520, 440);
}

bool TSubmodelDialog::Validate() {
  // A name made only of spaces is refused, though Save stores the text untrimmed.
  if (Trim(m_Name->text().toStdString()).empty()) return ReportHardProblems({kMsgEmptyName});
  return true;
}

void TSubmodelDialog::Save() {
  m_Submodel.Name = m_Name->text().toStdString();
  m_Submodel.Display.GridSizeX = m_GridX->value();
  m_Submodel.Display.GridSizeY = m_GridY->value();
  for (const TFlag& f : kGridFlags) m_Submodel.Display.*f.Field = m_Flags[f.Caption]->isChecked();
  for (const TFlag& f : kViewFlags) m_Submodel.Display.*f.Field = m_Flags[f.Caption]->isChecked();
  // Membership is left alone for the main submodel, whose list and buttons were disabled.
  if (m_Submodel.ID != 0) {
    const std::set<std::int32_t> placed = PlacedEntities(m_Model, m_Submodel.ID);
    // PlaceObject is called while IdSubmod names this submodel, and the value saved here is
    // restored right after each placement.
    const std::int32_t current = m_Model.IdSubmod;
    for (int r = 0; r < m_Entities->count(); ++r) {
      const QListWidgetItem* item = m_Entities->item(r);
      const std::int32_t id = item->data(Qt::UserRole).toInt();
      const bool wanted = item->checkState() == Qt::Checked;
      if (wanted && !placed.count(id)) {
        // New members go where the entity stands in the main diagram.
        m_Model.IdSubmod = m_Submodel.ID;
        if (TEntity* e = m_Model.Entities.FindById(id))
          if (Tsubmod_item* p = PlaceObject(m_Model, *e)) p->Position = e->Position;
        m_Model.IdSubmod = current;
      } else if (!wanted && placed.count(id)) {
        // Only entities that were placed and are now unchecked are removed. Unchanged entities are
        // not touched.
        RemoveFromSubmodel(m_Model, m_Submodel.ID, id);
      }
    }
    // CheckSubmodel runs once, after all additions and removals.
    CheckSubmodel(m_Model, m_Submodel);
  }
  m_Model.SetModified(true);
  m_Model.Notify(&IModelListener::RefreshDesktop);
}
