/*
 * Builds the shared field description of TDataStore once, on first call: each stored field's XML
 * tag, binary code and script exposure.
 */
#include "core/DataStore.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TDataStore>& TDataStore::Fields() {
  static const TFieldDescription<TDataStore> fields = [] {
    TFieldDescription<TDataStore> d;
    // ProcessId, ParentId, EntityId and Description are visible to scripts but read-only; Notes
    // can be written from scripts.
    d.Add("ProcessId", &TDataStore::ProcessId).Xml("PROCESSID").Binary(1000).Script().ReadOnly();
    d.Add("ParentId", &TDataStore::ParentId).Xml("PARENTID").Binary(1002).Script().ReadOnly();
    d.Add("EntityId", &TDataStore::EntityId).Xml("ENTITYID").Binary(1003).Script().ReadOnly();
    d.Add("Description", &TDataStore::Description)
        .Xml("DESCRIPTION")
        .XmlAs(TXmlAs::CData)
        .Binary(1005)
        .Script()
        .ReadOnly();
    d.Add("Notes", &TDataStore::Notes).Xml("NOTES").XmlAs(TXmlAs::CData).Binary(1007).Script();
    // No XML tag, so this flag is carried only by the binary form.
    d.Add("DisplayFlag", &TDataStore::DisplayFlag).Binary(1006);
    d.Add("Position", &TDataStore::Position).Xml("POSITION").Binary(1001);
    d.Add("Correction", &TDataStore::Correction).Xml("CORRECTION").Binary(1004);
    d.Add("Color", &TDataStore::Color).Xml("COLOR").Binary(1008);
    // Only codes 1000 to 1004 are given an order here.
    d.BinaryOrder({1000, 1001, 1002, 1003, 1004});
    d.ScriptOrder({"Description"});
    return d;
  }();
  return fields;
}
