#pragma once
// The icons of the designer's tools and the alignment commands, drawn at start-up (the
// program ships no image files for them): a pointer, an entity box, the relationship
// lines in their styles, a stamp and a note.

#include <QIcon>

// The icon of a tool mode (TToolMode); an empty icon for an unknown mode.
QIcon ToolIcon(int mode);
// The icon of an alignment: 0 left sides, 1 right sides, 2 tops, 3 bottoms.
QIcon AlignIcon(int side);
