#pragma once
// TVariableEditor: the "&Settings" page of the script-run dialogs. It shows the variables a
// template's "DefineVariables" made, one below the other in definition order, so that the
// user sets their values: a text field, a check box, a number, a date or a drop-down list
// of the choice items. Store writes the values back into the variables.
//
//   editor.Show(variables);      // after the DefineVariables run
//   editor.Store(variables);     // before the real run

#include <QWidget>
#include <vector>

struct TTemplateVariable;
class QGridLayout;

class TVariableEditor : public QWidget {
  Q_OBJECT

 public:
  explicit TVariableEditor(QWidget* parent = nullptr);

  void Show(const std::vector<TTemplateVariable>& variables);
  // The values shown: text, check state, number, date, or the chosen position (-1 none).
  void Store(std::vector<TTemplateVariable>& variables) const;
  // One input widget per variable, in order (for tests and the layout).
  const std::vector<QWidget*>& Inputs() const { return m_Inputs; }

 private:
  void ClearRows();

  QGridLayout* m_Grid = nullptr;
  std::vector<QWidget*> m_Rows;  // every widget of the rows, to remove them
  std::vector<QWidget*> m_Inputs;
};
