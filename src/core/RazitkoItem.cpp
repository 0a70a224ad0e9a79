/*
 * Describes the stamp placement's only stored field, its position, under XML tag POS and binary id
 * 1000.
 */
#include "core/RazitkoItem.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TRazitko_item>& TRazitko_item::Fields() {
  static const TFieldDescription<TRazitko_item> fields = [] {
    TFieldDescription<TRazitko_item> d;
    d.Add("Pos", &TRazitko_item::Pos).Xml("POS").Binary(1000);
    return d;
  }();
  return fields;
}
