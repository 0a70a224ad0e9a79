// The members of a relationship.

#include "core/Relace.h"
#include "core/automation/MemberHelpers.h"

namespace {
// The parent-object kind of a relationship's to-do items.
constexpr std::int32_t kToDoOfRelationship = 5;
}  // namespace

void TRelace::DefineMembers() {
  TBase::DefineMembers();
  DeclareProperty("ParentEntityId", KVST_INT, kvm::GetInt(ParentEntityId),
                  kvm::Protected(*this, kvm::SetInt(ParentEntityId)));
  DeclareProperty("ChildEntityId", KVST_INT, kvm::GetInt(ChildEntityId),
                  kvm::Protected(*this, kvm::SetInt(ChildEntityId)));
  DeclareProperty("Type", KVST_INT, kvm::GetByte(Type), kvm::Protected(*this, kvm::SetNarrow(Type)));
  DeclareProperty("Description", KVST_STRING, kvm::GetString(Description), kvm::SetString(Description));
  DeclareProperty("Notes", KVST_STRING, kvm::GetString(Notes), kvm::SetString(Notes));
  DeclareProperty("Cardinality", KVST_INT, kvm::GetInt(CardinalityN), kvm::SetInt(CardinalityN));
  auto byteProperty = [this](const char* name, std::uint8_t& field) {
    DeclareProperty(name, KVST_INT, kvm::GetByte(field), kvm::SetNarrow(field));
  };
  byteProperty("PartialityParent", PartialityParent);
  byteProperty("PartialityChild", PartialityChild);
  byteProperty("ParentUpdateIntegrity", ParentUpdateIntegrity);
  byteProperty("ParentDeleteIntegrity", ParentDeleteIntegrity);
  byteProperty("ParentInsertIntegrity", ParentInsertIntegrity);
  byteProperty("ChildUpdateIntegrity", ChildUpdateIntegrity);
  byteProperty("ChildDeleteIntegrity", ChildDeleteIntegrity);
  byteProperty("ChildInsertIntegrity", ChildInsertIntegrity);
  DeclareProperty("FKConstraint", KVST_STRING, kvm::GetString(FKConstraint), kvm::SetString(FKConstraint));
  DeclareProperty("KeyType", KVST_INT, kvm::GetByte(KeyType), kvm::Protected(*this, kvm::SetNarrow(KeyType)));
  DeclareProperty("AttributeKeyId", KVST_INT, kvm::GetInt(AttributeKeyId),
                  kvm::Protected(*this, kvm::SetInt(AttributeKeyId)));
  DeclareProperty("Generate", KVST_BOOL, kvm::GetBool(Generate), kvm::SetBool(Generate));
  kvm::TSelection toDo = kvm::ModelWhere(*this, &TModel::ToDoItems, [this](const TToDoItem& t) {
    return t.ParentObjectType == kToDoOfRelationship && t.ParentObjectId == ID;
  });
  DeclareReadOnlyProperty("CountToDoItems", KVST_INT, kvm::CountOf(toDo));
  DeclareFunction("ToDoItems", {KVST_INT}, kvm::ItemOf(toDo));
  // The parent update switch keeps its name without the DRI prefix.
  byteProperty("PARUPDRESTRICT", DriParUpdRestrict);
  byteProperty("DRIPARUPDCASCADE", DriParUpdCascade);
  byteProperty("DRIPARUPDSETNULL", DriParUpdSetNull);
  byteProperty("DRIPARUPDSETDEFAULT", DriParUpdSetDefault);
  byteProperty("DRIPARDELRESTRICT", DriParDelRestrict);
  byteProperty("DRIPARDELCASCADE", DriParDelCascade);
  byteProperty("DRIPARDELSETNULL", DriParDelSetNull);
  byteProperty("DRIPARDELSETDEFAULT", DriParDelSetDefault);
  byteProperty("DRICHILDINSRESTRICT", DriChildInsRestrict);
  byteProperty("DRICHILDUPDRESTRICT", DriChildUpdRestrict);
}
