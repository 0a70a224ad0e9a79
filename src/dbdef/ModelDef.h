#pragma once
// TModelDef: one target database: its data types, text object types, name limits and
// character rules, key words and default naming, besides the templates, variables and
// user editors every definition has. Converts and validates names by its rules.

#include <cstdint>
#include <optional>
#include <string>

#include "core/tools.h"
#include "dbdef/List_TextObjectTypes.h"
#include "dbdef/List_typ.h"
#include "dbdef/ModelDefAbs.h"

class TModelDef : public TModelDefAbs {
 public:
  explicit TModelDef(TModel* model);

  TList_typ DataTypes;
  TList_TextObjectTypes TextObjectTypes;
  std::uint16_t MaxLengthTableName = 0;
  std::uint16_t MaxLengthColName = 0;
  std::uint16_t MaxLengthIndexName = 0;
  // One character (UTF-8) that replaces runs of invalid characters in converted names.
  std::string DefaultChar = "_";
  // The characters not allowed in names.
  std::string InvalidCharacters;
  // Its first character is the string delimiter of the template language.
  std::string DelimCharactersParser;
  std::string DelimCharactersScript;
  std::string DefaultForeignKeyName;
  std::int32_t DefaultTypeId = 0;
  bool Disabled = false;
  TStrings KeyWords;
  TStrings Description;

  const char* XmlTag() const override { return "SERVER"; }
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;

  // A switch read from this definition's variables alone: true when present and a
  // non-zero integer.
  bool DefinitionSwitch(const std::string& name);
  // The numeric variable ConstraintLength, when present and an integer.
  std::optional<long long> ConstraintLength();

  // Converts a name by this database's rules with a limit of `maxLength` characters
  // (0: no limit): characters from InvalidCharacters and blanks are dropped at both ends
  // and each run of them inside becomes one DefaultChar.
  std::string ConvertName(const std::string& name, int maxLength) const;
  std::string ConvertTableName(const std::string& name) const;
  std::string ConvertColumnName(const std::string& name) const;
  std::string ConvertIndexName(const std::string& name) const;
  // Limit ConstraintLength when that variable is set, else the column name limit.
  std::string ConvertConstraintName(const std::string& name);

  // True when the trimmed name holds none of InvalidCharacters.
  bool IsValidName(const std::string& name) const;
  // Name checks of the edit dialogs: true, or false with the message to show.
  bool CheckTableName(const std::string& name, std::string& message) const;
  bool CheckAttributeName(const std::string& name, std::string& message) const;
  bool CheckIndexName(const std::string& name, std::string& message) const;
  bool CheckAlterKeyName(const std::string& name, std::string& message) const;

  // After reading: a definition from ID 5000 whose default type names none of its types
  // gets its first type (when it has any).
  void RepairDefaultType();
};
