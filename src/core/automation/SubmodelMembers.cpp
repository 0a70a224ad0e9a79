// The members of a submodel.

#include "core/Submodel.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

namespace {

// The objects of one kind placed in a submodel, in placement order; placements of
// objects that no longer exist are skipped.
kvm::TSelection Placed(const TSubmodel& submodel, std::uint8_t objectType) {
  return [&submodel, objectType]() {
    std::vector<TBase*> out;
    TModel* model = submodel.Model;
    if (!model) return out;
    for (const Tsubmod_item* item : model->SubmodItems) {
      if (item->SubmodelId != submodel.ID || item->ObjectType != objectType) continue;
      TBase* object = objectType == otEntity
                          ? static_cast<TBase*>(model->Entities.FindById(item->ObjectId))
                          : static_cast<TBase*>(model->Relations.FindById(item->ObjectId));
      if (object) out.push_back(object);
    }
    return out;
  };
}

}  // namespace

void TSubmodel::DefineMembers() {
  TBase::DefineMembers();
  kvm::TSelection entities = Placed(*this, otEntity);
  kvm::TSelection relations = Placed(*this, otRelationship);
  // The placed objects come before the display settings.
  auto placed = [this, entities, relations] {
    DeclareReadOnlyProperty("CountEntities", KVST_INT, kvm::CountOf(entities));
    DeclareFunction("Entities", {KVST_INT}, kvm::ItemOf(entities));
    DeclareReadOnlyProperty("CountRelations", KVST_INT, kvm::CountOf(relations));
    DeclareFunction("Relations", {KVST_INT}, kvm::ItemOf(relations));
    // An entity by identifier, provided it is placed in this submodel.
    DeclareFunction("GetEntity", {KVST_INT}, [entities](TKvaoCall& call, Variant& r) {
      std::int32_t id = call.GetArgInt(1);
      for (TBase* e : entities())
        if (e->ID == id) {
          r = kvm::Object(e);
          return;
        }
      throw KVAO_Exception("Id %d out of range.", id);
    });
  };
  DeclareFieldMembers(*this, Fields(), {{"Zoom", placed}});
}
