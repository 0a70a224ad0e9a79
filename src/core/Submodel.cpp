#include "core/Submodel.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TSubmodel>& TSubmodel::Fields() {
  static const TFieldDescription<TSubmodel> fields = [] {
    TFieldDescription<TSubmodel> d;
    d.Add("Zoom", &TSubmodel::Zoom).Xml("ZOOM").Binary(1000).Script();
    d.Add("Color", &TSubmodel::Color).Xml("COLOR").Binary(1001).Script();
    d.Add("Font", &TSubmodel::Font).Xml("FONT").Binary(1017);
    d.Add("Shadow", &TSubmodel::Shadow).Xml("SHADOW").Binary(1002).Script();
    d.Add("FullRoleName", &TSubmodel::FullRoleName).Xml("FULLROLENAME").Binary(1005).Script();
    d.Add("DisplayGrid", &TSubmodel::DisplayGrid).Xml("DISPLAYGRID").Binary(1010).Script();
    d.Add("SnapToGrid", &TSubmodel::SnapToGrid).Xml("SNAPTOGRID").Binary(1009).Script();
    d.Add("StraightRelationships", &TSubmodel::StraightRelationships)
        .Xml("STRAIGHTRELATIONSHIPS")
        .Binary(1015)
        .Script("StraightRelationShips");
    d.Add("DisplayLevel", &TSubmodel::DisplayLevel)
        .Xml("DISPLAYLEVEL")
        .Binary(1003)
        .Script("DisplayLevel", TScriptAs::Short);
    d.Add("AlignInColumns", &TSubmodel::AlignInColumns).Xml("ALIGNINCOLUMNS").Binary(1018).Script();
    // The binary file keeps the grid in 16 bits: larger values do not survive it.
    d.Add("GridSizeX", &TSubmodel::GridSizeX)
        .Xml("GRIDSIZEX")
        .Binary(1007, TBinaryAs::Int16)
        .Script();
    d.Add("GridSizeY", &TSubmodel::GridSizeY)
        .Xml("GRIDSIZEY")
        .Binary(1008, TBinaryAs::Int16)
        .Script();
    d.Add("PhysicalView", &TSubmodel::PhysicalView).Xml("PHYSICALVIEW").Binary(1004).Script();
    d.Add("DisplayIndexes", &TSubmodel::DisplayIndexes).Xml("DISPLAYINDEXES").Binary(1014).Script();
    d.Add("DisplayRelationNames", &TSubmodel::DisplayRelationNames)
        .Xml("DISPLAYRELATIONNAMES")
        .Binary(1016)
        .Script("DisplayRelNames");
    d.Add("SyntaxHighlighting", &TSubmodel::SyntaxHighlighting)
        .Xml("SYNTAXHIGHLIGHTING")
        .Binary(1013)
        .Script("SyntaxHiglighting");
    d.Add("DisplayUserType", &TSubmodel::DisplayUserType)
        .Xml("DISPLAYUSERTYPE")
        .Binary(1019)
        .Script("DispalyUserType");
    d.Add("DisplayPKIndicator", &TSubmodel::DisplayPKIndicator)
        .Xml("DISPLAYPKINDICATOR")
        .Binary(1020);
    d.Add("DisplayFKIndicator", &TSubmodel::DisplayFKIndicator)
        .Xml("DISPLAYFKINDICATOR")
        .Binary(1021);
    d.BinaryOrder(
        {1000, 1001, 1002, 1003, 1004, 1014, 1005, 1017, 1007, 1008, 1009, 1010, 1013, 1015, 1016});
    // Script names as published, misspellings included.
    d.ScriptOrder({"Zoom", "Color", "GridSizeX", "GridSizeY", "DisplayLevel", "Shadow",
                   "PhysicalView", "DisplayIndexes", "FullRoleName", "SnapToGrid", "DisplayGrid",
                   "SyntaxHiglighting", "StraightRelationShips", "DisplayRelNames"});
    return d;
  }();
  return fields;
}

void TSubmodel::Assign(const TBase& source) {
  TBase::Assign(source);
  Fields().Copy(*this, source);
}

bool TSubmodel::SameAs(const TBase& other) const {
  return TBase::SameAs(other) && Fields().Same(*this, other);
}
