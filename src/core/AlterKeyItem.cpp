/*
 * Builds the field table of an alternate key item once, on first call. The item links a key to an
 * attribute, with an ordinal and a descending flag. Both ids are protected script members, and
 * Ordinal alone has no script member.
 */
#include "core/AlterKeyItem.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TAlterKeyItem>& TAlterKeyItem::Fields() {
  static const TFieldDescription<TAlterKeyItem> fields = [] {
    TFieldDescription<TAlterKeyItem> d;
    d.Add("AlterKeyId", &TAlterKeyItem::AlterKeyId)
        .Xml("ALTERKEYID", {"IDALTERKEY"})
        .Binary(1000)
        .Script()
        .Protected();
    d.Add("AttributeId", &TAlterKeyItem::AttributeId)
        .Xml("ATTRIBUTEID", {"IDATR"})
        .Binary(1001)
        .Script()
        .Protected();
    d.Add("Ordinal", &TAlterKeyItem::Ordinal).Xml("ORDINAL", {"ORD"}).Binary(1002);
    d.Add("Descending", &TAlterKeyItem::Descending).Xml("DESCENDING").Binary(1003).Script();
    return d;
  }();
  return fields;
}
