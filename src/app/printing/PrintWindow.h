#pragma once
// TPrintWindow: the "Print" window: a preview of one page at a time on a white panel with
// a shadow, the page's "[column,row]", paging through the covered pages, colour
// printing, printing the page shown or all pages, and the printer setup.

#include <QDialog>
#include <memory>
#include <vector>

#include "core/Point.h"

class QCheckBox;
class QLabel;
class QPrinter;
class QPushButton;
class TGlobal;
class tgraphcontext;

class TPrintWindow : public QDialog {
  Q_OBJECT

 public:
  // The preview panel is this many pixels wide; its height follows the page.
  static constexpr int kPreviewWidth = 265;

  TPrintWindow(tgraphcontext& view, QPrinter& printer, std::string title, bool color,
               QWidget* parent = nullptr);
  ~TPrintWindow() override;

  int PageIndex() const { return m_Index; }
  int PageCount() const { return static_cast<int>(m_Pages.size()); }
  QString PageLabel() const;
  bool ColorPrinting() const;
  void NextPage();
  void PreviousPage();
  // Prints through the print dialog (which offers a PDF file).
  void PrintPage();
  void PrintAll();
  // Prints without a dialog on the printer as it is set up.
  void PrintPagesNow(bool all);
  // The preview of the page shown.
  QImage PreviewImage() const;

 signals:
  // The printer setup changed the page size.
  void PageSizeChanged();

 private:
  void UpdatePage();
  void PrinterSetup();
  bool AskPrinter();

  tgraphcontext& m_View;
  QPrinter& m_Printer;
  std::string m_Title;
  std::vector<TPoint> m_Pages;
  int m_Index = 0;
  QLabel* m_Preview = nullptr;
  QLabel* m_PageLabel = nullptr;
  QCheckBox* m_Color = nullptr;
  QPushButton* m_Prev = nullptr;
  QPushButton* m_Next = nullptr;
};
