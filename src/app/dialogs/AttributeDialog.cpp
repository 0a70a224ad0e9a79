/*
 * Edits one attribute of an entity in place: a form page with name, role, data type with length
 * and decimal, column name, defaults, checks, constraints, flags and user definitions, then
 * comments, notes and user-variable pages. The type combo mixes the definition's data types,
 * stored with their positive ID, and the model's dictionary types, stored with the negated ID;
 * TypeChanged, Validate and Save all decode that sign. Validate gathers problems for
 * ConfirmSoftProblems, and Save writes every field back and marks the attribute modified. The
 * Ok+Add button sets m_AddAnother when the dialog ends accepted.
 */
#include "app/dialogs/AttributeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include "app/dialogs/NameChecks.h"
#include "app/dialogs/UserVariablesEditor.h"
#include "core/Attribute.h"
#include "core/DataTypeRules.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/model.h"

namespace {

QLineEdit* Line(QWidget* parent, const char* name, const std::string& text) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

}  // namespace

TAttributeDialog::TAttributeDialog(TModel& model, const TEntity& entity, TAttribute& attribute,
                                   QWidget* parent)
    : TEditDialogBase(QStringLiteral("Attribute"), parent),
      m_Model(model),
      m_Entity(entity),
      m_Attribute(attribute) {
  auto* page = new QWidget(Tabs());
  auto* form = new QFormLayout(page);
  m_Name = Line(page, "name", attribute.Name);
  m_Role = Line(page, "roleName", attribute.RoleName);
  m_Type = new QComboBox(page);
  m_Type->setObjectName(QStringLiteral("dataType"));
  // Without a definition the combo lists only dictionary types.
  if (model.Definition)
    for (TDataType* t : model.Definition->DataTypes())
      m_Type->addItem(QString::fromStdString(t->Name), t->ID);
  for (TDictType* d : model.DictTypes)
    m_Type->addItem(QStringLiteral("<%1>").arg(QString::fromStdString(d->Name)), -d->ID);
  // A dictionary type is looked up by its negated ID, e.g. DictTypeId 4 searches for -4; otherwise
  // DataTypeId is searched.
  const int wanted = attribute.DictTypeId ? -attribute.DictTypeId : attribute.DataTypeId;
  // findData returns -1 when the type is not listed; max turns that into the first entry.
  m_Type->setCurrentIndex(std::max(0, m_Type->findData(wanted)));
  m_Length = new QSpinBox(page);
  m_Length->setObjectName(QStringLiteral("length"));
  // Both spin boxes accept -1 as their lowest value.
  m_Length->setRange(-1, 1000000000);
  m_Length->setValue(attribute.Length);
  m_Decimal = new QSpinBox(page);
  m_Decimal->setObjectName(QStringLiteral("decimal"));
  m_Decimal->setRange(-1, 1000000);
  m_Decimal->setValue(attribute.Decimal);
  auto* typeRow = new QHBoxLayout;
  typeRow->addWidget(m_Type, 1);
  typeRow->addWidget(new QLabel(QStringLiteral("Length"), page));
  typeRow->addWidget(m_Length);
  typeRow->addWidget(new QLabel(QStringLiteral("Decimal"), page));
  typeRow->addWidget(m_Decimal);
  m_Column = Line(page, "columnName", attribute.ColName);
  m_Default = Line(page, "default", attribute.Default);
  m_DefaultConstraint = Line(page, "defaultConstraint", attribute.DefaultConstraint);
  m_Check = Line(page, "check", attribute.Check);
  m_CheckConstraint = Line(page, "checkConstraint", attribute.CheckConstraint);
  m_UniqueConstraint = Line(page, "uniqueConstraint", attribute.UniqueConstraint);
  m_NotNull = new QCheckBox(QStringLiteral("Not nul&l"), page);
  m_NotNull->setObjectName(QStringLiteral("notNull"));
  m_NotNull->setChecked(attribute.NotNull);
  m_Key = new QCheckBox(QStringLiteral("&Key"), page);
  m_Key->setObjectName(QStringLiteral("key"));
  m_Key->setChecked(attribute.PK);
  // A key that an identifying relationship migrated stays a key.
  m_Key->setEnabled(!attribute.ForcedPK);
  m_Unique = new QCheckBox(QStringLiteral("&Unique"), page);
  m_Unique->setObjectName(QStringLiteral("unique"));
  m_Unique->setChecked(attribute.Unique);
  auto* flags = new QHBoxLayout;
  flags->addWidget(m_NotNull);
  flags->addWidget(m_Key);
  flags->addWidget(m_Unique);
  flags->addStretch();
  m_Def = Line(page, "userDefinition1", attribute.Def);
  m_Def2 = Line(page, "userDefinition2", attribute.Def2);
  form->addRow(QStringLiteral("&Name"), m_Name);
  form->addRow(QStringLiteral("&Role name"), m_Role);
  auto* typeLabel = new QLabel(QStringLiteral("Data &type"), page);
  typeLabel->setBuddy(m_Type);
  form->addRow(typeLabel, typeRow);
  form->addRow(QStringLiteral("&Column name"), m_Column);
  form->addRow(QStringLiteral("D&efault"), m_Default);
  form->addRow(QStringLiteral("Default constraint"), m_DefaultConstraint);
  form->addRow(QStringLiteral("C&heck"), m_Check);
  form->addRow(QStringLiteral("Check constraint"), m_CheckConstraint);
  form->addRow(QStringLiteral("Unique constraint"), m_UniqueConstraint);
  form->addRow(QString(), flags);
  form->addRow(QStringLiteral("User definition 1"), m_Def);
  form->addRow(QStringLiteral("User definition 2"), m_Def2);
  // A foreign key's name cannot be edited here, and a label marks it.
  if (attribute.IsForeignKey()) {
    m_Name->setReadOnly(true);
    form->addRow(QString(), new QLabel(QStringLiteral("Foreign key"), page));
  }
  Tabs()->addTab(page, QStringLiteral("Attribute"));
  m_Comments =
      AddTextPage(QStringLiteral("&Comments"), QStringLiteral("comments"), attribute.Description);
  m_Notes = AddTextPage(QStringLiteral("&Notes"), QStringLiteral("notes"), attribute.Notes);
  m_Variables = AddAdvancedPage(attribute.UserVariables);

  // The column name follows the name while it is what the naming rule gives.
  connect(m_Name, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Built from the attribute's stored name, not the field's previous text, so before any edit it
    // matches only a column still named by the rule.
    const std::string expected = m_Model.ColumnNameFor(m_Attribute.Name, m_Entity.Name);
    // The column follows when it matches the rule's result, is empty, or already followed an
    // earlier edit.
    if (m_Column->text().toStdString() == expected || m_Column->text().isEmpty() ||
        m_Column->property("followsName").toBool()) {
      m_Column->setText(
          QString::fromStdString(m_Model.ColumnNameFor(text.toStdString(), m_Entity.Name)));
      // The flag keeps the column following after the first edit, when the stored name no longer
      // matches the text.
      m_Column->setProperty("followsName", true);
    }
  });
  // Typing in the column field itself stops the following.
  connect(m_Column, &QLineEdit::textEdited, this,
          [this] { m_Column->setProperty("followsName", false); });
  connect(m_Type, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(); });
  // Called once here so length and decimal start enabled to match the loaded type.
  TypeChanged();

  QPushButton* add = AddButton(QStringLiteral("Ok&+Add"), QStringLiteral("okAdd"));
  connect(add, &QPushButton::clicked, this, [this] {
    m_AddAnother = true;
    accept();
    // If accept did not end the dialog accepted, the flag is cleared so a later plain OK does not
    // ask for another attribute.
    if (result() != QDialog::Accepted) m_AddAnother = false;
  });
  m_Name->setFocus();
  resize(520, 460);
}

