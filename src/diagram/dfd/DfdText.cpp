/*
 * Wraps text greedily for data-flow boxes: it splits first at line breaks, then adds words while
 * the canvas-measured width fits. MeasureLines totals the line heights and keeps the widest line.
 */
#include "diagram/dfd/DfdText.h"

#include <algorithm>
#include <sstream>

#include "diagram/Canvas.h"

std::vector<std::string> WrapText(ICanvas& canvas, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::istringstream paragraphs(text);
  std::string paragraph;
  while (std::getline(paragraphs, paragraph)) {
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    std::istringstream words(paragraph);
    std::string word, line;
    bool any = false;
    while (words >> word) {
      const std::string longer = line.empty() ? word : line + " " + word;
      // The first word of a line is always taken, so a word wider than the limit stands alone
      // instead of looping.
      if (!line.empty() && canvas.TextWidth(longer) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = longer;
      }
      any = true;
    }
    // An empty input line is kept as an empty output line, while a line of only spaces adds
    // nothing.
    if (any || paragraph.empty()) lines.push_back(line);
  }
  return lines;
}

TTextExtent MeasureLines(ICanvas& canvas, const std::vector<std::string>& lines) {
  TTextExtent extent;
  for (const std::string& line : lines) {
    extent.Width = std::max(extent.Width, canvas.TextWidth(line));
    // An empty line is measured as a space so it still adds a line's height.
    extent.Height += canvas.TextHeight(line.empty() ? std::string(" ") : line);
  }
  return extent;
}
