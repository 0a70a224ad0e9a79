/*
 * Describes a submodel's stored fields, all of which live in its Display settings, with their
 * binary tags, XML tags and script names, and fixes the order in which the binary file and scripts
 * list them.
 */
#include "core/Submodel.h"

const TFieldDescription<TSubmodel>& TSubmodel::Fields() {
  static const TFieldDescription<TSubmodel> fields = [] {
    TFieldDescription<TSubmodel> d;
    // view registers a member of the nested Display settings under the given field name.
    const auto view = [&d](std::string name, auto member) -> TField<TSubmodel>& {
      return d.Add(std::move(name), &TSubmodel::Display, member);
    };
    view("Zoom", &TDisplaySettings::Zoom).Xml("ZOOM").Binary(1000).Script();
    view("Color", &TDisplaySettings::Color).Xml("COLOR").Binary(1001).Script();
    // Font, DisplayPKIndicator and DisplayFKIndicator have no script member and are absent from
    // ScriptOrder.
    view("Font", &TDisplaySettings::Font).Xml("FONT").Binary(1017);
    view("Shadow", &TDisplaySettings::Shadow).Xml("SHADOW").Binary(1002).Script();
    view("FullRoleName", &TDisplaySettings::FullRoleName).Xml("FULLROLENAME").Binary(1005).Script();
    view("DisplayGrid", &TDisplaySettings::DisplayGrid).Xml("DISPLAYGRID").Binary(1010).Script();
    view("SnapToGrid", &TDisplaySettings::SnapToGrid).Xml("SNAPTOGRID").Binary(1009).Script();
    view("StraightRelationLines", &TDisplaySettings::StraightRelationLines)
        .Xml("STRAIGHTRELATIONSHIPS")
        .Binary(1015)
        .Script("StraightRelationShips");
    // Scripts see DisplayLevel as TScriptAs::Short.
    view("DisplayLevel", &TDisplaySettings::DisplayLevel)
        .Xml("DISPLAYLEVEL")
        .Binary(1003)
        .Script("DisplayLevel", TScriptAs::Short);
    view("AlignInColumns", &TDisplaySettings::AlignInColumns)
        .Xml("ALIGNINCOLUMNS")
        .Binary(1018)
        .Script();
    // The binary file keeps the grid sizes in 16 bits: larger values do not survive it.
    view("GridSizeX", &TDisplaySettings::GridSizeX)
        .Xml("GRIDSIZEX")
        .Binary(1007, TBinaryAs::Int16)
        .Script();
    view("GridSizeY", &TDisplaySettings::GridSizeY)
        .Xml("GRIDSIZEY")
        .Binary(1008, TBinaryAs::Int16)
        .Script();
    view("PhysicalView", &TDisplaySettings::PhysicalView).Xml("PHYSICALVIEW").Binary(1004).Script();
    view("DisplayIndexes", &TDisplaySettings::DisplayIndexes)
        .Xml("DISPLAYINDEXES")
        .Binary(1014)
        .Script();
    view("DisplayRelationNames", &TDisplaySettings::DisplayRelationNames)
        .Xml("DISPLAYRELATIONNAMES")
        .Binary(1016)
        .Script("DisplayRelNames");
    // Script names such as "SyntaxHiglighting" and "DispalyUserType" are matched exactly by
    // ScriptOrder, so their spelling must stay as written.
    view("SyntaxHighlighting", &TDisplaySettings::SyntaxHighlighting)
        .Xml("SYNTAXHIGHLIGHTING")
        .Binary(1013)
        .Script("SyntaxHiglighting");
    view("DisplayUserType", &TDisplaySettings::DisplayUserType)
        .Xml("DISPLAYUSERTYPE")
        .Binary(1019)
        .Script("DispalyUserType");
    view("DisplayPKIndicator", &TDisplaySettings::DisplayPKIndicator)
        .Xml("DISPLAYPKINDICATOR")
        .Binary(1020);
    view("DisplayFKIndicator", &TDisplaySettings::DisplayFKIndicator)
        .Xml("DISPLAYFKINDICATOR")
        .Binary(1021);
    // The binary order is not the tag order: 1014 follows 1004 and 1017 follows 1005, and tags
    // 1006, 1011 and 1012 are unused. Each of the 19 binary fields is listed once.
    d.BinaryOrder({1000, 1001, 1002, 1003, 1004, 1014, 1005, 1017, 1007, 1008, 1009, 1010, 1013,
                   1015, 1016, 1018, 1019, 1020, 1021});
    // Lists each of the 16 scripted fields once, by script name.
    d.ScriptOrder({"Zoom", "Color", "GridSizeX", "GridSizeY", "DisplayLevel", "Shadow",
                   "PhysicalView", "DisplayIndexes", "FullRoleName", "SnapToGrid", "DisplayGrid",
                   "SyntaxHiglighting", "StraightRelationShips", "DisplayRelNames",
                   "AlignInColumns", "DispalyUserType"});
    return d;
  }();
  return fields;
}
