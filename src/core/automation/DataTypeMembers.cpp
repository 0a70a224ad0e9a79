// The members of a data type of the database definition.

#include "core/DataType.h"
#include "core/automation/MemberHelpers.h"

void TDataType::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("DataTypeName", KVST_STRING, kvm::GetString(PhysicalName), kvm::SetString(PhysicalName));
  DeclareProperty("TransformCode", KVST_STRING, kvm::GetString(TransformCode), kvm::SetString(TransformCode));
  DeclareProperty("TransformTo", KVST_STRING, kvm::GetString(TransformTo), kvm::SetString(TransformTo));
  DeclareProperty("IsLength", KVST_BOOL, kvm::GetBool(IsLength), kvm::SetBool(IsLength));
  DeclareProperty("IsDecimal", KVST_BOOL, kvm::GetBool(IsDecimal), kvm::SetBool(IsDecimal));
  auto intProperty = [this](const char* name, std::int32_t& field) {
    DeclareProperty(name, KVST_INT, kvm::GetInt(field), kvm::SetInt(field));
  };
  intProperty("MaxLength", MaxLength);
  intProperty("MinLength", MinLength);
  intProperty("DefaultLength", DefaultLength);
  intProperty("MaxDecimal", MaxDecimal);
  intProperty("MinDecimal", MinDecimal);
  intProperty("DefaultDecimal", DefaultDecimal);
  intProperty("ExportToID", ExportToId);
  intProperty("ExportToLength", ExportToLength);
  intProperty("ExportToDecimal", ExportToDecimal);
}
