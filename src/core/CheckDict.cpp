/*
 * Declares the three texts of a check expression as binary-only fields, numbered 1000 to 1002,
 * built on the first call.
 */
#include "core/CheckDict.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TCheckDict>& TCheckDict::Fields() {
  static const TFieldDescription<TCheckDict> fields = [] {
    TFieldDescription<TCheckDict> d;
    // Only the binary file keeps them.
    d.Add("Text1", &TCheckDict::Text1).Binary(1000);
    d.Add("Text2", &TCheckDict::Text2).Binary(1001);
    d.Add("Text3", &TCheckDict::Text3).Binary(1002);
    return d;
  }();
  return fields;
}
