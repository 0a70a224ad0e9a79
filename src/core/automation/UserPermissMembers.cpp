// The members of a permission.

#include "core/UserPermiss.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

namespace {

// Object kinds of a permission: a table, and a view or a procedure (numbered as the kinds
// of the trigger list).
constexpr std::uint8_t kPermissTable = 0;

enum TRight { rSelect, rInsert, rUpdate, rDelete, rExecute, rDri };

// Whether a right applies to a kind of object: tables take every right but execute,
// views the data rights, procedures only execute.
bool RightApplies(std::uint8_t objectType, TRight right) {
  switch (objectType) {
    case kPermissTable:
      return right != rExecute;
    case ttView:
      return right == rSelect || right == rInsert || right == rUpdate || right == rDelete;
    case ttProcedure:
      return right == rExecute;
    default:
      return false;
  }
}

}  // namespace

void TUserPermiss::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());
  auto applies = [this](const char* name, TRight right) {
    DeclareReadOnlyProperty(name, KVST_BOOL, [this, right](Variant& r) {
      r = Variant::Bool(RightApplies(ObjectType, right));
    });
  };
  applies("CanSelect", rSelect);
  applies("CanInsert", rInsert);
  applies("CanUpdate", rUpdate);
  applies("CanDelete", rDelete);
  applies("CanExecute", rExecute);
  applies("CanDRI", rDri);
}
