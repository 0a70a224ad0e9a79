/*
 * Runs the "Print" dialog: a preview label beside a column of controls, stepping through the
 * diagram's covered pages and printing them. The page list comes from DiagramPages and is walked
 * by m_Index. Each change of page, colour or page size goes through UpdatePage, which redraws the
 * label, the Prev/Next buttons and the preview. Printing first asks the print dialog, then hands
 * the chosen pages to PrintDiagramPages. Printer setup writes the new page size into the view,
 * emits PageSizeChanged, and rebuilds the page list from the first page.
 */
#include "app/printing/PrintWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/printing/DiagramPrinter.h"
#include "diagram/graph_lib.h"
#include "platform/UserInteraction.h"

namespace {

// The shadow's offset behind the white panel.
constexpr int kShadow = 8;

}  // namespace

TPrintWindow::TPrintWindow(tgraphcontext& view, QPrinter& printer, std::string title, bool color,
                           QWidget* parent)
    : QDialog(parent), m_View(view), m_Printer(printer), m_Title(std::move(title)) {
  setWindowTitle(QStringLiteral("Print"));
  setObjectName(QStringLiteral("PrintWindow"));
  m_Preview = new QLabel(this);
  m_Preview->setObjectName(QStringLiteral("preview"));
  m_PageLabel = new QLabel(this);
  m_PageLabel->setObjectName(QStringLiteral("page"));
  m_Prev = new QPushButton(QStringLiteral("Prev. Page"), this);
  m_Next = new QPushButton(QStringLiteral("Next Page"), this);
  m_Color = new QCheckBox(QStringLiteral("Color Printing"), this);
  m_Color->setChecked(color);
  auto* printPage = new QPushButton(QStringLiteral("Print Page"), this);
  auto* printAll = new QPushButton(QStringLiteral("Print All"), this);
  auto* setup = new QPushButton(QStringLiteral("Printer setup"), this);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  printPage->setObjectName(QStringLiteral("printpage"));
  printAll->setObjectName(QStringLiteral("printall"));

  auto* buttons = new QVBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{m_PageLabel, m_Prev, m_Next, m_Color, printPage,
                                                    printAll, setup, close})
    buttons->addWidget(w);
  buttons->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(m_Preview, 0, Qt::AlignTop);
  layout->addLayout(buttons);

  connect(m_Prev, &QPushButton::clicked, this, &TPrintWindow::PreviousPage);
  connect(m_Next, &QPushButton::clicked, this, &TPrintWindow::NextPage);
  connect(m_Color, &QCheckBox::toggled, this, [this] { UpdatePage(); });
  connect(printPage, &QPushButton::clicked, this, &TPrintWindow::PrintPage);
  connect(printAll, &QPushButton::clicked, this, &TPrintWindow::PrintAll);
  connect(setup, &QPushButton::clicked, this, &TPrintWindow::PrinterSetup);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // The pages are listed after all widgets exist, because UpdatePage reads the label, the buttons
  // and the preview.
  m_Pages = DiagramPages(view);
  UpdatePage();
}

TPrintWindow::~TPrintWindow() = default;

QString TPrintWindow::PageLabel() const {
  return m_PageLabel->text();
}
bool TPrintWindow::ColorPrinting() const {
  return m_Color->isChecked();
}

QImage TPrintWindow::PreviewImage() const {
  // The height keeps the page's aspect ratio in integer arithmetic, e.g. a 2100×2970 page gives
  // 265*2970/2100 = 374; std::max keeps a zero page width from dividing by zero.
  const int height = kPreviewWidth * m_View.PageHeight / std::max(1, m_View.PageWidth);
  // The image is kShadow pixels larger each way, so the black rectangle offset by 8 sticks out to
  // the right and below the page.
  QImage image(kPreviewWidth + kShadow, height + kShadow, QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Window));
  QPainter painter(&image);
  painter.fillRect(QRect(kShadow, kShadow, kPreviewWidth, height), Qt::black);
  // With no covered pages the preview falls back to page (1,1); the same fallback is used for the
  // label and for printing.
  const TPoint page = m_Pages.empty() ? TPoint{1, 1} : m_Pages[static_cast<size_t>(m_Index)];
  PaintDiagramPage(m_View, painter, QRect(0, 0, kPreviewWidth, height), page.X, page.Y,
                   ColorPrinting());
  painter.setPen(Qt::gray);
  painter.setBrush(Qt::NoBrush);
  // A one-pixel outline of a QRect extends one pixel past its size, so width-1 and height-1 keep
  // the frame inside the 265-pixel panel.
  painter.drawRect(QRect(0, 0, kPreviewWidth - 1, height - 1));
  return image;
}

void TPrintWindow::UpdatePage() {
  const TPoint page = m_Pages.empty() ? TPoint{1, 1} : m_Pages[static_cast<size_t>(m_Index)];
  m_PageLabel->setText(QStringLiteral("[%1,%2]").arg(page.X).arg(page.Y));
  m_Prev->setEnabled(m_Index > 0);
  // With an empty page list PageCount is 0, so both Prev and Next end up disabled.
  m_Next->setEnabled(m_Index + 1 < PageCount());
  m_Preview->setPixmap(QPixmap::fromImage(PreviewImage()));
}

void TPrintWindow::NextPage() {
  // The guard keeps m_Index inside the page list even when called directly rather than through the
  // disabled button.
  if (m_Index + 1 >= PageCount()) return;
  ++m_Index;
  UpdatePage();
}

void TPrintWindow::PreviousPage() {
  if (m_Index == 0) return;
  --m_Index;
  UpdatePage();
}

bool TPrintWindow::AskPrinter() {
  QPrintDialog dialog(&m_Printer, this);
  // The dialog offers printing to a file besides the installed printers.
  dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
  return dialog.exec() == QDialog::Accepted;
}

void TPrintWindow::PrintPagesNow(bool all) {
  // The default is every covered page; a single page is the one shown, and an empty list prints
  // page (1,1).
  std::vector<TPoint> pages = m_Pages;
  if (!all && !m_Pages.empty()) pages = {m_Pages[static_cast<size_t>(m_Index)]};
  if (pages.empty()) pages = {{1, 1}};
  try {
    PrintDiagramPages(m_View, m_Printer, pages, ColorPrinting(), m_Title);
  } catch (const std::exception& e) {
    // A failure in printing is shown as an error message and does not leave the slot.
    ShowErrorMessage(e.what());
  }
}

void TPrintWindow::PrintPage() {
  if (AskPrinter()) PrintPagesNow(false);
}

void TPrintWindow::PrintAll() {
  if (AskPrinter()) PrintPagesNow(true);
}

void TPrintWindow::PrinterSetup() {
  QPageSetupDialog dialog(&m_Printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The printer's page size becomes the view's page size, which changes how the diagram splits
  // into pages.
  const TPoint size = PrinterPageSize(m_Printer);
  m_View.PageWidth = size.X;
  m_View.PageHeight = size.Y;
  emit PageSizeChanged();
  m_Pages = DiagramPages(m_View);
  // The index goes back to 0 because the old index may lie past the end of the new, possibly
  // shorter, page list.
  m_Index = 0;
  UpdatePage();
}
