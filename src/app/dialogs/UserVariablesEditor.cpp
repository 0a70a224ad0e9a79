/*
 * Edits a user variable list as a table of name, type box and value. It works on the rows alone
 * until Apply rebuilds the list from them. Problems lists blank and repeated names for the caller
 * to show.
 */
#include "app/dialogs/UserVariablesEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <set>

#include "core/Variables.h"
#include "core/tools.h"
#include "platform/Format.h"

namespace {

// Order of the type box entries. Apply compares the box index with vtBoolean and vtInteger
// directly, so this order must match those constants.
const char* const kTypeNames[] = {"String", "Boolean", "Integer"};

// Any type outside 0 to 2 falls back to the first entry, String.
QComboBox* TypeBox(QWidget* parent, int type) {
  auto* box = new QComboBox(parent);
  for (const char* t : kTypeNames) box->addItem(QString::fromLatin1(t));
  box->setCurrentIndex(type >= 0 && type <= 2 ? type : 0);
  return box;
}

}  // namespace

TUserVariablesEditor::TUserVariablesEditor(TListVars& variables, QWidget* parent)
    : QWidget(parent), m_Variables(variables) {
  auto* layout = new QVBoxLayout(this);
  m_Table = new QTableWidget(0, 3, this);
  m_Table->setObjectName(QStringLiteral("variableTable"));
  m_Table->setHorizontalHeaderLabels(
      {QStringLiteral("Name"), QStringLiteral("Type"), QStringLiteral("Value")});
  m_Table->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(m_Table);
  auto* buttons = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("&Add"), this);
  add->setObjectName(QStringLiteral("addVariable"));
  auto* remove = new QPushButton(QStringLiteral("&Delete"), this);
  remove->setObjectName(QStringLiteral("deleteVariable"));
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  layout->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, [this] {
    // New rows are named from the row count; for example, the fourth row gets Variable4. The name
    // is not checked against other rows; Problems reports a repeat.
    AddRow(QStringLiteral("Variable%1").arg(m_Table->rowCount() + 1), vtString, QString());
    m_Table->setCurrentCell(m_Table->rowCount() - 1, 0);
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    if (m_Table->currentRow() >= 0) m_Table->removeRow(m_Table->currentRow());
  });
  // A stored Boolean shows as False for "0" and True for any other value.
  for (int i = 0; i < m_Variables.Count(); ++i) {
    const TVariable& v = m_Variables.Item(i);
    QString value = QString::fromStdString(v.Value);
    if (v.VarType == vtBoolean)
      value = v.Value == "0" ? QStringLiteral("False") : QStringLiteral("True");
    AddRow(QString::fromStdString(v.Name), v.VarType, value);
  }
}

void TUserVariablesEditor::AddRow(const QString& name, int type, const QString& value) {
  const int row = m_Table->rowCount();
  m_Table->insertRow(row);
  m_Table->setItem(row, 0, new QTableWidgetItem(name));
  m_Table->setCellWidget(row, 1, TypeBox(m_Table, type));
  m_Table->setItem(row, 2, new QTableWidgetItem(value));
}

// Names are trimmed, and each blank name gives its own message. Names are compared upper-cased, so
// Count and COUNT are a repeat, reported once per extra occurrence.
std::vector<std::string> TUserVariablesEditor::Problems() const {
  std::vector<std::string> problems;
  std::set<std::string> seen;
  for (int row = 0; row < m_Table->rowCount(); ++row) {
    const std::string name = Trim(m_Table->item(row, 0)->text().toStdString());
    if (name.empty()) {
      problems.push_back(kMsgEmptyName);
      continue;
    }
    if (!seen.insert(UpperCase(name)).second) problems.push_back(Format(kMsgDuplicate, name));
  }
  return problems;
}

// Builds a fresh list from the rows and then replaces the whole list, so deleted rows disappear.
// Rows with a blank name are skipped. A Boolean is true only for true, yes, 1 or -1 in any case.
// An integer that fails to parse becomes 0. Strings keep their value untrimmed.
void TUserVariablesEditor::Apply() {
  TListVars result;
  result.ParseLines();
  for (int row = 0; row < m_Table->rowCount(); ++row) {
    const std::string name = Trim(m_Table->item(row, 0)->text().toStdString());
    if (name.empty()) continue;
    const auto* box = static_cast<QComboBox*>(m_Table->cellWidget(row, 1));
    const QString value = m_Table->item(row, 2) ? m_Table->item(row, 2)->text() : QString();
    switch (box->currentIndex()) {
      case vtBoolean: {
        const QString v = value.trimmed().toLower();
        result.SetBoolean(name, v == "true" || v == "-1" || v == "1" || v == "yes");
        break;
      }
      case vtInteger:
        result.SetInteger(name, value.trimmed().toLongLong());
        break;
      default:
        result.SetString(name, value.toStdString());
    }
  }
  result.Store();
  m_Variables = result;
}
