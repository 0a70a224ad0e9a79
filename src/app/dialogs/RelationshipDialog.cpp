/*
 * Builds a tabbed editor over one relationship: a main page, referential integrity with a
 * generation kind for each rule, a key pairing grid, comments, notes, user variables and a DDL
 * preview. WriteRelation is the single path from the widgets into a TRelace. PreviewDdl runs it on
 * a copy, and Save runs it on the relationship itself. Validate checks the type, the cardinality
 * text and the variables before the pairing check. Save applies a changed pairing first, then
 * writes the fields, rebuilds caches and synchronises parent and child before notifying listeners.
 */
#include "app/dialogs/RelationshipDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>

#include "app/dialogs/ToDoDialogs.h"
#include "app/dialogs/UserVariablesEditor.h"
#include "core/AlterKey.h"
#include "core/Attribute.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relace.h"
#include "core/Relationships.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "gen/DDLPreview.h"
#include "platform/Format.h"

namespace {

// Parent rules in the order shown, with their codes.
constexpr std::uint8_t kParentRules[] = {irNone, irRestrict, irCascade, irSetNull, irSetDefault};
// These are the names shown in the parent rule combos. Entry i must stay matched to
// kParentRules[i], because ParentRuleIndex and WriteRelation translate between combo index and
// rule code through that table.
const char* const kParentRuleNames[] = {"None", "Restrict", "Cascade", "Set NULL", "Set default"};

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, int current) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->addItems(items);
  box->setCurrentIndex(current);
  return box;
}

// Maps a stored parent rule code to its combo index, so irCascade gives 2. A code not found in
// kParentRules shows as the first entry, "None".
int ParentRuleIndex(std::uint8_t code) {
  for (int i = 0; i < 5; ++i)
    if (kParentRules[i] == code) return i;
  return 0;
}

}  // namespace

// " 12 " trims to "12" and gives 12. "N", "x" or "*" give -1 for many. "-3" fails with
// kMsgNegative. "", "1a" and "NN" fail with kMsgNotNumber, because only a single character can
// stand for many.
bool TRelationshipDialog::ParseCardinality(const std::string& text, std::int32_t& value,
                                           std::string& message) {
  const std::string t = Trim(text);
  bool number = !t.empty();
  // A minus sign counts only as the first character of a longer text, so "-" alone falls to the
  // one-character test and fails there, being neither a letter nor '*'.
  for (std::size_t i = 0; i < t.size(); ++i)
    if (!(std::isdigit(static_cast<unsigned char>(t[i])) ||
          (i == 0 && t[i] == '-' && t.size() > 1)))
      number = false;
  if (number) {
    const long long n = std::stoll(t);
    if (n < 0) {
      message = kMsgNegative;
      return false;
    }
    // Values above the 32-bit range are capped, so "3000000000" stores 2147483647.
    value = static_cast<std::int32_t>(std::min<long long>(n, INT32_MAX));
    return true;
  }
  if (t.size() == 1 && (std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '*')) {
    value = -1;
    return true;
  }
  message = kMsgNotNumber;
  return false;
}

std::string TRelationshipDialog::CardinalityText(std::int32_t value) {
  // Every negative value shows as "N", so the -1 stored for many reads back as many when the text
  // is parsed again.
  return value < 0 ? std::string("N") : std::to_string(value);
}

