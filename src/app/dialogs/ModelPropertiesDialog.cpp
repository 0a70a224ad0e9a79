/*
 * Edits the model's stamp, foreign key synchronization, naming rules and user variables on pages
 * provided by TEditDialogBase. It also shows the database name, the default data type and the
 * collection counts, all read-only. The constructor copies the model's values into the controls.
 * Validate checks only the user variables editor. Save writes every editable control back, applies
 * the variables, marks the model modified and asks listeners to refresh the desktop.
 */
#include "app/dialogs/ModelPropertiesDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialogs/UserVariablesEditor.h"
#include "core/model.h"

namespace {

QLineEdit* Line(QWidget* parent, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// The stamp keeps dates as day counts (double). DateTimeFromDays converts them for the editor, and
// Save converts back with DaysFromDateTime.
QDateTimeEdit* DateEdit(QWidget* parent, const char* name, double days) {
  auto* edit = new QDateTimeEdit(DateTimeFromDays(days), parent);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
  return edit;
}

}  // namespace

// One caption per collection count, in the order shown on the Statistics page. It is static, so it
// needs only the model.
QStringList TModelPropertiesDialog::Statistics(const TModel& model) {
  return {QStringLiteral("Number of user defined types %1").arg(model.DictTypes.Count()),
          QStringLiteral("Number of entities %1").arg(model.Entities.Count()),
          QStringLiteral("Number of attributes %1").arg(model.Attributes.Count()),
          QStringLiteral("Number of relationships %1").arg(model.Relations.Count()),
          QStringLiteral("Number of indexes %1").arg(model.Indexes.Count()),
          QStringLiteral("Number of alternative keys %1").arg(model.AlterKeys.Count())};
}

TModelPropertiesDialog::TModelPropertiesDialog(TModel& model, QWidget* parent)
    : TEditDialogBase(QStringLiteral("Model Properties"), parent), m_Model(model) {
  const TRazitko& s = model.Stamp;
  // AddPage fills layout with the new page's layout, and the same variable is reused for each
  // later page.
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("&General"), layout);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  m_Project = Line(page, "project", s.ProjectName);
  m_ModelName = Line(page, "modelName", s.ModelName);
  m_Company = Line(page, "company", s.Company);
  m_Author = Line(page, "author", s.Author);
  m_Version = Line(page, "version", s.Version);
  m_Created = DateEdit(page, "created", s.Created);
  m_Updated = DateEdit(page, "updated", s.Modified);
  // The database name comes from the model's definition. It is empty when there is none and is
  // never saved.
  auto* database = new QLineEdit(
      model.Definition ? QString::fromStdString(model.Definition->Name()) : QString(), page);
  database->setObjectName(QStringLiteral("database"));
  database->setReadOnly(true);
  form->addRow(QStringLiteral("&Project"), m_Project);
  form->addRow(QStringLiteral("&Model"), m_ModelName);
  form->addRow(QStringLiteral("&Company"), m_Company);
  form->addRow(QStringLiteral("&Author"), m_Author);
  form->addRow(QStringLiteral("&Version"), m_Version);
  form->addRow(QStringLiteral("C&reated"), m_Created);
  form->addRow(QStringLiteral("&Updated"), m_Updated);
  form->addRow(QStringLiteral("Database"), database);
  layout->addStretch();
  m_Notes = AddTextPage(QStringLiteral("&Notes"), QStringLiteral("notes"), s.Description);

  page = AddPage(QStringLiteral("&Synchronization"), layout);
  auto* syncForm = new QFormLayout;
  layout->addLayout(syncForm);
  m_Synchronization = new QComboBox(page);
  m_Synchronization->setObjectName(QStringLiteral("synchronization"));
  m_Synchronization->addItems(
      {QStringLiteral("Complete"), QStringLiteral("Partial"), QStringLiteral("None")});
  // Stored values above 2 are shown as "None". Save writes the combo index back, so a stored 5
  // becomes 2 after saving.
  m_Synchronization->setCurrentIndex(std::min<int>(model.Synchronization, 2));
  m_Partiality = new QCheckBox(QStringLiteral("Synchronize NOT NULL with partiality"), page);
  m_Partiality->setObjectName(QStringLiteral("synchPartiality"));
  m_Partiality->setChecked(model.SynchParciality);
  syncForm->addRow(QStringLiteral("Foreign key synchronization"), m_Synchronization);
  syncForm->addRow(QString(), m_Partiality);
  layout->addStretch();

