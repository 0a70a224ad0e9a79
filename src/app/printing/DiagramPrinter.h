#pragma once
// Printing a diagram: one printer page of the diagram painted onto a rectangle of any
// paint device (the preview panel, a printer page), and the printing of pages on a
// printer at the diagram's true size (one unit = 1/100 inch). The container's printing
// state, mapping and page are restored afterwards, also when painting fails.
//
//   PaintDiagramPage(view, painter, QRect(0, 0, 265, 353), 1, 1, true);
//   PrintDiagramPages(view, printer, {{1, 1}, {2, 1}}, true, "shop.qex");

#include <QRect>
#include <string>
#include <vector>

#include "core/Point.h"

class QPainter;
class QPrinter;
class tgraphcontext;

// The pages to print or preview: every page the used area covers, in page-number order.
std::vector<TPoint> DiagramPages(const tgraphcontext& view);

// Paints page (column, row) scaled onto the target rectangle of the painter's device.
void PaintDiagramPage(tgraphcontext& view, QPainter& painter, const QRect& target, int column,
                      int row, bool color);

// Prints the pages (column, row) in order, a new sheet between pages; the document title
// is the given title. Raises EVeltrandError when the printer cannot be started.
void PrintDiagramPages(tgraphcontext& view, QPrinter& printer, const std::vector<TPoint>& pages,
                       bool color, const std::string& title);

// The printable page of a printer in hundredths of an inch.
TPoint PrinterPageSize(const QPrinter& printer);
