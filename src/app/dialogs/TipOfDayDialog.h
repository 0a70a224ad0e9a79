#pragma once
// The tip of the day: one tip a line from the program folder's help/tips.txt, the next
// one on request, and the switch that shows the tips at start-up.

#include <QDialog>
#include <filesystem>

class QCheckBox;
class QLabel;

class TTipOfDayDialog : public QDialog {
  Q_OBJECT

 public:
  // tipsFile: the tips, one a line; first: the tip shown first (wraps).
  TTipOfDayDialog(const std::filesystem::path& tipsFile, int first, bool showAtStart,
                  QWidget* parent = nullptr);

  QString CurrentTip() const;
  int CurrentIndex() const { return m_Index; }
  bool ShowAtStart() const;
  void NextTip();
  int Count() const { return static_cast<int>(m_Tips.size()); }

 private:
  QStringList m_Tips;
  int m_Index = 0;
  QLabel* m_Text = nullptr;
  QCheckBox* m_ShowAtStart = nullptr;
};
