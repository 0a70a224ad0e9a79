#pragma once
// IModelDefinition: what the model and the generator need from its database definition
// (its name, data types, default type, name conversion, user editors, switches, template
// variables, default foreign-key name, template delimiter and the templates of the
// definition levels). The database definition layer
// implements it; the model holds a non-owning pointer set by whoever binds the model.

#include <cstdint>
#include <optional>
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
  // The definition's name (the database type).
  virtual std::string Name() const = 0;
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
  // The template variables of the definition, and of the user definition of the same
  // database (none when there is none). Variable lists parse lazily, hence not const.
  virtual TListVars& Variables() = 0;
  virtual TListVars* UserDefinitionVariables() = 0;
  // The string delimiter of the template language; none leaves the generator's own.
  virtual std::optional<char> TemplateDelimiter() const = 0;
  // The templates of a definition level: 0 system, 1 user system, 2 the database
  // definition's, 3 the user definition's; none when the level has no list.
  virtual const TTemplateList* Templates(int level) const = 0;
  // The kinds of text objects the definition offers; none by default.
  virtual const TListCleared* TextObjectTypes() const { return nullptr; }
};
