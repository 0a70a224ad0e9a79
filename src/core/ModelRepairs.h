#pragma once
// The repairs a model read from a file goes through once its definition is bound: object
// references of the placements, relationship placements of the submodels, the attributes'
// source lists, data types of a user's own definition, repairs by file version, the bend
// points of recursive relationships, the lists' LastId and the model's user variables.

#include <string>
#include <string_view>
#include <vector>

class TModel;

// The numeric form of a version text "a.b.c": a * 1000000 + b * 1000 + c (missing parts
// 0); an unreadable text gives 0.
int FileVersionNumber(std::string_view text);
// Runs the repairs after reading, in order (see above); the names are repaired first
// (RepairControlCharactersInNames) and a warning names the objects repaired.
void RepairAfterRead(TModel& model);
// Names reach the script as identifiers, so they hold no control characters: each name a
// script may write (object names, table, column, constraint, key, type, role and user
// names) is cut at its first NUL, as the binary form stores it, and loses its other
// control characters (codes 1 to 31 but the tab, and 127); so both forms of a model read the same.
// Gives one line per object changed ("entity \"orders\"").
std::vector<std::string> RepairControlCharactersInNames(TModel& model);
// Points each placement at its object (entity, stamp item, note or relationship), none
// when the object is missing.
void ResolvePlacements(TModel& model);