TRelationshipDialog::TRelationshipDialog(TModel& model, TRelace& relation, QWidget* parent)
    : TEditDialogBase(QStringLiteral("Relationship"), parent),
      m_Model(model),
      m_Relation(relation) {
  // Either lookup may fail. A missing entity shows an empty label, and a missing parent also
  // leaves the linking list empty.
  const TEntity* parentEntity = model.Entities.FindById(relation.ParentEntityId);
  const TEntity* childEntity = model.Entities.FindById(relation.ChildEntityId);
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("Relationship"), layout);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  form->addRow(
      QStringLiteral("Parent"),
      new QLabel(parentEntity ? QString::fromStdString(parentEntity->Name) : QString(), page));
  form->addRow(
      QStringLiteral("Child"),
      new QLabel(childEntity ? QString::fromStdString(childEntity->Name) : QString(), page));
  m_Name = new QLineEdit(QString::fromStdString(relation.Name), page);
  m_Name->setObjectName(QStringLiteral("name"));
  form->addRow(QStringLiteral("&Name"), m_Name);
  m_Linking = new QComboBox(page);
  m_Linking->setObjectName(QStringLiteral("linking"));
  // Each entry's data is a key ID: 0 for the parent's primary key, then each alternate key of the
  // parent with its own ID. With no parent entity the list stays empty, currentData reads as 0 in
  // WriteRelation, and the relation is saved as linking through the primary key.
  if (parentEntity) {
    QStringList keyColumns;
    for (TAttribute* a : model.Attributes)
      if (a->EntityId == parentEntity->ID && a->PK)
        keyColumns << QString::fromStdString(a->ColName);
    // A primary key without a constraint name is listed under the caption "Primary Key", as in
    // "Primary Key( ID, Code )".
    const std::string pk = parentEntity->PKConstraint.empty() ? std::string("Primary Key")
                                                              : parentEntity->PKConstraint;
    m_Linking->addItem(QString::fromStdString(Format(
                           "%s( %s )", pk, keyColumns.join(QStringLiteral(", ")).toStdString())),
                       0);
    for (TAlterKey* k : model.AlterKeys)
      if (k->EntityId == parentEntity->ID)
        m_Linking->addItem(
            QString::fromStdString(Format("%s( %s )", k->Name, AlterKeyColumns(model, k->ID))),
            k->ID);
  }
  // If the stored alternate key is not listed, findData gives -1, which is raised to 0, so the
  // primary key entry is selected instead.
  m_Linking->setCurrentIndex(relation.KeyType == ktAlternateKey
                                 ? std::max(0, m_Linking->findData(relation.AttributeKeyId))
                                 : 0);
  form->addRow(QStringLiteral("&Linking method"), m_Linking);
  // The combo index is the stored type code. The item order must therefore follow the codes, since
  // Validate compares the index with rtIdentifying and WriteRelation stores it directly. The
  // partiality combos work the same way.
  m_Type = Combo(page, "type",
                 {QStringLiteral("Identifying"), QStringLiteral("Non-Identifying"),
                  QStringLiteral("Informative")},
                 relation.Type);
  form->addRow(QStringLiteral("&Type"), m_Type);
  const QStringList partiality = {QStringLiteral("Mandatory"), QStringLiteral("Optional")};
  m_ParentPartiality = Combo(page, "parentPartiality", partiality, relation.PartialityParent);
  m_ChildPartiality = Combo(page, "childPartiality", partiality, relation.PartialityChild);
  form->addRow(QStringLiteral("&Parent partiality"), m_ParentPartiality);
  form->addRow(QStringLiteral("&Child partiality"), m_ChildPartiality);
  m_Cardinality =
      new QLineEdit(QString::fromStdString(CardinalityText(relation.CardinalityN)), page);
  m_Cardinality->setObjectName(QStringLiteral("cardinality"));
  form->addRow(QStringLiteral("C&ardinality"), m_Cardinality);
  m_FKConstraint = new QLineEdit(QString::fromStdString(relation.FKConstraint), page);
  m_FKConstraint->setObjectName(QStringLiteral("fkConstraint"));
  form->addRow(QStringLiteral("&Foreign key constraint"), m_FKConstraint);
  m_Generate = new QCheckBox(QStringLiteral("&Generate"), page);
  m_Generate->setObjectName(QStringLiteral("generate"));
  m_Generate->setChecked(relation.Generate);
  form->addRow(QString(), m_Generate);

  // Referential integrity.
  page = AddPage(QStringLiteral("&Integrity"), layout);
  QStringList parentRules;
  for (const char* n : kParentRuleNames) parentRules << QString::fromLatin1(n);
  // Child rules offer only None and Restrict. A stored irRestrict selects index 1, and any other
  // code shows as None.
  const QStringList childRules = {QStringLiteral("None"), QStringLiteral("Restrict")};
  auto* rules = new QGroupBox(QStringLiteral("Referential integrity"), page);
  auto* ruleForm = new QFormLayout(rules);
  m_ParentUpdate =
      Combo(rules, "parentUpdate", parentRules, ParentRuleIndex(relation.ParentUpdateIntegrity));
  m_ParentDelete =
      Combo(rules, "parentDelete", parentRules, ParentRuleIndex(relation.ParentDeleteIntegrity));
  m_ChildInsert =
      Combo(rules, "childInsert", childRules, relation.ChildInsertIntegrity == irRestrict ? 1 : 0);
  m_ChildUpdate =
      Combo(rules, "childUpdate", childRules, relation.ChildUpdateIntegrity == irRestrict ? 1 : 0);
  ruleForm->addRow(QStringLiteral("Parent update"), m_ParentUpdate);
  ruleForm->addRow(QStringLiteral("Parent delete"), m_ParentDelete);
  ruleForm->addRow(QStringLiteral("Child insert"), m_ChildInsert);
  ruleForm->addRow(QStringLiteral("Child update"), m_ChildUpdate);
  layout->addWidget(rules);
  auto* kinds = new QGroupBox(QStringLiteral("Implementation"), page);
  auto* kindForm = new QFormLayout(kinds);
  // These three tables of ten share one fixed order: the model default for each rule, the
  // relation's stored kind and the caption. The pointer table in WriteRelation must keep the same
  // order.
  const bool modelDefaults[10] = {model.DriParUpdRestrict,   model.DriParUpdCascade,
                                  model.DriParUpdSetNull,    model.DriParUpdSetDefault,
                                  model.DriParDelRestrict,   model.DriParDelCascade,
                                  model.DriParDelSetNull,    model.DriParDelSetDefault,
                                  model.DriChildInsRestrict, model.DriChildUpdRestrict};
  const std::uint8_t values[10] = {relation.DriParUpdRestrict,   relation.DriParUpdCascade,
                                   relation.DriParUpdSetNull,    relation.DriParUpdSetDefault,
                                   relation.DriParDelRestrict,   relation.DriParDelCascade,
                                   relation.DriParDelSetNull,    relation.DriParDelSetDefault,
                                   relation.DriChildInsRestrict, relation.DriChildUpdRestrict};
  const char* const captions[10] = {"Parent update restrict", "Parent update cascade",
                                    "Parent update set NULL", "Parent update set default",
                                    "Parent delete restrict", "Parent delete cascade",
                                    "Parent delete set NULL", "Parent delete set default",
                                    "Child insert restrict",  "Child update restrict"};
  for (int i = 0; i < 10; ++i) {
    // Item 0 is the default, labelled with the kind the model uses for that rule, while items 1
    // and 2 choose declarative or trigger explicitly. The stored value is the index, and a stored
    // value above 2 shows as the default.
    const QString first = modelDefaults[i] ? QStringLiteral("Default (Declarative)")
                                           : QStringLiteral("Default (Trigger)");
    m_Kinds[static_cast<std::size_t>(i)] =
        Combo(kinds, "kind", {first, QStringLiteral("Declarative"), QStringLiteral("Trigger")},
              values[i] <= 2 ? values[i] : 0);
    m_Kinds[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("kind%1").arg(i));
    kindForm->addRow(QString::fromLatin1(captions[i]), m_Kinds[static_cast<std::size_t>(i)]);
  }
  layout->addWidget(kinds);
  // When the database switches report neither declarative integrity nor trigger support, both
  // groups are hidden and a notice takes their place. The combos still exist, and WriteRelation
  // still reads them.
  if (!model.DatabaseSwitch("lDRISupp") && !model.DatabaseSwitch("lTriggerSupp")) {
    rules->hide();
    kinds->hide();
    auto* none = new QLabel(QString::fromLatin1(kMsgNoIntegrity), page);
    none->setObjectName(QStringLiteral("noIntegrity"));
    layout->addWidget(none);
  }
  layout->addStretch();

  // Key pairing.
  page = AddPage(QStringLiteral("&Keys"), layout);
  m_KeyGrid = new QTableWidget(0, 2, page);
  m_KeyGrid->setObjectName(QStringLiteral("keyGrid"));
  m_KeyGrid->setHorizontalHeaderLabels(
      {QStringLiteral("Primary Key"), QStringLiteral("Foreign key")});
  m_KeyGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  m_KeyGrid->verticalHeader()->hide();
  layout->addWidget(m_KeyGrid);
  FillKeyGrid();

  m_Comments =
      AddTextPage(QStringLiteral("&Comments"), QStringLiteral("comments"), relation.Description);
  m_Notes = AddTextPage(QStringLiteral("&Notes"), QStringLiteral("notes"), relation.Notes);
  m_Variables = AddAdvancedPage(relation.UserVariables);
  // The To-Do list opens modally over this dialog and works on the same model.
  connect(AddButton(QStringLiteral("To-Do list"), QStringLiteral("toDoList")),
          &QPushButton::clicked, this, [this] {
            TToDoListDialog list(m_Model, this);
            list.exec();
          });
  AddDdlPage();
  resize(640, 560);
}

