/*
 * Describes, once and on first use, the stored fields of one index column: its index and attribute
 * IDs, its position and its sort direction.
 */
#include "core/IndexItem.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TIndex_Item>& TIndex_Item::Fields() {
  static const TFieldDescription<TIndex_Item> fields = [] {
    TFieldDescription<TIndex_Item> d;
    // Both owning IDs are marked Protected, as EntityId is in the index's own description.
    d.Add("IndexId", &TIndex_Item::IndexId)
        .Xml("INDEXID", {"IDINDEX"})
        .Binary(1000)
        .Script()
        .Protected();
    d.Add("AttributeId", &TIndex_Item::AttributeId)
        .Xml("ATTRIBUTEID", {"IDATR"})
        .Binary(1001)
        .Script()
        .Protected();
    // Ordinal alone gets no Script call, so it has no script member.
    d.Add("Ordinal", &TIndex_Item::Ordinal).Xml("ORDINAL", {"ORD"}).Binary(1002);
    d.Add("Descending", &TIndex_Item::Descending)
        .Xml("DESCENDING", {"DESCEND"})
        .Binary(1003)
        .Script();
    return d;
  }();
  return fields;
}
