#include "dbdef/DefinitionBinding.h"

#include "dbdef/CustomListSady.h"
#include "dbdef/ModelDef.h"
#include "dbdef/Switches.h"

std::int32_t TDefinitionBinding::DefinitionId() const { return m_Definition.ID; }

TListOf<TDataType>& TDefinitionBinding::DataTypes() { return m_Definition.DataTypes; }

const TCustomModelDef* TDefinitionBinding::UserDefinition() const {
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
  return name;
}

std::vector<const TUserEdit*> TDefinitionBinding::UserEditors() const {
  std::vector<const TUserEdit*> editors;
  if (const TCustomModelDef* user = UserDefinition())
    for (const TUserEdit* e : user->UserEdits) editors.push_back(e);
  for (const TUserEdit* e : m_Definition.UserEdits) editors.push_back(e);
  return editors;
}
