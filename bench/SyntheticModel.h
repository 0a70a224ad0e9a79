#pragma once
// The synthetic model of the benchmarks: 2,000 entities with 14 attributes each (one of them
// the primary key), 3,000 relationships (1,000 identifying, in chains of up to 10 entities;
// 2,000 non-identifying between random entities), about 40,000 attributes once the foreign
// keys are migrated by SynchronizeAll. Other sizes keep the same proportions.
//
//   auto model = synthetic::BuildModel();          // unbound: the types are arbitrary IDs
//
//   auto bound = NewBoundModel(defaults, definitions, &users, 101);
//   synthetic::FillBoundModel(*bound);              // the database's own types, synchronised

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ModelEntities.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "core/tools.h"
#include "platform/Format.h"

namespace synthetic {

inline constexpr int kEntities = 2000;
inline constexpr int kOwnAttributes = 14;  // one of them the primary key
inline constexpr int kChainEntities = 1110;
inline constexpr int kNonIdentifying = 2000;

// Adds the entities, attributes and relationships to the model (foreign keys not yet
// migrated). Entities get table names "E<n>", relationships names "R<n>".
inline void AddObjects(TModel& model, int entityCount = kEntities) {
  if (entityCount < 2) throw std::invalid_argument("a synthetic model needs 2 entities or more");
  // The chained entities and the non-identifying relationships scale with the entities.
  const int chainEntities = std::min(
      entityCount - 2, static_cast<int>(std::int64_t{kChainEntities} * entityCount / kEntities));
  const int nonIdentifying =
      static_cast<int>(std::int64_t{kNonIdentifying} * entityCount / kEntities);
  std::vector<TEntity*> entities;
  for (int i = 0; i < entityCount; ++i) {
    TEntity* e = model.Entities.AddNew();
    e->TableName = Format("E%d", i);
    entities.push_back(e);
    for (int k = 0; k < kOwnAttributes; ++k) {
      TAttribute* a = AddAttributeFor(model, *e);
      a->Name = Format("E%d_A%d", i, k);
      a->ColName = a->Name;
      a->SetPK(k == 0);
      a->NotNull = k == 0;
    }
  }
  auto relate = [&](int parent, int child, std::uint8_t type) {
    TRelace* r = model.Relations.AddNew();
    r->Name = Format("R%d", r->ID);
    r->ParentEntityId = entities[static_cast<std::size_t>(parent)]->ID;
    r->ChildEntityId = entities[static_cast<std::size_t>(child)]->ID;
    r->Type = type;
  };
  // Chains of 10 entities (9 identifying relationships each) and one pair.
  for (int i = 1; i < chainEntities; ++i)
    if (i % 10 != 0) relate(i - 1, i, rtIdentifying);
  relate(chainEntities, chainEntities + 1, rtIdentifying);
  std::uint32_t seed = 12345;
  auto next = [&seed, entityCount] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(entityCount));
  };
  for (int n = 0; n < nonIdentifying; ++n) {
    int parent = next(), child = next();
    if (parent == child) child = (child + 1) % entityCount;
    relate(parent, child, rtNonIdentifying);
  }
}

inline std::unique_ptr<TModel> BuildModel(int entityCount = kEntities) {
  auto model = std::make_unique<TModel>();
  AddObjects(*model, entityCount);
  return model;
}

// The ID of the bound definition's data type with a conversion code (INT4, VARCHAR, ...);
// the shipped definitions share these codes. Raises std::runtime_error when none has it.
inline std::int32_t TypeWithCode(TModel& model, const std::string& code) {
  for (const TDataType* t : model.Definition->DataTypes())
    if (t->TransformCode == code) return t->ID;
  throw std::runtime_error(
      Format("definition %d has no data type of code %s", model.DatabaseId, code));
}

// Fills a model bound to a database definition: the synthetic objects with that
// database's types (integer keys; text, decimal, date, time stamp, flag and integer
// columns), some defaults, and the foreign keys migrated.
inline void FillBoundModel(TModel& model, int entityCount = kEntities) {
  if (!model.Definition) throw std::invalid_argument("the model is not bound to a definition");
  struct TColumnType {
    const char* Code;
    std::int32_t Length;
    std::int32_t Decimal;
    const char* Default;
  };
  static const TColumnType kColumns[] = {{"VARCHAR", 40, 0, "'none'"}, {"NUMERIC", 12, 2, "0"},
                                         {"DATE", 0, 0, ""},           {"TIMESTAMP", 0, 0, ""},
                                         {"BOOL", 0, 0, ""},           {"INT4", 0, 0, "1"},
                                         {"VARCHAR", 200, 0, ""}};
  const std::int32_t integer = TypeWithCode(model, "INT4");
  std::vector<std::int32_t> types;
  for (const TColumnType& c : kColumns) types.push_back(TypeWithCode(model, c.Code));
  model.Stamp.ModelName = Format("Synthetic %d", entityCount);
  AddObjects(model, entityCount);
  // Lower-case names, which the databases take without quotes, and the constraint names a
  // new entity or relationship of the model gets.
  for (TEntity* e : model.Entities) {
    e->TableName = LowerCase(e->TableName);
    e->PKConstraint = "pk_" + e->TableName;
  }
  for (TRelace* r : model.Relations) {
    r->Name = LowerCase(r->Name);
    r->FKConstraint = model.DefaultPhRelName;
  }
  for (TAttribute* a : model.Attributes) {
    a->ColName = LowerCase(a->ColName);
    if (a->PK) {
      a->DataTypeId = integer;
      continue;
    }
    const std::size_t k = static_cast<std::size_t>(a->ID) % std::size(kColumns);
    a->DataTypeId = types[k];
    a->Length = kColumns[k].Length;
    a->Decimal = kColumns[k].Decimal;
    if (a->ID % 3 == 0) a->Default = kColumns[k].Default;
  }
  SynchronizeAll(model);
  // Random relationships may join one parent to a child twice, or to a child that already
  // has the parent's key through a chain: their columns take the relationship's name, as
  // role names, so that no table has a column twice.
  for (TAttribute* a : model.Attributes) {
    const TRelace* r = a->IsForeignKey() ? model.Relations.FindById(a->RelationFkId) : nullptr;
    if (!r || r->Type != rtNonIdentifying) continue;
    a->RoleName = a->ColName = a->ColName + "_" + r->Name;
  }
}

}  // namespace synthetic
