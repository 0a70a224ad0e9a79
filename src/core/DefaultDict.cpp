/*
 * Describes the three texts of a named default for the binary file only, under tags 1000 to 1002,
 * building the table once on first call.
 */
#include "core/DefaultDict.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TDefaultDict>& TDefaultDict::Fields() {
  static const TFieldDescription<TDefaultDict> fields = [] {
    TFieldDescription<TDefaultDict> d;
    // Only the binary file keeps them.
    d.Add("Text1", &TDefaultDict::Text1).Binary(1000);
    d.Add("Text2", &TDefaultDict::Text2).Binary(1001);
    d.Add("Text3", &TDefaultDict::Text3).Binary(1002);
    return d;
  }();
  return fields;
}
