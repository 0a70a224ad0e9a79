// The members of an attribute.

#include "core/Attribute.h"
#include "core/DataTypeRules.h"
#include "core/automation/MemberHelpers.h"

void TAttribute::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("PK", KVST_BOOL, kvm::GetBool(PK), kvm::Protected(*this, kvm::SetBool(PK)));
  DeclareReadOnlyProperty("FK", KVST_BOOL, [this](Variant& r) { r = Variant::Bool(IsForeignKey()); });
  DeclareReadOnlyProperty("ForcedPk", KVST_BOOL, kvm::GetBool(ForcedPK));
  DeclareProperty("EntityId", KVST_INT, kvm::GetInt(EntityId), kvm::Protected(*this, kvm::SetInt(EntityId)));
  DeclareProperty("DataTypeId", KVST_INT, kvm::GetInt(DataTypeId), kvm::Protected(*this, kvm::SetInt(DataTypeId)));
  DeclareProperty("DictTypeId", KVST_INT, kvm::GetInt(DictTypeId), kvm::Protected(*this, kvm::SetInt(DictTypeId)));
  TResultHandler sourceCount = [this](Variant& r) { r = Variant::Int(CountFk()); };
  DeclareReadOnlyProperty("CountFk", KVST_INT, sourceCount);
  DeclareReadOnlyProperty("AttrFkCount", KVST_INT, sourceCount);
  DeclareReadOnlyProperty("RelationFkCount", KVST_INT, sourceCount);
  DeclareReadOnlyProperty("EntityFkCount", KVST_INT, sourceCount);
  DeclareFunction("AttrFkId", {KVST_INT},
                  [this](TKvaoCall& call, Variant& r) { r = Variant::Int(AttrFkIdAt(call.GetArgInt(1))); });
  DeclareFunction("RelationFkId", {KVST_INT},
                  [this](TKvaoCall& call, Variant& r) { r = Variant::Int(RelationFkIdAt(call.GetArgInt(1))); });
  DeclareFunction("EntityFkId", {KVST_INT},
                  [this](TKvaoCall& call, Variant& r) { r = Variant::Int(EntityFkIdAt(call.GetArgInt(1))); });
  DeclareProperty("Length", KVST_INT, kvm::GetInt(Length), kvm::SetInt(Length));
  DeclareProperty("Decimal", KVST_INT, kvm::GetInt(Decimal), kvm::SetInt(Decimal));
  DeclareProperty("NotNull", KVST_BOOL, kvm::GetBool(NotNull), kvm::SetBool(NotNull));
  DeclareProperty("Unique", KVST_BOOL, kvm::GetBool(Unique), kvm::Protected(*this, kvm::SetBool(Unique)));
  DeclareProperty("ColName", KVST_STRING, kvm::GetString(ColName), kvm::SetString(ColName));
  DeclareProperty("RoleName", KVST_STRING, kvm::GetString(RoleName), kvm::SetString(RoleName));
  DeclareProperty("Default", KVST_STRING, kvm::GetString(Default), kvm::SetString(Default));
  DeclareProperty("Check", KVST_STRING, kvm::GetString(Check), kvm::SetString(Check));
  DeclareProperty("UniqueConstraint", KVST_STRING, kvm::GetString(UniqueConstraint), kvm::SetString(UniqueConstraint));
  DeclareProperty("DefaultConstraint", KVST_STRING, kvm::GetString(DefaultConstraint),
                  kvm::SetString(DefaultConstraint));
  DeclareProperty("CheckConstraint", KVST_STRING, kvm::GetString(CheckConstraint), kvm::SetString(CheckConstraint));
  DeclareProperty("Def", KVST_STRING, kvm::GetString(Def), kvm::SetString(Def));
  DeclareProperty("Def2", KVST_STRING, kvm::GetString(Def2), kvm::SetString(Def2));
  DeclareProperty("UserDataType", KVST_STRING, kvm::GetString(UserDataType), kvm::SetString(UserDataType));
  DeclareProperty("Description", KVST_STRING, kvm::GetString(Description), kvm::SetString(Description));
  DeclareProperty("Notes", KVST_STRING, kvm::GetString(Notes), kvm::SetString(Notes));
  DeclareReadOnlyProperty("SQLDataType", KVST_STRING, [this](Variant& r) {
    r = Variant::String(Model ? ::SQLDataType(*Model, *this) : std::string());
  });
  DeclareProperty("OverrideCheck", KVST_BOOL, kvm::GetBool(OverrideCheck), kvm::SetBool(OverrideCheck));
  DeclareProperty("OverrideDefault", KVST_BOOL, kvm::GetBool(OverrideDefault), kvm::SetBool(OverrideDefault));
}
