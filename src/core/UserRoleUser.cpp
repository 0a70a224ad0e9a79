/*
 * Builds once, on first call, the field table of a role membership, whose two ids scripts can read
 * but not set.
 */
#include "core/UserRoleUser.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TUserRoleUser>& TUserRoleUser::Fields() {
  static const TFieldDescription<TUserRoleUser> fields = [] {
    TFieldDescription<TUserRoleUser> d;
    d.Add("RoleId", &TUserRoleUser::RoleId).Xml("ROLEID").Binary(1001).Script().ReadOnly();
    d.Add("UserId", &TUserRoleUser::UserId).Xml("USERID").Binary(1000).Script().ReadOnly();
    // Lists only UserId (1000).
    d.BinaryOrder({1000});
    return d;
  }();
  return fields;
}
