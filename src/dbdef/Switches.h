#pragma once
// Capability switches: boolean template variables looked up by name (case and
// surrounding blanks ignored) in the model's variables, then the user definition of the
// model's database, then the database definition; the first that has the name decides.
// A value is true when it reads as a non-zero integer.

#include <cstdint>
#include <string>

class TCustomList_Sady;
class TCustomModelDef;
class TListVars;
class TModel;
class TModelDef;
class tlist_sady;

// Any of the three sources may be none.
bool LookupSwitch(const std::string& name, TListVars* modelVariables, TCustomModelDef* user,
                  TModelDef* definition);

// The switch for a model: its own variables, then the user definition and the database
// definition of its DatabaseId (a database without definition contributes nothing).
bool ModelSwitch(TModel& model, const tlist_sady& definitions, const TCustomList_Sady& users,
                 const std::string& name);

// The default data type: the user definition's when non-zero, else the definition's.
std::int32_t DefaultTypeIdOf(const TCustomModelDef* user, const TModelDef& definition);
