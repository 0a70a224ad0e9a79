/*
 * Builds the two database definitions that the transfer tests convert between, each in one shared
 * list, plus a user definition for each. Every data type goes through TTypeSpec and AddType, so
 * one table row sets all the range fields of a type. Each test constructs its own
 * TTransferDefinitions, so changes made to Alpha, Beta or Users stay within that test.
 */
#pragma once
// Two small database definitions for the transfer tests. Source "Alpha" (ID 1) and target
// "Beta" (ID 2), with the types below; Beta's default type is Text (23).
//
//   Alpha                                         Beta
//   1 varchar  length      -> "VARCHAR,255"       20 VarChar  code VARCHAR  length 1..100 (50)
//   2 string   length      -> "NVARCHAR; varchar" 21 Numeric  code NUMERIC  length 1..38 (18),
//   3 money    length,scale-> "NUMERIC,20,12"                               scale 0..10 (2)
//   4 blob                 -> "BLOBX"             22 Int      code INTEGER  defaults 4 and 0
//   5 flag                 -> "INTEGER"           23 Text     code TEXT     defaults 1 and 0
//   6 counter              -> "NUMERIC,10"

#include <memory>
#include <string>

#include "core/model.h"
#include "dbdef/ModelDefs.h"
#include "dbdef/TransferModel.h"

// One data type row. Code is stored as TransformCode, the code that conversion list entries are
// matched against. TransformTo is the type's own conversion list.
struct TTypeSpec {
  std::int32_t Id;
  const char* Name;
  const char* Code;
  const char* TransformTo;
  bool IsLength;
  bool IsDecimal;
  std::int32_t MinLength, MaxLength, DefaultLength;
  std::int32_t MinDecimal, MaxDecimal, DefaultDecimal;
};

inline TModelDef* AddDefinition(tlist_sady& defs, std::int32_t id, const std::string& name) {
  auto def = std::make_unique<TModelDef>(nullptr);
  def->ID = id;
  def->Name = name;
  TModelDef* added = defs.Append(std::move(def));
  defs.RecomputeLastId();
  return added;
}

inline TDataType* AddType(TModelDef& def, const TTypeSpec& s) {
  auto t = std::make_unique<TDataType>(nullptr);
  t->ID = s.Id;
  t->Name = s.Name;
  // The physical name is set equal to the name; the tests do not tell the two apart.
  t->PhysicalName = s.Name;
  t->TransformCode = s.Code;
  t->TransformTo = s.TransformTo;
  t->IsLength = s.IsLength;
  t->IsDecimal = s.IsDecimal;
  t->MinLength = s.MinLength;
  t->MaxLength = s.MaxLength;
  t->DefaultLength = s.DefaultLength;
  t->MinDecimal = s.MinDecimal;
  t->MaxDecimal = s.MaxDecimal;
  t->DefaultDecimal = s.DefaultDecimal;
  TDataType* added = def.DataTypes.Append(std::move(t));
  def.DataTypes.RecomputeLastId();
  return added;
}

// The type's ID comes from AddNew; only its name and number are set here.
inline void AddTextObjectType(TModelDef& def, std::int32_t number, const std::string& name) {
  TTextObjectType* t = def.TextObjectTypes.AddNew();
  t->Name = name;
  t->TextObjectType = number;
}

class TTransferDefinitions {
 public:
  TTransferDefinitions() {
    Alpha = AddDefinition(Defs, 1, "Alpha");
    Beta = AddDefinition(Defs, 2, "Beta");
    // Types 1 to 3 take a length, and only money also takes a scale. Types 4 to 6 take neither, so
    // an item's length and scale from them are not carried over.
    for (const TTypeSpec& s :
         {TTypeSpec{1, "varchar", "VARCHAR", "VARCHAR,255", true, false, 1, 4000, 30, 0, 0, 0},
          TTypeSpec{2, "string", "STRING", "NVARCHAR; varchar", true, false, 1, 4000, 30, 0, 0, 0},
          TTypeSpec{3, "money", "MONEY", "NUMERIC,20,12", true, true, 1, 40, 10, 0, 20, 2},
          TTypeSpec{4, "blob", "BLOB", "BLOBX", false, false, 0, 0, 0, 0, 0, 0},
          TTypeSpec{5, "flag", "FLAG", "INTEGER", false, false, 0, 0, 0, 0, 0, 0},
          TTypeSpec{6, "counter", "COUNTER", "NUMERIC,10", false, false, 0, 0, 0, 0, 0, 0}})
      AddType(*Alpha, s);
    // Beta's types have empty conversion lists, since Beta is only used as a target.
    for (const TTypeSpec& s :
         {TTypeSpec{20, "VarChar", "VARCHAR", "", true, false, 1, 100, 50, 0, 0, 0},
          TTypeSpec{21, "Numeric", "NUMERIC", "", true, true, 1, 38, 18, 0, 10, 2},
          TTypeSpec{22, "Int", "INTEGER", "", false, false, 0, 0, 4, 0, 0, 0},
          TTypeSpec{23, "Text", "TEXT", "", false, false, 0, 0, 1, 0, 0, 0}})
      AddType(*Beta, s);
    Alpha->DefaultTypeId = 1;
    Beta->DefaultTypeId = 23;
    // This runs after both definitions are added, so Users holds a user definition for IDs 1 and
    // 2, which the tests fetch with FindById.
    Users.AddMissing(Defs);
  }

  tlist_sady Defs;
  TCustomList_Sady Users;
  TModelDef* Alpha = nullptr;
  TModelDef* Beta = nullptr;
};