void TRelationshipDialog::FillKeyGrid() {
  // The rows are kept so that ChosenMap can match grid row r to m_MapRows[r]. The parent column is
  // display-only.
  m_MapRows = RelationshipMapRows(m_Model, m_Relation);
  m_KeyGrid->setRowCount(static_cast<int>(m_MapRows.size()));
  for (int r = 0; r < static_cast<int>(m_MapRows.size()); ++r) {
    const TRelationMapRow& row = m_MapRows[static_cast<std::size_t>(r)];
    const TAttribute* parent = m_Model.Attributes.FindById(row.ParentAttributeId);
    auto* key =
        new QTableWidgetItem(parent ? QString::fromStdString(parent->RoleOrName()) : QString());
    key->setFlags(Qt::ItemIsEnabled);
    m_KeyGrid->setItem(r, 0, key);
    // Each row's combo lists every attribute of the child entity, with the attribute ID as data.
    // If the current child attribute is not among them, findData gives -1 and the combo starts
    // with no selection.
    auto* child = new QComboBox(m_KeyGrid);
    child->setObjectName(QStringLiteral("foreignKey%1").arg(r));
    for (const TAttribute* a : m_Model.Attributes)
      if (a->EntityId == m_Relation.ChildEntityId)
        child->addItem(QString::fromStdString(a->RoleOrName()), a->ID);
    child->setCurrentIndex(child->findData(row.CurrentChildAttributeId));
    m_KeyGrid->setCellWidget(r, 1, child);
  }
}

