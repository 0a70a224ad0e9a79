// libFuzzer target of the template engine: the input is a template of the model (lines
// split at line feeds) expanded over a small model of three tables, two relationships, an
// alternate key and an index, with the real context variables. Any template either
// expands or ends in ECalcError or a silent stop. The file macros are confined to a
// folder that does not exist, so nothing is read or written.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Synchronize.h"
#include "core/model.h"
#include "core/tools.h"
#include "gen/CalcError.h"
#include "gen/ContextVariables.h"
#include "gen/gener2.h"

namespace {

void BuildModel(TModel& model) {
  TEntity* tables[3] = {};
  for (int i = 0; i < 3; ++i) {
    TEntity* e = model.Entities.AddNew();
    e->TableName = "T" + std::to_string(i);
    tables[i] = e;
    for (int k = 0; k < 3; ++k) {
      TAttribute* a = AddAttributeFor(model, *e);
      a->Name = e->TableName + "_A" + std::to_string(k);
      a->ColName = a->Name;
      a->SetPK(k == 0);
      a->NotNull = k != 2;
    }
  }
  for (int i = 1; i < 3; ++i) {
    TRelace* r = model.Relations.AddNew();
    r->Name = "R" + std::to_string(i);
    r->ParentEntityId = tables[i - 1]->ID;
    r->ChildEntityId = tables[i]->ID;
    r->Type = i == 1 ? rtIdentifying : rtNonIdentifying;
  }
  SynchronizeAll(model);
  TIndex* index = AddIndex(model, *tables[0]);
  index->Name = "IX0";
  TIndex_Item* indexItem = model.IndexItems.AddNew();
  indexItem->IndexId = index->ID;
  indexItem->AttributeId = model.Attributes[1]->ID;
  TAlterKey* key = AddAlterKey(model, *tables[1]);
  TAlterKeyItem* keyItem = model.AlterKeyItems.AddNew();
  keyItem->AlterKeyId = key->ID;
  keyItem->AttributeId = model.Attributes[4]->ID;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  TModel model;
  BuildModel(model);
  TTemplate* t = model.Templates.AddNew();
  t->Name = "fuzz";
  t->Level = tlModel;
  t->Value = SplitLines(input);
  TGenerator gen(model);
  gen.SetOutputFileName("/nonexistent-veltrand-fuzz/script.sql");
  gen.SelectAllEntities();
  gen.CopyModelLists();
  TContextVariables variables(gen);
  variables.Switches.TableGener = true;
  variables.Switches.PKGener = true;
  variables.Switches.RefIntegGener = true;
  variables.Install();
  try {
    gen.Run("template(fuzz)");
  } catch (const ECalcError&) {
  }
  return 0;
}
