#pragma once
// TEntityOrderDialog ("Entity order"): the model's entities in their order, one row each,
// numbered from 1, moved by dragging or with the up and down buttons; "Auto" regroups them
// after a question; OK writes the order to the model, Cancel changes nothing.

#include <QDialog>

class QPushButton;
class QTreeWidget;
class TModel;

class TEntityOrderDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kMsgAuto =
      "Are you sure you want to reorder the entities automatically.\r\nThe automatic ordering is "
      "very approximate!";

  TEntityOrderDialog(TModel& model, QWidget* parent = nullptr);

  QTreeWidget& Grid() const { return *m_Grid; }
  // The entity IDs in the rows' order.
  std::vector<int> RowIds() const;
  void MoveUp();
  void MoveDown();
  // The question, then the automatic grouping on Yes.
  void AutoOrder();
  void accept() override;

 private:
  void Fill(const std::vector<int>& ids);
  void Renumber();
  void MoveCurrent(int by);

  TModel& m_Model;
  QTreeWidget* m_Grid = nullptr;
};