void TAttributeDialog::TypeChanged() {
  const int id = m_Type->currentData().toInt();
  const TDataType* type = nullptr;
  if (id > 0 && m_Model.Definition) type = m_Model.Definition->DataTypes().FindById(id);
  // A dictionary type resolves to the data type it is built on.
  if (id < 0)
    if (const TDictType* d = m_Model.DictTypes.FindById(-id); d && m_Model.Definition)
      type = m_Model.Definition->DataTypes().FindById(d->DataTypeId);
  // Length and decimal stay disabled for dictionary types, whose values Save copies from the
  // dictionary type; an own type enables each only if the type declares it.
  const bool own = id > 0;
  m_Length->setEnabled(own && type && type->IsLength);
  m_Decimal->setEnabled(own && type && type->IsDecimal);
}

bool TAttributeDialog::Validate() {
  std::vector<std::string> problems;
  const int id = m_Type->currentData().toInt();
  // The length and decimal check runs only for own data types.
  if (id > 0 && m_Model.Definition) {
    std::string message;
    if (!ValidateType(m_Model.Definition->DataTypes(), id, m_Length->value(), m_Decimal->value(),
                      message))
      problems.push_back(message);
  }
  if (Trim(m_Name->text().toStdString()).empty()) problems.push_back(kMsgEmptyName);
  const std::string column = Trim(m_Column->text().toStdString());
  if (column.empty()) problems.push_back(kMsgEmptyColumn);
  // A key without Not null is a problem only when both database switches are on.
  if (m_Key->isChecked() && !m_NotNull->isChecked() && m_Model.DatabaseSwitch("lPkNotNull") &&
      m_Model.DatabaseSwitch("lAtrNotNullSupp"))
    problems.push_back(kMsgKeyNotNull);
  // Database-name checks run only on a non-empty column name, after the empty-column message.
  if (!column.empty()) CheckDatabaseName(m_Model, TCheckedName::Attribute, column, problems);
  for (const std::string& p : m_Variables->Problems()) problems.push_back(p);
  // These problems go to ConfirmSoftProblems rather than the hard report used by the alternate key
  // dialog.
  return ConfirmSoftProblems(problems);
}

