/*
 * Builds the settings page's rows from template variables and reads the edited values back. Show
 * first deletes the previous rows, then adds for each variable a caption label and an input chosen
 * by the variable's kind. Every input is recorded in m_Inputs in variable order. Store later walks
 * the variables and the inputs side by side and turns each input's state into a Variant according
 * to the input's widget type. The helpers in the anonymous namespace turn a stored Variant into
 * the number, text or date that an input starts with.
 */
#include "app/scripts/VariableEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

#include "script/TemplateVariables.h"

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Days between the date-time origin (30 Dec 1899) and a date.
const QDate kOrigin(1899, 12, 30);

// A value a script stored, read as a number (0 when it is none).
double Number(const Variant& value) {
  const Variant& v = value.Deref();
  switch (v.BaseType()) {
    case VT_I1:
    case VT_UI1:
    case VT_I2:
    case VT_I4:
      return v.AsInt();
    case VT_R4:
    case VT_R8:
    case VT_DATE:
      return v.AsReal();
    case VT_BOOL:
      // True reads as -1 and false as 0, so Show counts any nonzero value as checked.
      return v.AsBool() ? -1 : 0;
    case VT_BSTR:
      return QString::fromStdString(v.AsString()).toDouble();
    default:
      return 0;
  }
}

QString Text(const Variant& value) {
  const Variant& v = value.Deref();
  if (v.BaseType() == VT_BSTR) return Q(v.AsString());
  // Empty and null values show as an empty field; any other non-text value shows as its number,
  // e.g. an integer 7 as "7".
  if (v.IsEmpty() || v.BaseType() == VT_NULL) return {};
  return QString::number(Number(v));
}

QDate ToQDate(const Variant& value) {
  const double days = Number(value);
  // Zero, which an empty value also gives, shows today's date; otherwise whole days count from the
  // origin and any fraction is dropped, e.g. 2 gives 1 Jan 1900.
  return days == 0 ? QDate::currentDate() : kOrigin.addDays(static_cast<qint64>(days));
}

}  // namespace

TVariableEditor::TVariableEditor(QWidget* parent) : QWidget(parent) {
  auto* outer = new QVBoxLayout(this);
  m_Grid = new QGridLayout;
  // Column 1 holds the inputs and takes the extra width.
  m_Grid->setColumnStretch(1, 1);
  outer->addLayout(m_Grid);
  outer->addStretch(1);
}

void TVariableEditor::ClearRows() {
  for (QWidget* w : m_Rows) delete w;
  m_Rows.clear();
  m_Inputs.clear();
}

void TVariableEditor::Show(const std::vector<TTemplateVariable>& variables) {
  // Rows restart at 0, so the previous variables' widgets must be deleted first.
  ClearRows();
  int row = 0;
  for (const TTemplateVariable& v : variables) {
    const QString caption = Q(v.Caption.empty() ? v.Name : v.Caption);
    QWidget* input = nullptr;
    if (v.Kind == tvBoolean) {
      auto* box = new QCheckBox(caption, this);
      box->setChecked(Number(v.Value) != 0);
      input = box;
      // A check box carries its own caption, so it gets no label and spans both columns.
      m_Grid->addWidget(box, row, 0, 1, 2);
    } else {
      auto* label = new QLabel(caption, this);
      m_Rows.push_back(label);
      m_Grid->addWidget(label, row, 0);
      switch (v.Kind) {
        case tvInteger: {
          auto* spin = new QSpinBox(this);
          spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
          spin->setValue(static_cast<int>(Number(v.Value)));
          spin->setMinimumWidth(120);
          input = spin;
          break;
        }
        case tvDate: {
          auto* date = new QDateEdit(ToQDate(v.Value), this);
          date->setCalendarPopup(true);
          input = date;
          break;
        }
        case tvChoice: {
          auto* combo = new QComboBox(this);
          for (const auto& item : v.Items) combo->addItem(Q(item.Text));
          // An index of -1 shows no item chosen.
          combo->setCurrentIndex(v.ChosenPosition());
          input = combo;
          break;
        }
        default:
          input = new QLineEdit(Text(v.Value), this);
          break;
      }
      label->setBuddy(input);
      // Numbers and dates need little room; texts and lists take the row.
      const bool narrow = v.Kind == tvInteger || v.Kind == tvDate;
      m_Grid->addWidget(input, row, 1, narrow ? Qt::AlignLeft : Qt::Alignment());
    }
    // The variable's name becomes the input's object name, so an input can be found by the
    // variable it edits.
    input->setObjectName(Q(v.Name));
    m_Rows.push_back(input);
    // Labels go only into m_Rows, so m_Inputs holds exactly one widget per variable and Store's
    // index i matches variable i.
    m_Inputs.push_back(input);
    ++row;
  }
}

void TVariableEditor::Store(std::vector<TTemplateVariable>& variables) const {
  // Stops at the shorter list, so variables beyond the shown inputs keep their values; a list
  // stores its chosen position as an integer rather than the item text.
  for (std::size_t i = 0; i < variables.size() && i < m_Inputs.size(); ++i) {
    TTemplateVariable& v = variables[i];
    QWidget* input = m_Inputs[i];
    if (auto* box = qobject_cast<QCheckBox*>(input))
      v.Value = Variant::Bool(box->isChecked());
    else if (auto* spin = qobject_cast<QSpinBox*>(input))
      v.Value = Variant::Int(spin->value());
    else if (auto* date = qobject_cast<QDateEdit*>(input))
      v.Value = Variant::Date(static_cast<double>(kOrigin.daysTo(date->date())));
    else if (auto* combo = qobject_cast<QComboBox*>(input))
      v.Value = Variant::Int(combo->currentIndex());
    else if (auto* line = qobject_cast<QLineEdit*>(input))
      v.Value = Variant::String(line->text().toStdString());
  }
}
