/*
 * Tracks the live TGuidsFromFile scopes on each thread, and gives a GUID to every model object
 * left without one.
 */
#include "core/GuidsFromFile.h"

#include "core/model.h"

namespace {
// This is a count rather than a flag, so nested scopes keep Active true until the outermost one
// ends.
thread_local int t_Scopes = 0;
}  // namespace

TGuidsFromFile::TGuidsFromFile() {
  ++t_Scopes;
}

TGuidsFromFile::~TGuidsFromFile() {
  --t_Scopes;
}

bool TGuidsFromFile::Active() {
  return t_Scopes > 0;
}

void GiveMissingGuids(TModel& model) {
  for (TListCleared* list : model.AllLists()) {
    for (const auto& object : *list) {
      if (object->GUID.IsNull()) object->GUID = NewGuid();
    }
  }
}
