// The members of a placement in a submodel.

#include "core/SubmodItem.h"
#include "core/automation/MemberHelpers.h"

namespace {

// The size of the placed shape: an entity's box as last drawn, nothing for other kinds.
TPoint ShapeSize(const Tsubmod_item& item) {
  if (item.ObjectType != otEntity || !item.Model) return {};
  const TEntity* entity = item.Model->Entities.FindById(item.ObjectId);
  if (!entity) return {};
  return {entity->Box.Right - entity->Box.Left, entity->Box.Bottom - entity->Box.Top};
}

}  // namespace

void Tsubmod_item::DefineMembers() {
  TBase::DefineMembers();
  DeclareReadOnlyProperty("Left", KVST_INT, kvm::GetInt(Position.X));
  DeclareReadOnlyProperty("Top", KVST_INT, kvm::GetInt(Position.Y));
  DeclareReadOnlyProperty("Width", KVST_INT,
                          [this](Variant& r) { r = Variant::Int(ShapeSize(*this).X); });
  DeclareReadOnlyProperty("Height", KVST_INT,
                          [this](Variant& r) { r = Variant::Int(ShapeSize(*this).Y); });
  DeclareReadOnlyProperty(
      "Right", KVST_INT, [this](Variant& r) { r = Variant::Int(Position.X + ShapeSize(*this).X); });
  DeclareReadOnlyProperty("Bottom", KVST_INT, [this](Variant& r) {
    r = Variant::Int(Position.Y + ShapeSize(*this).Y);
  });
}
