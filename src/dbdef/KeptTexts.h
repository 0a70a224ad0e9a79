#pragma once
// The texts a conversion carries over as they are: procedures, user-defined triggers and
// views of the model, the entities' own trigger texts and the text objects. Their bodies
// are written in the source database's dialect, so the converted script may fail on them;
// the conversion report warns about each and callers say how to leave it out.
//
//   for (const TKeptText& t : KeptTexts(*converted)) ...
//   lines += KeptTextWarnings(*converted, "101 PostgreSQL 15");

#include <string>
#include <vector>

class TModel;

enum class TKeptTextKind { Procedure, Trigger, View, TableTrigger, TextObject };

struct TKeptText {
  TKeptTextKind Kind;
  // The object's name (the table's name for a table's trigger text).
  std::string Name;
};

// In model order: procedures, triggers and views as the model lists them, then the tables
// with a trigger text, then the text objects; only those whose text is not blank.
std::vector<TKeptText> KeptTexts(const TModel& model);

// "procedure", "trigger", "view", "trigger text of table", "text object".
const char* KeptTextKindName(TKeptTextKind kind);

// One report line for each kept text, in KeptTexts order:
// warning: procedure "name" is kept as written for <source>
std::vector<std::string> KeptTextWarnings(const TModel& model, const std::string& source);
