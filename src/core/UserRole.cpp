/*
 * Builds once, on first call, the field table of a role, with Description and Notes written to XML
 * as CDATA.
 */
#include "core/UserRole.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TUserRole>& TUserRole::Fields() {
  static const TFieldDescription<TUserRole> fields = [] {
    TFieldDescription<TUserRole> d;
    d.Add("UserRoleName", &TUserRole::UserRoleName).Xml("USERROLENAME").Binary(1000).Script();
    d.Add("Description", &TUserRole::Description)
        .Xml("DESCRIPTION")
        .XmlAs(TXmlAs::CData)
        .Binary(1002)
        .Script();
    d.Add("Notes", &TUserRole::Notes).Xml("NOTES").XmlAs(TXmlAs::CData).Binary(1003).Script();
    d.Add("Generate", &TUserRole::Generate).Xml("GENERATE").Binary(1001).Script();
    // Only the name (1000) and Generate (1001) are listed in the binary order.
    d.BinaryOrder({1000, 1001});
    return d;
  }();
  return fields;
}
