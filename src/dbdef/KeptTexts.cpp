/*
 * Finds the objects of a model whose source text a conversion carries over unchanged, and turns
 * them into report lines. KeptTexts scans triggers, then entities, then text objects, keeping each
 * one whose text has a non-blank line. KeptTextWarnings formats one line per entry with
 * KeptTextKindName.
 */
#include "dbdef/KeptTexts.h"

#include "core/Entity.h"
#include "core/TextObject.h"
#include "core/Trigger.h"
#include "core/model.h"
#include "core/tools.h"

namespace {

// Blank means every line is empty after Trim, so an empty list counts as blank too.
bool HasText(const TStrings& lines) {
  for (const std::string& line : lines)
    if (!Trim(line).empty()) return true;
  return false;
}

}  // namespace

std::vector<TKeptText> KeptTexts(const TModel& model) {
  std::vector<TKeptText> kept;
  for (const TTrigger* t : model.Triggers) {
    if (!HasText(t->Source)) continue;
    // ttProcedure and ttView map to their own kinds; every other trigger type counts as Trigger.
    const TKeptTextKind kind = t->Type == ttProcedure ? TKeptTextKind::Procedure
                               : t->Type == ttView    ? TKeptTextKind::View
                                                      : TKeptTextKind::Trigger;
    kept.push_back({kind, t->Name});
  }
  for (const TEntity* e : model.Entities)
    if (HasText(e->UserTrigger)) kept.push_back({TKeptTextKind::TableTrigger, e->TableName});
  for (const TTextObject* o : model.TextObjects)
    if (HasText(o->Source)) kept.push_back({TKeptTextKind::TextObject, o->Name});
  return kept;
}

const char* KeptTextKindName(TKeptTextKind kind) {
  switch (kind) {
    case TKeptTextKind::Procedure:
      return "procedure";
    case TKeptTextKind::Trigger:
      return "trigger";
    case TKeptTextKind::View:
      return "view";
    case TKeptTextKind::TableTrigger:
      return "trigger text of table";
    case TKeptTextKind::TextObject:
      return "text object";
  }
  // Reached only for a value outside the enum.
  return "";
}

std::vector<std::string> KeptTextWarnings(const TModel& model, const std::string& source) {
  std::vector<std::string> lines;
  for (const TKeptText& t : KeptTexts(model))
    lines.push_back("warning: " + std::string(KeptTextKindName(t.Kind)) + " \"" + t.Name +
                    "\" is kept as written for " + source);
  return lines;
}
