// The members of an entity.

#include "core/Entity.h"
#include "core/automation/FieldMembers.h"
#include "core/automation/MemberHelpers.h"

namespace {
// The parent-object kind of an entity's to-do items.
constexpr std::int32_t kToDoOfEntity = 2;
}  // namespace

void TEntity::DefineMembers() {
  TBase::DefineMembers();
  DeclareFieldMembers(*this, Fields());

  // Declares a count property and an item function over the same selection, which is recomputed at
  // each call; item positions start at 0.
  auto positional = [this](const char* count, const char* items, const kvm::TSelection& selection) {
    DeclareReadOnlyProperty(count, KVST_INT, kvm::CountOf(selection));
    DeclareFunction(items, {KVST_INT}, kvm::ItemOf(selection));
  };
  positional("CountAttributes", "Attributes",
             kvm::ModelWhere(*this, &TModel::Attributes,
                             [this](const TAttribute& a) { return a.EntityId == ID; }));
  positional("CountRelations", "Relations",
             kvm::ModelWhere(*this, &TModel::Relations, [this](const TRelace& r) {
               // A relation counts for this entity whether the entity is its parent or its child;
               // a relation from the entity to itself is listed once, since the test runs once per
               // relation.
               return r.ParentEntityId == ID || r.ChildEntityId == ID;
             }));
  positional("CountIndexes", "Indexes",
             kvm::ModelWhere(*this, &TModel::Indexes,
                             [this](const TIndex& i) { return i.EntityId == ID; }));
  positional("CountAlterKeys", "AlterKeys",
             kvm::ModelWhere(*this, &TModel::AlterKeys,
                             [this](const TAlterKey& k) { return k.EntityId == ID; }));
  positional("CountTriggers", "Triggers",
             kvm::ModelWhere(*this, &TModel::Triggers, [this](const TTrigger& t) {
               // Only entries of the trigger kind count here; the Triggers list also holds other
               // kinds, such as procedures and views, which are left out.
               return t.Type == ttTrigger && t.EntityId == ID;
             }));
  positional("CountToDoItems", "ToDoItems",
             kvm::ModelWhere(*this, &TModel::ToDoItems, [this](const TToDoItem& t) {
               return t.ParentObjectType == kToDoOfEntity && t.ParentObjectId == ID;
             }));
  // A new attribute of this entity with the definition's default data type.
  DeclareFunction("AddAttribute", {}, [this](Variant& r) {
    // ModelOf raises "Internal error" for an entity outside any model, before any attribute is
    // created.
    TModel& model = kvm::ModelOf(*this);
    TAttribute* a = model.Attributes.AddNew();
    a->EntityId = ID;
    // Without a definition, the new attribute keeps whatever DataTypeId AddNew gave it.
    if (model.Definition) a->DataTypeId = model.Definition->DefaultTypeId();
    r = kvm::Object(a);
  });
  DeclareReadOnlyProperty("Left", KVST_INT, kvm::GetInt(Box.Left));
  DeclareReadOnlyProperty("Top", KVST_INT, kvm::GetInt(Box.Top));
  // Width and Height are derived from the box edges: a box with Left 10 and Right 110 reports
  // Width 100.
  DeclareReadOnlyProperty("Width", KVST_INT,
                          [this](Variant& r) { r = Variant::Int(Box.Right - Box.Left); });
  DeclareReadOnlyProperty("Height", KVST_INT,
                          [this](Variant& r) { r = Variant::Int(Box.Bottom - Box.Top); });
  DeclareReadOnlyProperty("Right", KVST_INT, kvm::GetInt(Box.Right));
  DeclareReadOnlyProperty("Bottom", KVST_INT, kvm::GetInt(Box.Bottom));
}
