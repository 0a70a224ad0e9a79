#pragma once
// IModelDefinition: what the model needs from its database definition (its data types,
// default type, name conversion, user editors, switches, default foreign-key name and the
// templates of the definition levels). The database definition layer
// implements it; the model holds a non-owning pointer set by whoever binds the model.

#include <cstdint>
#include <string>
#include <vector>

#include "core/DataType.h"
#include "core/ListCleared.h"

class TListVars;
class TTemplateList;
class TUserEdit;

// Kinds of names the definition converts for its database.
enum class TNameKind { Table, Column, Index, Constraint };

class IModelDefinition {
 public:
  virtual ~IModelDefinition() = default;

  // The definition's ID; 5000 and above is a user's own definition.
  virtual std::int32_t DefinitionId() const = 0;
  // The data types attributes may have.
  virtual TListOf<TDataType>& DataTypes() = 0;
  // The data type given to new attributes (the user definition's, when set).
  virtual std::int32_t DefaultTypeId() const = 0;
  // A name made valid for the database.
  virtual std::string ConvertName(TNameKind kind, const std::string& name) const = 0;
  // User editors of the user definition, then of the database definition.
  virtual std::vector<const TUserEdit*> UserEditors() const = 0;
  // The definition's default foreign-key constraint name (DEFAULTFOREIGNKEYNAME).
  virtual std::string DefaultForeignKeyName() const = 0;
  // A capability switch looked up in the model's variables (when given), then the user
  // definition, then the definition: the first that has the name decides.
  virtual bool Switch(const std::string& name, TListVars* modelVariables) = 0;
  // A switch of the database definition alone (user and model variables not consulted).
  virtual bool DefinitionSwitch(const std::string& name) = 0;
  // The templates of a definition level: 0 system, 1 user system, 2 the database
  // definition's, 3 the user definition's; none when the level has no list.
  virtual const TTemplateList* Templates(int level) const = 0;
};
