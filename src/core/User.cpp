/*
 * Builds once, on first call, the field table of a database user: each field's XML tag, binary
 * number and script member, with Description and Notes written to XML as CDATA.
 */
#include "core/User.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TUser>& TUser::Fields() {
  static const TFieldDescription<TUser> fields = [] {
    TFieldDescription<TUser> d;
    d.Add("UserName", &TUser::UserName).Xml("USERNAME").Binary(1000).Script();
    d.Add("Generate", &TUser::Generate).Xml("GENERATE").Binary(1002).Script();
    d.Add("Description", &TUser::Description)
        .Xml("DESCRIPTION")
        .XmlAs(TXmlAs::CData)
        .Binary(1001)
        .Script();
    d.Add("Notes", &TUser::Notes).Xml("NOTES").XmlAs(TXmlAs::CData).Binary(1003).Script();
    d.BinaryOrder({1000, 1001, 1003});
    d.ScriptOrder({"UserName", "Description", "Notes"});
    return d;
  }();
  return fields;
}
