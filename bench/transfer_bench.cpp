// Converting a synthetic model to another database: entities with attributes of mixed
// types, an index per entity, relationships between neighbours.

#include <benchmark/benchmark.h>

#include <memory>

#include "core/model.h"
#include "dbdef/ModelDefs.h"
#include "dbdef/TransferModel.h"

namespace {

// Appends a definition whose type i (1..types) has TransformCode CODEi, and whose third
// TransformTo entry names CODE(types + 1 − i); with types = 50, type 1 names CODE50 and type 50
// names CODE1.
TModelDef* AddDefinition(tlist_sady& defs, std::int32_t id, int types, const char* prefix) {
  auto def = std::make_unique<TModelDef>(nullptr);
  def->ID = id;
  def->Name = prefix;
  def->Variables.SetBoolean("lIndexStandSupp", true);
  def->Variables.SetBoolean("lAtrNotNullSupp", true);
  def->MaxLengthTableName = def->MaxLengthColName = def->MaxLengthIndexName = 30;
  def->InvalidCharacters = ".-";
  for (int i = 1; i <= types; ++i) {
    TDataType* t = def->DataTypes.AddNew();
    t->Name = prefix + std::to_string(i);
    t->TransformCode = "CODE" + std::to_string(i);
    // Two entries that match nothing before the one that matches.
    t->TransformTo =
        "NONE" + std::to_string(i) + ";OTHER,5;CODE" + std::to_string(types + 1 - i) + ",20";
    t->IsLength = i % 2 == 0;
    t->MinLength = 1;
    t->MaxLength = 100;
  }
  def->DefaultTypeId = 1;
  TModelDef* added = defs.Append(std::move(def));
  defs.RecomputeLastId();
  return added;
}

void BM_TransferModel(benchmark::State& state) {
  const int entities = static_cast<int>(state.range(0));
  const int attributes = 20;
  tlist_sady defs;
  TCustomList_Sady users;
  AddDefinition(defs, 1, 50, "a");
  AddDefinition(defs, 2, 50, "b");
  // Called after both definitions are appended, so it sees definitions 1 and 2; the source is then
  // bound to definition 1 and each iteration transfers it to definition 2.
  users.AddMissing(defs);
  TModel source;
  BindModelToDefinition(source, defs, &users, 1);
  for (int e = 0; e < entities; ++e) {
    TEntity* entity = source.Entities.AddNew();
    // The dot in table names and the hyphen in column names are both listed in InvalidCharacters
    // of each definition.
    entity->TableName = "table." + std::to_string(e);
    for (int a = 0; a < attributes; ++a) {
      TAttribute* attribute = source.Attributes.AddNew();
      attribute->EntityId = entity->ID;
      attribute->ColName = "col-" + std::to_string(a);
      // Cycles through all 50 types: for e = 1 and a = 3 the index is 23 and the type is 1 + 23 %
      // 50 = 24.
      attribute->DataTypeId = 1 + (e * attributes + a) % 50;
      attribute->Length = 40;
    }
    TIndex* index = source.Indexes.AddNew();
    index->EntityId = entity->ID;
    // Every entity after the first gets one relationship with the previous ID as parent, so there
    // are entities − 1 relationships.
    if (e > 0) {
      TRelace* r = source.Relations.AddNew();
      r->ParentEntityId = entity->ID - 1;
      r->ChildEntityId = entity->ID;
    }
  }
  for (auto _ : state) {
    std::unique_ptr<TModel> copy = TransferModel(source, defs, users, 2, TTransferOptions{});
    benchmark::DoNotOptimize(copy.get());
  }
  // Items are attributes: with Arg(200), each iteration counts 200 × 20 = 4,000.
  state.SetItemsProcessed(state.iterations() * entities * attributes);
}

BENCHMARK(BM_TransferModel)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
