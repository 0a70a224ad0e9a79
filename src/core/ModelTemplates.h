#pragma once
// Finding a generator template by name among the levels: 5 the templates of one entity,
// 4 the model's, 3 the user definition's, 2 the database definition's, 1 the user system
// templates, 0 the system templates. Only enabled templates count; names are compared
// without regard to case and surrounding blanks.
//
//   int found = -1;
//   const TTemplate* t = FindTemplate(model, "createtable", tlError, entityId, &found);
//   const TTemplate* base = FindTemplateBelow(model, "createtable", found, entityId);

#include <cstdint>
#include <string>

class TModel;
class TTemplate;

// Looks at one level (0 to 5); level 6 (tlError) searches 5 down to 0 and stores the level
// where the template was found in foundLevel (when given). none when not found.
const TTemplate* FindTemplate(const TModel& model, const std::string& name, int level,
                              std::int32_t entityId = 0, int* foundLevel = nullptr);
// The template an inheriting lookup from a level sees: the first one found at the levels
// below it, searching downwards to 0.
const TTemplate* FindTemplateBelow(const TModel& model, const std::string& name, int level,
                                   std::int32_t entityId = 0, int* foundLevel = nullptr);
