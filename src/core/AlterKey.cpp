/*
 * Builds the field table of an alternate key once, on first call. Each field gets an XML tag, with
 * alternates it can also be read under, a binary tag and a script member. EntityId is protected,
 * and Ordinal is stored in XML only.
 */
#include "core/AlterKey.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TAlterKey>& TAlterKey::Fields() {
  static const TFieldDescription<TAlterKey> fields = [] {
    TFieldDescription<TAlterKey> d;
    d.Add("EntityId", &TAlterKey::EntityId)
        .Xml("ENTITYID", {"IDENTITA"})
        .Binary(1000)
        .Script()
        .Protected();
    d.Add("AlterKeyName", &TAlterKey::AlterKeyName)
        .Xml("ALTERKEYNAME", {"PHNAME"})
        .Binary(1001)
        .Script();
    // The binary file does not keep the key's position.
    d.Add("Ordinal", &TAlterKey::Ordinal).Xml("ORDINAL", {"ORD"});
    d.Add("Description", &TAlterKey::Description)
        .Xml("DESCRIPTION")
        .XmlAs(TXmlAs::CData)
        .Binary(1002)
        .Script();
    d.Add("Notes", &TAlterKey::Notes).Xml("NOTES").XmlAs(TXmlAs::CData).Binary(1003).Script();
    // The key's variables are stored under their own XML and binary tags.
    d.Variables().Xml("VARIABLES").Binary(1004);
    // Gives AlterKeyName its place in the script member order.
    d.ScriptOrder({"AlterKeyName"});
    return d;
  }();
  return fields;
}
