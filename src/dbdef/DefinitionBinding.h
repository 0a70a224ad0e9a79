#pragma once
// TDefinitionBinding: a database definition as a model sees it through IModelDefinition:
// the definition's data types and name rules, with the user definition of the same
// database consulted for the default type and the user editors.

#include <memory>
#include <vector>

#include "core/ModelDefaults.h"
#include "core/ModelDefinition.h"

class TCustomList_Sady;
class TModel;
class TModelDef;
class tlist_sady;

class TDefinitionBinding final : public IModelDefinition {
 public:
  explicit TDefinitionBinding(TModelDef& definition) : m_Definition(definition) {}
  TDefinitionBinding(const TDefinitionBinding&) = delete;
  TDefinitionBinding& operator=(const TDefinitionBinding&) = delete;

  // The user definitions searched for this database's one (none: definition alone).
  void SetUserDefinitions(const TCustomList_Sady* users) { m_Users = users; }
  // The definition list whose system templates are level 0 (none: no system templates).
  void SetDefinitionList(const tlist_sady* definitions) { m_Definitions = definitions; }

  std::int32_t DefinitionId() const override;
  std::string Name() const override;
  TListOf<TDataType>& DataTypes() override;
  std::int32_t DefaultTypeId() const override;
  std::string ConvertName(TNameKind kind, const std::string& name) const override;
  std::vector<const TUserEdit*> UserEditors() const override;
  std::string DefaultForeignKeyName() const override;
  bool Switch(const std::string& name, TListVars* modelVariables) override;
  bool DefinitionSwitch(const std::string& name) override;
  TListVars& Variables() override;
  TListVars* UserDefinitionVariables() override;
  std::optional<char> TemplateDelimiter() const override;
  const TTemplateList* Templates(int level) const override;
  const TListCleared* TextObjectTypes() const override;

  // The database definition behind the binding, and the user definition of the same
  // database (none when there is none).
  TModelDef& Definition() const { return m_Definition; }
  const class TCustomModelDef* UserDefinition() const;

 private:
  TModelDef& m_Definition;
  const TCustomList_Sady* m_Users = nullptr;
  const tlist_sady* m_Definitions = nullptr;
};

// Binds a model to the definition of a database ID from the list: the model's Definition
// becomes that definition's Binding (which consults the given user definitions and the
// list's system templates) and its DatabaseId the ID. Raises EDefinitionError when the
// list has no such definition.
void BindModelToDefinition(TModel& model, tlist_sady& definitions, const TCustomList_Sady* users,
                           std::int32_t databaseId);

// Sets up a new model for a database: constructed with the configuration's defaults (and
// added to openModels when given), bound to the definition, given the definition's
// defaults and its main submodel. Raises EDefinitionError when the list has no such
// definition; no model is made then.
std::unique_ptr<TModel> NewBoundModel(const TModelDefaults& defaults, tlist_sady& definitions,
                                      const TCustomList_Sady* users, std::int32_t databaseId,
                                      std::vector<TModel*>* openModels = nullptr);