std::vector<TRelationMapRow> TRelationshipDialog::ChosenMap() const {
  std::vector<TRelationMapRow> rows = m_MapRows;
  // Only rows whose combo has a selection are overwritten. An unselected row keeps
  // ChosenChildAttributeId as RelationshipMapRows returned it.
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    if (const auto* child = qobject_cast<QComboBox*>(m_KeyGrid->cellWidget(r, 1));
        child && child->currentIndex() >= 0)
      rows[static_cast<std::size_t>(r)].ChosenChildAttributeId = child->currentData().toInt();
  return rows;
}

bool TRelationshipDialog::Validate() {
  std::vector<std::string> problems;
  // An identifying relationship may not link an entity to itself. Otherwise WouldCreateCycle is
  // asked, with this relation's ID passed, whether the child and parent pair would close a loop,
  // and a loop is reported as recursive.
  if (m_Type->currentIndex() == rtIdentifying) {
    if (m_Relation.ParentEntityId == m_Relation.ChildEntityId)
      problems.push_back(kMsgSelfIdentifying);
    else if (WouldCreateCycle(m_Model, m_Relation.ChildEntityId, m_Relation.ParentEntityId,
                              m_Relation.ID))
      problems.push_back(kMsgRecursive);
  }
  std::int32_t cardinality = 0;
  std::string message;
  // The cardinality is parsed here only to collect its message. WriteRelation parses the text
  // again for the value.
  if (!ParseCardinality(m_Cardinality->text().toStdString(), cardinality, message))
    problems.push_back(message);
  for (const std::string& p : m_Variables->Problems()) problems.push_back(p);
  // The method stops here when ReportHardProblems returns false, so the pairing check and its own
  // message come only after the other checks pass.
  if (!ReportHardProblems(problems)) return false;
  // The pairing check shows its own message.
  return CheckRelationshipMap(m_Model, m_Relation, ChosenMap());
}

