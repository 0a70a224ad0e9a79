/*
 * Builds, once and on first use, the table of a diagram note's stored fields, with their XML tags
 * and binary field numbers.
 */
#include "core/Freetext.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TFreetext>& TFreetext::Fields() {
  static const TFieldDescription<TFreetext> fields = [] {
    TFieldDescription<TFreetext> d;
    d.Add("Pos", &TFreetext::Pos).Xml("POS").Binary(1001);
    d.Add("Text", &TFreetext::Text).Xml("TEXT").Binary(1000);
    // The two display flags get binary numbers but no XML tag.
    d.Add("DisplayFlag1", &TFreetext::DisplayFlag1).Binary(1002);
    d.Add("DisplayFlag2", &TFreetext::DisplayFlag2).Binary(1003);
    d.BinaryOrder({1000});
    return d;
  }();
  return fields;
}
