/*
 * Registers each stored field of a placement with its script name, XML tag and binary tag, built
 * once on first use; Object is not registered.
 */
#include "core/SubmodItem.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<Tsubmod_item>& Tsubmod_item::Fields() {
  static const TFieldDescription<Tsubmod_item> fields = [] {
    TFieldDescription<Tsubmod_item> d;
    d.Add("SubmodelId", &Tsubmod_item::SubmodelId).Xml("SUBMODELID").Binary(1000);
    d.Add("ObjectId", &Tsubmod_item::ObjectId).Xml("OBJECTID").Binary(1001);
    d.Add("Position", &Tsubmod_item::Position).Xml("POSITION").Binary(1002);
    d.Add("ObjectType", &Tsubmod_item::ObjectType).Xml("OBJECTTYPE").Binary(1003);
    d.Add("Color", &Tsubmod_item::Color).Xml("COLOR").Binary(1004);
    d.Add("LabelPosition", &Tsubmod_item::LabelPosition).Xml("LABELPOSITION").Binary(1005);
    d.Add("Correction", &Tsubmod_item::Correction).Xml("CORRECTION").Binary(1006);
    // LineFlag has no XML tag and is stored in the binary file only.
    d.Add("LineFlag", &Tsubmod_item::LineFlag).Binary(1007);
    d.Add("Points", &Tsubmod_item::Points).Xml("POINTS").XmlAs(TXmlAs::PointsIfAny).Binary(1008);
    return d;
  }();
  return fields;
}
