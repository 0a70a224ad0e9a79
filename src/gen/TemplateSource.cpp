#include "gen/TemplateSource.h"

#include "core/ModelDefinition.h"

void TTemplateLevels::SetLevel(int level, const TTemplateList* list) {
  if (level < 0 || level >= kLevels) return;
  m_Slots[static_cast<std::size_t>(level)] = {list, false};
}

void TTemplateLevels::SetModelTemplates(const TTemplateList* list) {
  m_Slots[tlModel] = {list, true};
  m_Slots[tlEntity] = {list, true};
}

const TTemplate* TTemplateLevels::Find(int level,
                                       const std::function<bool(const TTemplate&)>& accept) const {
  if (level < 0 || level >= kLevels) return nullptr;
  const TSlot& slot = m_Slots[static_cast<std::size_t>(level)];
  if (!slot.List) return nullptr;
  for (const TTemplate* t : *slot.List) {
    if (slot.ByLevelField && t->Level != level) continue;
    if (accept(*t)) return t;
  }
  return nullptr;
}

void TTemplateLevels::SetDefinition(const IModelDefinition* definition) {
  for (int level = tlSystem; level <= tlUserDatabase; ++level) {
    SetLevel(level, definition ? definition->Templates(level) : nullptr);
  }
}
