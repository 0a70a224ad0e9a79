#pragma once
// The checks a model passes before a script is generated from it: every reference the
// templates follow leads to an object (attribute to entity, data type, user-defined type
// and foreign-key source; relationship to parent, child and key; index and index item;
// alternate key and its items), identifiers are unique, codes are in range, lengths are
// not negative, tables and columns have names, no entity identifies itself through a
// chain of identifying relationships, and every key column of a relationship has its
// foreign-key column. A model that fails them would give a broken script.
//
//   std::vector<std::string> problems = ModelReferenceErrors(model, generator);
//   // "Relationship \"fk_orders\" has no parent entity (ID 17)", ...

#include <string>
#include <vector>

class TModel;
class TGenerator;

// One message per problem, naming the objects, in model order; empty for a sound model.
// The key-column check uses the generator's working lists (CopyModelLists first).
std::vector<std::string> ModelReferenceErrors(const TModel& model, TGenerator& generator);
