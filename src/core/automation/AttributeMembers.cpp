// The members of an attribute.

#include "core/Attribute.h"
#include "core/DataTypeRules.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

void TAttribute::DefineMembers() {
  TBase::DefineMembers();
  // Each entry pairs a field name with extra members declared under it: FK under ForcedPk, the
  // foreign-key counts and ids under Length, and SQLDataType under OverrideCheck.
  DeclareFieldMembers(
      *this, Fields(),
      {{"ForcedPk",
        [this] {
          DeclareReadOnlyProperty("FK", KVST_BOOL,
                                  [this](Variant& r) { r = Variant::Bool(IsForeignKey()); });
        }},
       {"Length",
        [this] {
          // One handler serves four property names, so CountFk, AttrFkCount, RelationFkCount and
          // EntityFkCount all return the same CountFk().
          TResultHandler sourceCount = [this](Variant& r) { r = Variant::Int(CountFk()); };
          DeclareReadOnlyProperty("CountFk", KVST_INT, sourceCount);
          DeclareReadOnlyProperty("AttrFkCount", KVST_INT, sourceCount);
          DeclareReadOnlyProperty("RelationFkCount", KVST_INT, sourceCount);
          DeclareReadOnlyProperty("EntityFkCount", KVST_INT, sourceCount);
          // Each of the three id functions passes the script's integer argument straight to its
          // lookup by position.
          DeclareFunction("AttrFkId", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
            r = Variant::Int(AttrFkIdAt(call.GetArgInt(1)));
          });
          DeclareFunction("RelationFkId", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
            r = Variant::Int(RelationFkIdAt(call.GetArgInt(1)));
          });
          DeclareFunction("EntityFkId", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
            r = Variant::Int(EntityFkIdAt(call.GetArgInt(1)));
          });
        }},
       {"OverrideCheck", [this] {
          DeclareReadOnlyProperty("SQLDataType", KVST_STRING, [this](Variant& r) {
            // An attribute with no Model gives an empty string instead of a type.
            r = Variant::String(Model ? ::SQLDataType(*Model, *this) : std::string());
          });
        }}});
}