void TRelationshipDialog::WriteRelation(TRelace& r) const {
  r.Name = m_Name->text().toStdString();
  // Data 0 means the primary key. Any other value is an alternate key's ID and is stored as
  // AttributeKeyId.
  const int key = m_Linking->currentData().toInt();
  r.KeyType = key ? ktAlternateKey : ktPrimaryKey;
  r.AttributeKeyId = key;
  r.Type = static_cast<std::uint8_t>(m_Type->currentIndex());
  r.PartialityParent = static_cast<std::uint8_t>(m_ParentPartiality->currentIndex());
  r.PartialityChild = static_cast<std::uint8_t>(m_ChildPartiality->currentIndex());
  // Starting from the stored cardinality means a text that does not parse leaves the value
  // unchanged. This can happen when the preview runs before Validate.
  std::int32_t cardinality = r.CardinalityN;
  std::string message;
  if (ParseCardinality(m_Cardinality->text().toStdString(), cardinality, message))
    r.CardinalityN = cardinality;
  // The combo index becomes a rule code through kParentRules, so index 3 gives irSetNull.
  r.ParentUpdateIntegrity = kParentRules[m_ParentUpdate->currentIndex()];
  r.ParentDeleteIntegrity = kParentRules[m_ParentDelete->currentIndex()];
  r.ChildInsertIntegrity = m_ChildInsert->currentIndex() ? irRestrict : irNone;
  r.ChildUpdateIntegrity = m_ChildUpdate->currentIndex() ? irRestrict : irNone;
  std::uint8_t* kinds[10] = {&r.DriParUpdRestrict,   &r.DriParUpdCascade,    &r.DriParUpdSetNull,
                             &r.DriParUpdSetDefault, &r.DriParDelRestrict,   &r.DriParDelCascade,
                             &r.DriParDelSetNull,    &r.DriParDelSetDefault, &r.DriChildInsRestrict,
                             &r.DriChildUpdRestrict};
  // Each kind is stored as its combo index: 0 for default, 1 for declarative, 2 for trigger.
  for (std::size_t i = 0; i < 10; ++i)
    *kinds[i] = static_cast<std::uint8_t>(m_Kinds[i]->currentIndex());
  r.FKConstraint = m_FKConstraint->text().toStdString();
  r.Generate = m_Generate->isChecked();
  r.Description = TextOf(*m_Comments);
  r.Notes = TextOf(*m_Notes);
}

std::string TRelationshipDialog::PreviewDdl() {
  // The preview works on a copy built from the relation and the current widgets, so the model
  // stays unchanged until OK. An exception from the DDL generator becomes the preview text.
  TRelace edited(&m_Model);
  edited.Assign(m_Relation);
  WriteRelation(edited);
  try {
    return PreviewRelationDDL(m_Model, edited);
  } catch (const std::exception& e) {
    return e.what();
  }
}

void TRelationshipDialog::Save() {
  // The pairing belongs to the key as it was: it is applied before the key may change.
  const std::vector<TRelationMapRow> chosen = ChosenMap();
  // The map is applied only when at least one row's chosen child attribute differs from its
  // current one, so an unchanged pairing leaves the keys as they are.
  if (std::any_of(chosen.begin(), chosen.end(), [](const TRelationMapRow& r) {
        return r.ChosenChildAttributeId != r.CurrentChildAttributeId;
      }))
    ApplyRelationshipMap(m_Model, m_Relation, chosen);
  WriteRelation(m_Relation);
  // User variable edits are applied after the relation's own fields and before caches are rebuilt.
  m_Variables->Apply();
  // The parent's synchronisation reaches this child and everything below it.
  RebuildCaches(m_Model);
  SynchronizeEntity(m_Model, m_Relation.ParentEntityId, true, true);
  SynchronizeEntity(m_Model, m_Relation.ChildEntityId, true, true);
  m_Model.SetModified(true);
  m_Model.Notify(&IModelListener::RefreshDesktop);
}
