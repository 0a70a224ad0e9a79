#pragma once
// Word wrapping of the texts inside data-flow boxes, measured on a canvas.

#include <string>
#include <vector>

class ICanvas;

// The lines of a text broken at its line breaks and between words so that each line is at
// most `width` wide; a word wider than that stands on a line of its own.
std::vector<std::string> WrapText(ICanvas& canvas, const std::string& text, int width);

struct TTextExtent {
  int Width = 0;
  int Height = 0;
};
// The widest line and the total height of the wrapped lines.
TTextExtent MeasureLines(ICanvas& canvas, const std::vector<std::string>& lines);