  page = AddPage(QStringLiteral("N&aming"), layout);
  auto* naming = new QFormLayout;
  layout->addLayout(naming);
  m_RuleTable = Line(page, "ruleTableName", model.RuleTableName);
  m_RuleColumn = Line(page, "ruleColumnName", model.RuleColName);
  m_RuleDict = Line(page, "ruleDictName", model.RuleDictName);
  m_RulePK = Line(page, "rulePKConstraintName", model.RulePKConstraintName);
  m_RuleRel = Line(page, "ruleRelationshipName", model.RuleRelName);
  m_DefaultFK = Line(page, "defaultFKName", model.DefaultPhRelName);
  naming->addRow(QStringLiteral("Table name"), m_RuleTable);
  naming->addRow(QStringLiteral("Column name"), m_RuleColumn);
  naming->addRow(QStringLiteral("User defined type physical name"), m_RuleDict);
  naming->addRow(QStringLiteral("Primary key constraint name"), m_RulePK);
  naming->addRow(QStringLiteral("Relationship name"), m_RuleRel);
  naming->addRow(QStringLiteral("Referential integrity constraint name"), m_DefaultFK);
  // Empty when the model has no definition or the definition's default type ID is not found among
  // its data types.
  QString defaultType;
  if (model.Definition)
    if (const TDataType* t =
            model.Definition->DataTypes().FindById(model.Definition->DefaultTypeId()))
      defaultType = QString::fromStdString(t->Name);
  auto* type = new QLineEdit(defaultType, page);
  type->setObjectName(QStringLiteral("defaultDataType"));
  type->setReadOnly(true);
  naming->addRow(QStringLiteral("Default data type"), type);
  layout->addStretch();

  page = AddPage(QStringLiteral("S&tatistics"), layout);
  // The counts are taken once, when the dialog is built, and are not refreshed while it is open.
  for (const QString& line : Statistics(model)) {
    auto* label = new QLabel(line, page);
    label->setObjectName(QStringLiteral("statistics"));
    layout->addWidget(label);
  }
  layout->addStretch();
  m_Variables = AddAdvancedPage(model.UserVariables);
  resize(520, 420);
}

// The text fields have no checks; only the variables editor's problems can block saving.
bool TModelPropertiesDialog::Validate() {
  return ReportHardProblems(m_Variables->Problems());
}

void TModelPropertiesDialog::Save() {
  TRazitko& s = m_Model.Stamp;
  s.ProjectName = m_Project->text().toStdString();
  s.ModelName = m_ModelName->text().toStdString();
  s.Company = m_Company->text().toStdString();
  s.Author = m_Author->text().toStdString();
  s.Version = m_Version->text().toStdString();
  s.Created = DaysFromDateTime(m_Created->dateTime());
  s.Modified = DaysFromDateTime(m_Updated->dateTime());
  s.Description = LinesOf(*m_Notes);
  // The combo index becomes the stored value: 0 Complete, 1 Partial, 2 None, in the order the
  // items were added.
  m_Model.Synchronization = static_cast<std::uint8_t>(m_Synchronization->currentIndex());
  m_Model.SynchParciality = m_Partiality->isChecked();
  m_Model.RuleTableName = m_RuleTable->text().toStdString();
  m_Model.RuleColName = m_RuleColumn->text().toStdString();
  m_Model.RuleDictName = m_RuleDict->text().toStdString();
  m_Model.RulePKConstraintName = m_RulePK->text().toStdString();
  m_Model.RuleRelName = m_RuleRel->text().toStdString();
  m_Model.DefaultPhRelName = m_DefaultFK->text().toStdString();
  // The variables are applied with the other fields. The model is then marked modified and
  // listeners are notified only after every value is in place, so RefreshDesktop sees the new
  // settings.
  m_Variables->Apply();
  m_Model.SetModified(true);
  m_Model.Notify(&IModelListener::RefreshDesktop);
}
