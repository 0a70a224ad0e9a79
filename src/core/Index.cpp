#include "core/Index.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TIndex>& TIndex::Fields() {
  static const TFieldDescription<TIndex> fields = [] {
    TFieldDescription<TIndex> d;
    d.Add("EntityId", &TIndex::EntityId)
        .Xml("ENTITYID", {"IDENT"})
        .Binary(1000)
        .Script()
        .Protected();
    d.Add("Unique", &TIndex::Unique).Xml("UNIQUE").Binary(1001).Script();
    d.Add("Clustered", &TIndex::Clustered).Xml("CLUSTERED").Binary(1007).Script();
    d.Add("Descending", &TIndex::Descending).Xml("DESCENDING", {"DESCEND"}).Binary(1002).Script();
    // Files and scripts say whether it is an expression index; older files said STAND.
    d.Add("Standard", &TIndex::Standard)
        .Xml("EXPRTYPE")
        .XmlPlain("STAND")
        .Binary(1006)
        .Script("ExprType")
        .Invert(ffXml | ffScript);
    d.Add("Expression", &TIndex::Expression).Xml("EXPRESSION", {"EXPR"}).Binary(1003).Script();
    d.Add("Filter", &TIndex::Filter).Xml("FILTER").Binary(1004).Script();
    d.Add("CaseSensitive", &TIndex::CaseSensitive).Xml("CASESENSITIVE").Binary(1005).Script();
    d.Add("Storage", &TIndex::Storage).Xml("STORAGE").Binary(1008).Script();
    d.Add("Description", &TIndex::Description)
        .Xml("DESCRIPTION")
        .XmlAs(TXmlAs::CData)
        .Binary(1010)
        .Script();
    d.Add("Notes", &TIndex::Notes).Xml("NOTES").XmlAs(TXmlAs::CData).Binary(1011).Script();
    d.Variables().Xml("VARIABLES").Binary(1009);
    // Rebuilt from the items after reading: copied along, never stored.
    d.Add("Caption", &TIndex::Caption).NotCompared();
    // The binary file and the script members keep their own, older orders.
    d.BinaryOrder({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1010, 1011, 1009});
    d.ScriptOrder({"EntityId", "Unique", "Descending", "ExprType", "CaseSensitive", "Clustered",
                   "Expression", "Filter"});
    return d;
  }();
  return fields;
}
