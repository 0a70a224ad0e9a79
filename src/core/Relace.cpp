/*
 * Builds, on first use, the one shared description of a relationship's stored fields. For each
 * member it records the XML tag (several also list further XML names), the binary id, and the
 * script member where there is one. The binary layout and the script order are then set
 * explicitly, since neither follows the order in which the fields are added.
 */
#include "core/Relace.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TRelace>& TRelace::Fields() {
  static const TFieldDescription<TRelace> fields = [] {
    TFieldDescription<TRelace> d;
    // The two endpoints, Type, KeyType and AttributeKeyId are the five members marked Protected;
    // no other script member is.
    d.Add("ParentEntityId", &TRelace::ParentEntityId)
        .Xml("PARENTENTITYID", {"IDENTFROM"})
        .Binary(1000)
        .Script()
        .Protected();
    d.Add("ChildEntityId", &TRelace::ChildEntityId)
        .Xml("CHILDENTITYID", {"IDENTTO"})
        .Binary(1001)
        .Script()
        .Protected();
    d.Add("Type", &TRelace::Type).Xml("TYPE", {"TYPEREL"}).Binary(1002).Script().Protected();
    d.Add("KeyType", &TRelace::KeyType).Xml("KEYTYPE").Binary(1016).Script().Protected();
    d.Add("AttributeKeyId", &TRelace::AttributeKeyId)
        .Xml("ATTRIBUTEKEYID")
        .Binary(1014)
        .Script()
        .Protected();
    d.Add("FKConstraint", &TRelace::FKConstraint).Xml("FKCONSTRAINT").Binary(1013).Script();
    d.Add("PartialityParent", &TRelace::PartialityParent)
        .Xml("PARCIALITYPARENT", {"PARC1"})
        .Binary(1003)
        .Script();
    d.Add("PartialityChild", &TRelace::PartialityChild)
        .Xml("PARCIALITYCHILD", {"PARC2"})
        .Binary(1004)
        .Script();
    // Scripts see this member as Cardinality, which is also the name ScriptOrder uses below.
    d.Add("CardinalityN", &TRelace::CardinalityN)
        .Xml("CARDINALITYNVALUE")
        .Binary(1021)
        .Script("Cardinality");
    // Correction, Color, Points and FurtherText add no script member, so scripts do not reach
    // them.
    d.Add("Correction", &TRelace::Correction).Xml("CORRECTION", {"DPOSLABEL"}).Binary(1015);
    // The six integrity rules are not added in binary id order: the insert rules have 1005 and
    // 1008. The binary layout therefore runs parent insert, update, delete, then child insert,
    // update, delete.
    d.Add("ParentUpdateIntegrity", &TRelace::ParentUpdateIntegrity)
        .Xml("PARENTUPDATEINTEGRITY", {"INTEGPARUPDATE"})
        .Binary(1006)
        .Script();
    d.Add("ParentDeleteIntegrity", &TRelace::ParentDeleteIntegrity)
        .Xml("PARENTDELETEINTEGRITY", {"INTEGPARDELETE"})
        .Binary(1007)
        .Script();
    d.Add("ParentInsertIntegrity", &TRelace::ParentInsertIntegrity)
        .Xml("PARENTINSERTINTEGRITY", {"INTEGPARINSERT"})
        .Binary(1005)
        .Script();
    d.Add("ChildUpdateIntegrity", &TRelace::ChildUpdateIntegrity)
        .Xml("CHILDUPDATEINTEGRITY", {"INTEGCHUPDATE"})
        .Binary(1009)
        .Script();
    d.Add("ChildDeleteIntegrity", &TRelace::ChildDeleteIntegrity)
        .Xml("CHILDDELETEINTEGRITY", {"INTEGCHDELETE"})
        .Binary(1010)
        .Script();
    d.Add("ChildInsertIntegrity", &TRelace::ChildInsertIntegrity)
        .Xml("CHILDINSERTINTEGRITY", {"INTEGCHINSERT"})
        .Binary(1008)
        .Script();
    // The parent update restrict switch keeps its script name without the DRI prefix.
    d.Add("DriParUpdRestrict", &TRelace::DriParUpdRestrict)
        .Xml("LDRIPARUPDRESTRICT")
        .Binary(1022)
        .Script("PARUPDRESTRICT");
    // The XML tags of all ten DRI switches are the upper-case form of the definition switch names
    // that TModel::TakeDatabaseDefaults copies into the model.
    d.Add("DriParUpdCascade", &TRelace::DriParUpdCascade)
        .Xml("LDRIPARUPDCASCADE")
        .Binary(1023)
        .Script("DRIPARUPDCASCADE");
    d.Add("DriParUpdSetNull", &TRelace::DriParUpdSetNull)
        .Xml("LDRIPARUPDSETNULL")
        .Binary(1024)
        .Script("DRIPARUPDSETNULL");
    d.Add("DriParUpdSetDefault", &TRelace::DriParUpdSetDefault)
        .Xml("LDRIPARUPDSETDEFAULT")
        .Binary(1025)
        .Script("DRIPARUPDSETDEFAULT");
    d.Add("DriParDelRestrict", &TRelace::DriParDelRestrict)
        .Xml("LDRIPARDELRESTRICT")
        .Binary(1026)
        .Script("DRIPARDELRESTRICT");
    d.Add("DriParDelCascade", &TRelace::DriParDelCascade)
        .Xml("LDRIPARDELCASCADE")
        .Binary(1027)
        .Script("DRIPARDELCASCADE");
    d.Add("DriParDelSetNull", &TRelace::DriParDelSetNull)
        .Xml("LDRIPARDELSETNULL")
        .Binary(1028)
        .Script("DRIPARDELSETNULL");
    d.Add("DriParDelSetDefault", &TRelace::DriParDelSetDefault)
        .Xml("LDRIPARDELSETDEFAULT")
        .Binary(1029)
        .Script("DRIPARDELSETDEFAULT");
    d.Add("DriChildInsRestrict", &TRelace::DriChildInsRestrict)
        .Xml("LDRICHILDINSRESTRICT")
        .Binary(1030)
        .Script("DRICHILDINSRESTRICT");
    d.Add("DriChildUpdRestrict", &TRelace::DriChildUpdRestrict)
        .Xml("LDRICHILDUPDRESTRICT")
        .Binary(1031)
        .Script("DRICHILDUPDRESTRICT");
    d.Add("Color", &TRelace::Color).Xml("COLOR").Binary(1032);
    d.Add("Points", &TRelace::Points).Xml("POINTS").XmlAs(TXmlAs::PointsIfAny).Binary(1033);
    d.Add("Generate", &TRelace::Generate).Xml("GENERATE").Binary(1018).Script();
    d.Add("Description", &TRelace::Description)
        .Xml("DESCRIPTION", {"DESCR"})
        .XmlAs(TXmlAs::CData)
        .Binary(1011)
        .Script();
    d.Add("Notes", &TRelace::Notes).Xml("NOTES").XmlAs(TXmlAs::CData).Binary(1019).Script();
    // FurtherText is stored only in the binary form, with no XML tag or script member.
    d.Add("FurtherText", &TRelace::FurtherText).Binary(1012);
    // This is the object's variable list, and its binary id 1017 comes last in the layout. That
    // layout lists 34 ids, 33 of them distinct, places 1021 after the DRI switches 1022 to 1031,
    // and uses 1020 for no field.
    d.Variables().Xml("VARIABLES").Binary(1017);
    // Stored files carry the description a second time (1011 again).
    d.BinaryOrder({1000, 1001, 1002, 1003, 1004, 1022, 1023, 1024, 1025, 1026, 1027, 1028,
                   1029, 1030, 1031, 1021, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1019,
                   1012, 1013, 1014, 1015, 1016, 1011, 1018, 1032, 1033, 1017});
    // Script names are used here (Cardinality, not CardinalityN). The list holds 18 of the 28
    // script members and leaves out the ten DRI switches.
    d.ScriptOrder({"ParentEntityId", "ChildEntityId", "Type", "Description", "Notes", "Cardinality",
                   "PartialityParent", "PartialityChild", "ParentUpdateIntegrity",
                   "ParentDeleteIntegrity", "ParentInsertIntegrity", "ChildUpdateIntegrity",
                   "ChildDeleteIntegrity", "ChildInsertIntegrity", "FKConstraint", "KeyType",
                   "AttributeKeyId", "Generate"});
    return d;
  }();
  return fields;
}
