/*
 * Builds once, on first call, the field table of a user editor; the four script members it offers
 * are all read-only, and Length, Default, Ord and Items get a binary number but no script member.
 */
#include "core/UserEdit.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TUserEdit>& TUserEdit::Fields() {
  static const TFieldDescription<TUserEdit> fields = [] {
    TFieldDescription<TUserEdit> d;
    // Only the binary file keeps user editors, without their package.
    d.Add("Type", &TUserEdit::Type).Binary(1000, TBinaryAs::Int32).Script().ReadOnly();
    // Level is published to scripts under the name Availability, as a short.
    d.Add("Level", &TUserEdit::Level)
        .Binary(1001, TBinaryAs::Int32)
        .Script("Availability", TScriptAs::Short)
        .ReadOnly();
    d.Add("Caption", &TUserEdit::Caption).Binary(1002).Script().ReadOnly();
    d.Add("Length", &TUserEdit::Length).Binary(1003);
    d.Add("Default", &TUserEdit::Default).Binary(1004);
    d.Add("Ord", &TUserEdit::Ord).Binary(1005);
    d.Add("Enabled", &TUserEdit::Enabled).Binary(1006).Script().ReadOnly();
    d.Add("Items", &TUserEdit::Items).Binary(1007);
    d.Add("PackageGUID", &TUserEdit::PackageGUID);
    d.ScriptOrder({"Caption", "Type", "Enabled", "Availability"});
    return d;
  }();
  return fields;
}
