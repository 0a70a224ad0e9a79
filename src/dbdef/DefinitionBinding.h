#pragma once
// TDefinitionBinding: a database definition as a model sees it through IModelDefinition:
// the definition's data types and name rules, with the user definition of the same
// database consulted for the default type and the user editors.

#include "core/ModelDefinition.h"

class TCustomList_Sady;
class TModelDef;

class TDefinitionBinding final : public IModelDefinition {
 public:
  explicit TDefinitionBinding(TModelDef& definition) : m_Definition(definition) {}
  TDefinitionBinding(const TDefinitionBinding&) = delete;
  TDefinitionBinding& operator=(const TDefinitionBinding&) = delete;

  // The user definitions searched for this database's one (none: definition alone).
  void SetUserDefinitions(const TCustomList_Sady* users) { m_Users = users; }

  std::int32_t DefinitionId() const override;
  TListOf<TDataType>& DataTypes() override;
  std::int32_t DefaultTypeId() const override;
  std::string ConvertName(TNameKind kind, const std::string& name) const override;
  std::vector<const TUserEdit*> UserEditors() const override;

 private:
  const class TCustomModelDef* UserDefinition() const;

  TModelDef& m_Definition;
  const TCustomList_Sady* m_Users = nullptr;
};
