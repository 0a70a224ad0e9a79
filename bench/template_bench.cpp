// Expansion of a CREATE TABLE template over a synthetic model of 2,000 entities with 20
// attributes each: one FORTABLE with a FORCOL inside, so 40,000 column lines, each built
// from string literals holding %...% expressions.
#include <benchmark/benchmark.h>

#include "core/model.h"
#include "gen/gener2.h"

namespace {

// With kEntities at 2000 and kAttributes at 20, the FORTABLE and FORCOL loops in the templates
// yield 2000 × 20 = 40,000 column lines per expansion, the figure reported as the columns counter.
constexpr int kEntities = 2000;
constexpr int kAttributes = 20;

void BuildModel(TModel& model) {
  for (int e = 0; e < kEntities; ++e) {
    TEntity* entity = model.Entities.AddNew();
    entity->TableName = "TABLE_" + std::to_string(e);
    for (int a = 0; a < kAttributes; ++a) {
      TAttribute* attribute = model.Attributes.AddNew();
      attribute->EntityId = entity->ID;
      attribute->ColName = "COLUMN_" + std::to_string(a);
      // Only COLUMN_0 of each entity is a key; the CreateTable template tests the same name with
      // IFF to append NOT NULL.
      attribute->PK = a == 0;
    }
  }
}

void ExpandCreateTables(benchmark::State& state) {
  TModel model;
  BuildModel(model);
  TTemplate* t = model.Templates.AddNew();
  t->Name = "CreateTables";
  t->Level = tlModel;
  t->Value = {
      "@FORTABLE('', '', TEMPLATE(CreateTable), CR, '')",
  };
  TTemplate* table = model.Templates.AddNew();
  table->Name = "CreateTable";
  table->Level = tlModel;
  table->Value = {
      "CREATE TABLE %TABLENAME% (",
      "  @FORCOL('', '', '%COLNAME% VARCHAR(20)' + IFF(COLNAME = 'COLUMN_0', ' NOT NULL', ''), ',' "
      "+ CR, '')",
      ");",
  };

  std::size_t size = 0;
  for (auto _ : state) {
    // The generator is built inside the timed loop, so each run also pays for its construction,
    // SelectAllEntities and CopyModelLists.
    TGenerator gen(model);
    // Captures gen by reference to read its current context; returns false for any other variable
    // name, and pushes an empty string when no table or column is current.
    gen.OnVariable = [&gen](const std::string& name, TZasobnik& stack) {
      const TGenContext& c = gen.Context();
      if (name == "TABLENAME") {
        stack.PushConvertibleString(c.Table ? c.Table->TableName : std::string());
      } else if (name == "COLNAME") {
        stack.PushConvertibleString(c.Column ? c.Column->ColName : std::string());
      } else {
        return false;
      }
      return true;
    };
    gen.SelectAllEntities();
    gen.CopyModelLists();
    const std::string script = gen.Expand("TEMPLATE(CreateTables)");
    size = script.size();
    benchmark::DoNotOptimize(script.data());
  }
  state.counters["columns"] = kEntities * kAttributes;
  state.counters["bytes"] = static_cast<double>(size);
}

}  // namespace

BENCHMARK(ExpandCreateTables)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
