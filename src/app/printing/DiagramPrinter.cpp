/*
 * Paints printer pages of a diagram container through a Qt painter, either one page scaled onto
 * any rectangle or a run of pages onto printer sheets at true size. TPrintingState saves the
 * container's printing and colour flags and its window and viewport extents, switches printing on,
 * and on destruction restores them, resets the page to (1, 1) and calls Prepare, so a throw from
 * painting still leaves the view as before. PaintOne maps one page onto a target rectangle and
 * paints it; both public painters wrap it in a TPrintingState.
 */
#include "app/printing/DiagramPrinter.h"

#include <QPainter>
#include <QPrinter>
#include <cmath>

#include "diagram/ExportGraph.h"
#include "diagram/graph_lib.h"
#include "diagram/qt/QtCanvas.h"
#include "platform/VeltrandError.h"

namespace {

// Puts the container into printing state for one target and back on destruction.
class TPrintingState {
 public:
  TPrintingState(tgraphcontext& view, bool color)
      : m_View(view),
        m_Printing(view.Printing),
        m_Color(view.ColorPrinting),
        m_WindowX(view.WindowExtX),
        m_WindowY(view.WindowExtY),
        m_ViewportX(view.ViewportExtX),
        m_ViewportY(view.ViewportExtY) {
    view.Printing = true;
    view.ColorPrinting = color;
  }
  ~TPrintingState() {
    m_View.Printing = m_Printing;
    m_View.ColorPrinting = m_Color;
    m_View.WindowExtX = m_WindowX;
    m_View.WindowExtY = m_WindowY;
    m_View.ViewportExtX = m_ViewportX;
    m_View.ViewportExtY = m_ViewportY;
    // The page is not saved but reset to (1, 1), and Prepare runs on the restored values.
    m_View.PageColumn = 1;
    m_View.PageRow = 1;
    m_View.Prepare();
  }
  TPrintingState(const TPrintingState&) = delete;
  TPrintingState& operator=(const TPrintingState&) = delete;

 private:
  tgraphcontext& m_View;
  bool m_Printing, m_Color;
  int m_WindowX, m_WindowY, m_ViewportX, m_ViewportY;
};

void PaintOne(tgraphcontext& view, QPainter& painter, const QRect& target, int column, int row,
              bool color) {
  view.ColorPrinting = color;
  // The window is one whole page and the viewport is the target, so the page is scaled to fill the
  // target; max(1, …) keeps an empty target from giving a zero extent.
  view.WindowExtX = view.PageWidth;
  view.WindowExtY = view.PageHeight;
  view.ViewportExtX = std::max(1, target.width());
  view.ViewportExtY = std::max(1, target.height());
  view.PageColumn = column;
  view.PageRow = row;
  painter.save();
  painter.fillRect(target, Qt::white);
  // Clipping keeps drawing that runs past the page inside the target, and the translation puts the
  // page's origin at the target's top-left corner.
  painter.setClipRect(target);
  painter.translate(target.topLeft());
  {
    // The canvas lives in its own block so it is destroyed before painter.restore() undoes the
    // clip and translation.
    TQtCanvas canvas(painter, true);
    view.PaintOn(canvas, true);
  }
  painter.restore();
}

}  // namespace

std::vector<TPoint> DiagramPages(const tgraphcontext& view) {
  // The grid covers the used area in pages of PageWidth by PageHeight; pages are numbered from 1
  // and Page(n) gives its column and row.
  const TPageGrid grid = TPageGrid::Of(UsedArea(view), view.PageWidth, view.PageHeight);
  std::vector<TPoint> pages;
  for (int n = 1; n <= grid.Count(); ++n) pages.push_back(grid.Page(n));
  return pages;
}

void PaintDiagramPage(tgraphcontext& view, QPainter& painter, const QRect& target, int column,
                      int row, bool color) {
  TPrintingState state(view, color);
  PaintOne(view, painter, target, column, row, color);
}

void PrintDiagramPages(tgraphcontext& view, QPrinter& printer, const std::vector<TPoint>& pages,
                       bool color, const std::string& title) {
  printer.setDocName(QString::fromStdString(title));
  printer.setColorMode(color ? QPrinter::Color : QPrinter::GrayScale);
  QPainter painter;
  if (!painter.begin(&printer)) throw EVeltrandError("Printer error");
  TPrintingState state(view, color);
  // True size: a page of the diagram is PageWidth hundredths of an inch wide.
  const int dpi = printer.resolution();
  // For example, PageWidth 800 (8 inches) on a 600 dpi printer gives a target 4800 pixels wide.
  const QRect target(0, 0, static_cast<int>(std::lround(view.PageWidth * dpi / 100.0)),
                     static_cast<int>(std::lround(view.PageHeight * dpi / 100.0)));
  bool first = true;
  for (const TPoint& page : pages) {
    // A new sheet is started only between pages, so no blank sheet leads; an empty list begins and
    // ends the painter without painting.
    if (!first) printer.newPage();
    first = false;
    PaintOne(view, painter, target, page.X, page.Y, color);
  }
  painter.end();
}

TPoint PrinterPageSize(const QPrinter& printer) {
  // The paint rectangle is read in inches and scaled by 100, so 8.27 inches becomes 827.
  const QRectF inches = printer.pageLayout().paintRect(QPageLayout::Inch);
  return {static_cast<int>(std::lround(inches.width() * 100)),
          static_cast<int>(std::lround(inches.height() * 100))};
}
