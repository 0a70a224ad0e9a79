/*
 * Implements IModelDefinition by forwarding to one TModelDef. The user definition with the same ID
 * is looked up in m_Users on each call, and its templates, editors and variables are added where
 * they apply. Each TModelDef owns one Binding, so BindModelToDefinition's setting of the user and
 * definition lists affects every model bound to that definition. NewBoundModel checks the ID
 * first, then constructs, binds and initialises a model in that order.
 */
#include "dbdef/DefinitionBinding.h"

#include "core/Submodels.h"
#include "core/model.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"
#include "dbdef/Switches.h"

std::int32_t TDefinitionBinding::DefinitionId() const {
  return m_Definition.ID;
}

std::string TDefinitionBinding::Name() const {
  return m_Definition.Name;
}

TListOf<TDataType>& TDefinitionBinding::DataTypes() {
  return m_Definition.DataTypes;
}

const TCustomModelDef* TDefinitionBinding::UserDefinition() const {
  // Looked up afresh on each call; with no user list set there is never a user definition.
  return m_Users ? m_Users->FindById(m_Definition.ID) : nullptr;
}

std::int32_t TDefinitionBinding::DefaultTypeId() const {
  return DefaultTypeIdOf(UserDefinition(), m_Definition);
}

std::string TDefinitionBinding::ConvertName(TNameKind kind, const std::string& name) const {
  switch (kind) {
    case TNameKind::Table:
      return m_Definition.ConvertTableName(name);
    case TNameKind::Column:
      return m_Definition.ConvertColumnName(name);
    case TNameKind::Index:
      return m_Definition.ConvertIndexName(name);
    case TNameKind::Constraint:
      return m_Definition.ConvertConstraintName(name);
  }
  // Reached only for a kind outside the four enumerators; the name then comes back unchanged.
  return name;
}

std::vector<const TUserEdit*> TDefinitionBinding::UserEditors() const {
  // The user definition's editors come before the database definition's in the returned list.
  std::vector<const TUserEdit*> editors;
  if (const TCustomModelDef* user = UserDefinition())
    for (const TUserEdit* e : user->UserEdits) editors.push_back(e);
  for (const TUserEdit* e : m_Definition.UserEdits) editors.push_back(e);
  return editors;
}

std::string TDefinitionBinding::DefaultForeignKeyName() const {
  return m_Definition.DefaultForeignKeyName;
}

bool TDefinitionBinding::Switch(const std::string& name, TListVars* modelVariables) {
  // The lookup is given the model variables, the user definition and the database definition.
  // const_cast is used because LookupSwitch takes a non-const user definition.
  return LookupSwitch(name, modelVariables, const_cast<TCustomModelDef*>(UserDefinition()),
                      &m_Definition);
}

bool TDefinitionBinding::DefinitionSwitch(const std::string& name) {
  return m_Definition.DefinitionSwitch(name);
}

TListVars& TDefinitionBinding::Variables() {
  return m_Definition.Variables;
}

// User definitions are shared read-only data; only their variable lists' lazy parse writes.
TListVars* TDefinitionBinding::UserDefinitionVariables() {
  const TCustomModelDef* user = UserDefinition();
  return user ? &const_cast<TCustomModelDef*>(user)->Variables : nullptr;
}

std::optional<char> TDefinitionBinding::TemplateDelimiter() const {
  // Only the first character of DelimCharactersParser counts; an empty text means no delimiter.
  if (m_Definition.DelimCharactersParser.empty()) return std::nullopt;
  return m_Definition.DelimCharactersParser[0];
}

const TTemplateList* TDefinitionBinding::Templates(int level) const {
  // Levels tlSystem and tlUserSystem come from the list-wide system templates, and the other two
  // from this database. Any level is null when its list or user definition is not set, as is an
  // unknown level.
  switch (level) {
    case tlSystem:
      return m_Definitions ? &m_Definitions->SystemTemplates : nullptr;
    case tlUserSystem:
      return m_Users ? &m_Users->SystemTemplates : nullptr;
    case tlDatabase:
      return &m_Definition.Templates;
    case tlUserDatabase:
      if (const TCustomModelDef* user = UserDefinition()) return &user->Templates;
      return nullptr;
    default:
      return nullptr;
  }
}

void BindModelToDefinition(TModel& model, tlist_sady& definitions, const TCustomList_Sady* users,
                           std::int32_t databaseId) {
  // ById raises for an unknown ID before the binding or the model is touched.
  TModelDef* definition = definitions.ById(databaseId);
  definition->Binding.SetUserDefinitions(users);
  definition->Binding.SetDefinitionList(&definitions);
  model.BindDatabase(databaseId, &definition->Binding);
}

std::unique_ptr<TModel> NewBoundModel(const TModelDefaults& defaults, tlist_sady& definitions,
                                      const TCustomList_Sady* users, std::int32_t databaseId,
                                      std::vector<TModel*>* openModels) {
  definitions.ById(databaseId);  // refuses an unknown database before a model exists
  auto model = std::make_unique<TModel>(defaults, openModels);
  BindModelToDefinition(*model, definitions, users, databaseId);
  // Defaults are taken only after binding, since the model gets them from the definition it is now
  // bound to. The main submodel is ensured last.
  model->TakeDatabaseDefaults();
  EnsureMainSubmodel(*model);
  return model;
}

const TListCleared* TDefinitionBinding::TextObjectTypes() const {
  return &m_Definition.TextObjectTypes;
}
