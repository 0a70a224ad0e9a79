/*
 * Looks up enabled templates by name, one level at a time. The entity and model levels search the
 * model's own Templates list: the entity level keeps only entity-level templates whose IdParent is
 * the given entity, and the model level keeps any template that is not entity-level. The four
 * definition levels search the bound definition's list for that level. FindTemplate asks one
 * level, or with tlError hands over to FindTemplateBelow, which walks down from one level below
 * its start and stops at the first hit.
 */
#include "core/ModelTemplates.h"

#include "core/model.h"

namespace {

const TTemplate* FindIn(const TTemplateList* list, const std::string& name,
                        bool (*accept)(const TTemplate&, std::int32_t), std::int32_t entityId) {
  if (!list) return nullptr;
  for (const TTemplate* t : *list)
    if (t->Enabled && accept(*t, entityId) && SameText(t->Name, name)) return t;
  return nullptr;
}

bool AnyTemplate(const TTemplate&, std::int32_t) {
  return true;
}
bool EntityTemplate(const TTemplate& t, std::int32_t entityId) {
  return t.Level == tlEntity && t.IdParent == entityId;
}
bool ModelTemplate(const TTemplate& t, std::int32_t) {
  return t.Level != tlEntity;
}

const TTemplate* FindAtLevel(const TModel& model, const std::string& name, int level,
                             std::int32_t entityId) {
  switch (level) {
    case tlEntity:
      return FindIn(&model.Templates, name, EntityTemplate, entityId);
    case tlModel:
      return FindIn(&model.Templates, name, ModelTemplate, entityId);
    case tlSystem:
    case tlUserSystem:
    case tlDatabase:
    case tlUserDatabase:
      return model.Definition
                 ? FindIn(model.Definition->Templates(level), name, AnyTemplate, entityId)
                 : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

const TTemplate* FindTemplate(const TModel& model, const std::string& name, int level,
                              std::int32_t entityId, int* foundLevel) {
  if (level == tlError) return FindTemplateBelow(model, name, tlError, entityId, foundLevel);
  const TTemplate* t = FindAtLevel(model, name, level, entityId);
  if (t && foundLevel) *foundLevel = level;
  return t;
}

const TTemplate* FindTemplateBelow(const TModel& model, const std::string& name, int level,
                                   std::int32_t entityId, int* foundLevel) {
  // Levels above tlError start at tlError - 1, so a start of 6 or higher searches 5 down to 0, and
  // a start of 0 searches nothing and gives none.
  for (int l = (level > tlError ? tlError : level) - 1; l >= tlSystem; --l)
    if (const TTemplate* t = FindAtLevel(model, name, l, entityId)) {
      if (foundLevel) *foundLevel = l;
      return t;
    }
  return nullptr;
}
