#pragma once
// The data type conversion maps of the user definition file (element DTMU), kept as the
// lines of their canonical XML form so that writing the file gives them back unchanged.

#include <utility>

#include "core/tools.h"

class TConversionMapsBlock {
 public:
  // The lines of the DTMU element; empty when the file had none.
  TStrings Lines;

  bool Empty() const { return Lines.empty(); }
  void Clear() { Lines.clear(); }
};
