#pragma once
// The editor of an object's user variables: a table of name, type and value with Add and
// Delete. Apply writes the rows back into the variable list.

#include <QWidget>

class QTableWidget;
class TListVars;

class TUserVariablesEditor : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kMsgEmptyName = "Variable name is empty.";
  static constexpr const char* kMsgDuplicate = "Duplicate variable name \"%s\"";

  TUserVariablesEditor(TListVars& variables, QWidget* parent = nullptr);

  QTableWidget* Table() const { return m_Table; }
  // Problems of the rows (blank or repeated names), one message each.
  std::vector<std::string> Problems() const;
  // Replaces the variables with the rows.
  void Apply();
  void AddRow(const QString& name, int type, const QString& value);

 private:
  TListVars& m_Variables;
  QTableWidget* m_Table = nullptr;
};
