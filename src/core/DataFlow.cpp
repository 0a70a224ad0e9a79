/*
 * Builds the field table of a data flow on the first call. Every field gets an XML tag and a
 * binary number. The first nine fields are also published to scripts, all as read-only members,
 * and the remaining five have no script member.
 */
#include "core/DataFlow.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TDataFlow>& TDataFlow::Fields() {
  static const TFieldDescription<TDataFlow> fields = [] {
    TFieldDescription<TDataFlow> d;
    d.Add("ProcessId", &TDataFlow::ProcessId).Xml("PROCESSID").Binary(1000).Script().ReadOnly();
    // ParentId, FromObjType, ToObjType and Type are published as byte-valued script members; the
    // IDs, Description and Notes use the default script type.
    d.Add("ParentId", &TDataFlow::ParentId)
        .Xml("PARENTID")
        .Binary(1001)
        .Script("ParentId", TScriptAs::Byte)
        .ReadOnly();
    d.Add("FromId", &TDataFlow::FromId).Xml("FROMID").Binary(1002).Script().ReadOnly();
    d.Add("FromObjType", &TDataFlow::FromObjType)
        .Xml("FROMOBJTYPE")
        .Binary(1003)
        .Script("FromObjType", TScriptAs::Byte)
        .ReadOnly();
    d.Add("ToId", &TDataFlow::ToId).Xml("TOID").Binary(1004).Script().ReadOnly();
    d.Add("ToObjType", &TDataFlow::ToObjType)
        .Xml("TOOBJTYPE")
        .Binary(1007)
        .Script("ToObjType", TScriptAs::Byte)
        .ReadOnly();
    d.Add("Type", &TDataFlow::Type)
        .Xml("TYPE")
        .Binary(1009)
        .Script("Type", TScriptAs::Byte)
        .ReadOnly();
    d.Add("Description", &TDataFlow::Description)
        .Xml("DESCRIPTION")
        .XmlAs(TXmlAs::CData)
        .Binary(1010)
        .Script()
        .ReadOnly();
    d.Add("Notes", &TDataFlow::Notes)
        .Xml("NOTES")
        .XmlAs(TXmlAs::CData)
        .Binary(1011)
        .Script()
        .ReadOnly();
    d.Add("FromPosition", &TDataFlow::FromPosition).Xml("FROMPOSITION").Binary(1005);
    d.Add("ToPosition", &TDataFlow::ToPosition).Xml("TOPOSITION").Binary(1006);
    d.Add("Correction", &TDataFlow::Correction).Xml("CORRECTION").Binary(1008);
    d.Add("Color", &TDataFlow::Color).Xml("COLOR").Binary(1012);
    d.Add("Points", &TDataFlow::Points).Xml("POINTS").Binary(1013);
    // This order differs from the order of the Add calls: ToObjType (1007) follows ToPosition
    // (1006), and Type (1009) follows Correction (1008).
    d.BinaryOrder({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1012});
    // The script order differs from the declaration order: ParentId comes after ToId, and Type
    // comes before the two object types.
    d.ScriptOrder({"ProcessId", "FromId", "ToId", "ParentId", "Type", "FromObjType", "ToObjType"});
    return d;
  }();
  return fields;
}