void TAttributeDialog::Save() {
  TAttribute& a = m_Attribute;
  a.Name = m_Name->text().toStdString();
  a.RoleName = m_Role->text().toStdString();
  const int id = m_Type->currentData().toInt();
  // For a dictionary type, type, length and decimal come from the dictionary entry; if it cannot
  // be found those three fields keep their old values.
  if (id < 0) {
    a.DictTypeId = -id;
    if (const TDictType* d = m_Model.DictTypes.FindById(-id)) {
      a.DataTypeId = d->DataTypeId;
      a.Length = d->Length;
      a.Decimal = d->Decimal;
    }
  } else {
    // An own type clears DictTypeId and takes length and decimal from the spin boxes.
    a.DictTypeId = 0;
    a.DataTypeId = id;
    a.Length = m_Length->value();
    a.Decimal = m_Decimal->value();
  }
  a.ColName = m_Column->text().toStdString();
  a.Default = m_Default->text().toStdString();
  a.DefaultConstraint = m_DefaultConstraint->text().toStdString();
  a.Check = m_Check->text().toStdString();
  a.CheckConstraint = m_CheckConstraint->text().toStdString();
  a.UniqueConstraint = m_UniqueConstraint->text().toStdString();
  a.NotNull = m_NotNull->isChecked();
  a.SetPK(m_Key->isChecked());
  a.Unique = m_Unique->isChecked();
  a.Def = m_Def->text().toStdString();
  a.Def2 = m_Def2->text().toStdString();
  a.Description = TextOf(*m_Comments);
  a.Notes = TextOf(*m_Notes);
  // Writes the user-variable page's edits back.
  m_Variables->Apply();
  a.MarkModified();
}
