/*
 * Describes TTerminator's stored fields: XML tags, binary tags and script members. Description and
 * Notes are written as CDATA. Position, Correction and Color have no script member.
 */
#include "core/Terminator.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TTerminator>& TTerminator::Fields() {
  static const TFieldDescription<TTerminator> fields = [] {
    TFieldDescription<TTerminator> d;
    d.Add("ProcessId", &TTerminator::ProcessId).Xml("PROCESSID").Binary(1000).Script().ReadOnly();
    d.Add("ParentId", &TTerminator::ParentId).Xml("PARENTID").Binary(1002).Script().ReadOnly();
    d.Add("Description", &TTerminator::Description)
        .Xml("DESCRIPTION")
        .XmlAs(TXmlAs::CData)
        .Binary(1004)
        .Script()
        .ReadOnly();
    d.Add("Notes", &TTerminator::Notes)
        .Xml("NOTES")
        .XmlAs(TXmlAs::CData)
        .Binary(1005)
        .Script()
        .ReadOnly();
    d.Add("Position", &TTerminator::Position).Xml("POSITION").Binary(1001);
    d.Add("Correction", &TTerminator::Correction).Xml("CORRECTION").Binary(1003);
    d.Add("Color", &TTerminator::Color).Xml("COLOR").Binary(1006);
    // The Adds interleave binary tags 1000 to 1003, which this list puts in ascending order.
    d.BinaryOrder({1000, 1001, 1002, 1003});
    d.ScriptOrder({"Description", "Notes"});
    return d;
  }();
  return fields;
}
