#pragma once
// The repairs a model read from a file goes through once its definition is bound: object
// references of the placements, relationship placements of the submodels, the attributes'
// source lists, data types of a user's own definition, repairs by file version, the bend
// points of recursive relationships, the lists' LastId and the model's user variables.

#include <string_view>

class TModel;

// The numeric form of a version text "a.b.c": a * 1000000 + b * 1000 + c (missing parts
// 0); an unreadable text gives 0.
int FileVersionNumber(std::string_view text);
// Runs the repairs after reading, in order (see above).
void RepairAfterRead(TModel& model);
// Points each placement at its object (entity, stamp item, note or relationship), none
// when the object is missing.
void ResolvePlacements(TModel& model);
