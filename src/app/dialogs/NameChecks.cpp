/*
 * Asks the database definition bound to the model whether a table, attribute, index or
 * alternate-key name is allowed, and appends the definition's message to the caller's problems
 * when it is refused.
 */
#include "app/dialogs/NameChecks.h"

#include "core/model.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/ModelDef.h"

void CheckDatabaseName(const TModel& model, TCheckedName kind, const std::string& name,
                       std::vector<std::string>& problems) {
  // A model whose Definition is not a TDefinitionBinding yields null here, so every name passes
  // with nothing added.
  const auto* binding = dynamic_cast<const TDefinitionBinding*>(model.Definition);
  if (!binding) return;
  const TModelDef& def = binding->Definition();
  std::string message;
  bool valid = true;
  switch (kind) {
    case TCheckedName::Table:
      valid = def.CheckTableName(name, message);
      break;
    case TCheckedName::Attribute:
      valid = def.CheckAttributeName(name, message);
      break;
    case TCheckedName::Index:
      valid = def.CheckIndexName(name, message);
      break;
    case TCheckedName::AlterKey:
      valid = def.CheckAlterKeyName(name, message);
      break;
  }
  if (!valid) problems.push_back(message);
}
