#pragma once
// TProcessTree: the left panel of a designer showing a data-flow diagram: the process
// hierarchy under the main process, each process ("number - name") under the process
// that contains it, the level shown marked current. Choosing an item asks for its
// level; Delete (key or menu) asks to delete the process.

#include <QTreeWidget>
#include <cstdint>

class TModel;

class TProcessTree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TProcessTree(QWidget* parent = nullptr);

  // Refills from the model and marks the level shown.
  void Fill(const TModel& model, std::int32_t currentLevel);
  // The item of a level (0 the main process), or none.
  QTreeWidgetItem* ItemOf(std::int32_t level) const;

 signals:
  void LevelChosen(int processId);
  void DeleteRequested(int processId);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool m_Filling = false;
};
