/*
 * Builds once, on first call, the field table of a permission: the four ids and types that tie it
 * to an owner and an object are read-only to scripts, and the six grant flags can be set.
 */
#include "core/UserPermiss.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TUserPermiss>& TUserPermiss::Fields() {
  static const TFieldDescription<TUserPermiss> fields = [] {
    TFieldDescription<TUserPermiss> d;
    d.Add("ObjectId", &TUserPermiss::ObjectId).Xml("OBJECTID").Binary(1006).Script().ReadOnly();
    d.Add("OwnerId", &TUserPermiss::OwnerId).Xml("OWNERID").Binary(1007).Script().ReadOnly();
    d.Add("ObjectType", &TUserPermiss::ObjectType)
        .Xml("OBJECTTYPE")
        .Binary(1008, TBinaryAs::Int32)
        .Script()
        .ReadOnly();
    d.Add("OwnerType", &TUserPermiss::OwnerType)
        .Xml("OWNERTYPE")
        .Binary(1009, TBinaryAs::Int32)
        .Script()
        .ReadOnly();
    // Binary numbers do not follow field order here: Execute is 1000 and OwnerType is 1009, and no
    // BinaryOrder list is given.
    d.Add("Select", &TUserPermiss::Select).Xml("SELECT").Binary(1003).Script();
    d.Add("Insert", &TUserPermiss::Insert).Xml("INSERT").Binary(1001).Script();
    d.Add("Update", &TUserPermiss::Update).Xml("UPDATE").Binary(1002).Script();
    d.Add("Delete", &TUserPermiss::Delete).Xml("DELETE").Binary(1005).Script();
    d.Add("Execute", &TUserPermiss::Execute).Xml("EXECUTE").Binary(1000).Script();
    d.Add("DRI", &TUserPermiss::DRI).Xml("DRI").Binary(1004).Script();
    return d;
  }();
  return fields;
}
