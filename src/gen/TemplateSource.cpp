/*
 * Serves templates for the six levels from lists set per level. Find scans a level's list in
 * stored order, while FindNamed answers from a per-level index of names that is kept in mutable
 * state and rebuilt lazily. SetLevel, SetModelTemplates and SetDefinition replace slots and drop
 * every index through TemplatesChanged. The model's one list fills two slots, and each template's
 * Level field decides which of them it serves. FindNamed keeps the key of the last name, since a
 * look-up asks level after level for the same name.
 */
#include "gen/TemplateSource.h"

#include "core/ModelDefinition.h"
#include "core/TextKey.h"
#include "core/tools.h"

const TTemplate* ITemplateSource::FindNamed(
    int level, const std::string& name, const std::function<bool(const TTemplate&)>& accept) const {
  // This is a linear fallback that asks Find for the first template whose name matches by SameText
  // and that accept takes.
  return Find(level, [&](const TTemplate& t) { return SameText(t.Name, name) && accept(t); });
}

void TTemplateLevels::SetLevel(int level, const TTemplateList* list) {
  // A level outside 0 to 5 is ignored, and the slot keeps its list.
  if (level < 0 || level >= kLevels) return;
  m_Slots[static_cast<std::size_t>(level)] = {list, false};
  TemplatesChanged();
}

void TTemplateLevels::SetModelTemplates(const TTemplateList* list) {
  // Both slots share one list. Find and FindNamed then skip, on level 4, the templates whose Level
  // is 5, and the other way round.
  m_Slots[tlModel] = {list, true};
  m_Slots[tlEntity] = {list, true};
  TemplatesChanged();
}

const TTemplate* TTemplateLevels::Find(int level,
                                       const std::function<bool(const TTemplate&)>& accept) const {
  if (level < 0 || level >= kLevels) return nullptr;
  const TSlot& slot = m_Slots[static_cast<std::size_t>(level)];
  if (!slot.List) return nullptr;
  for (const TTemplate* t : *slot.List) {
    // This holds only for the model's list; a list set by SetLevel serves its level whole.
    if (slot.ByLevelField && t->Level != level) continue;
    if (accept(*t)) return t;
  }
  return nullptr;
}

void TTemplateLevels::SetDefinition(const IModelDefinition* definition) {
  // A null definition empties levels 0 to 3 rather than leaving their old lists.
  for (int level = tlSystem; level <= tlUserDatabase; ++level) {
    SetLevel(level, definition ? definition->Templates(level) : nullptr);
  }
}

void TTemplateLevels::TemplatesChanged() const {
  // Only resets the indexes; each is rebuilt by IndexOf on its level's next named look-up.
  for (TNameIndex& index : m_Index) index = TNameIndex();
}

const TTemplateLevels::TNameIndex& TTemplateLevels::IndexOf(int level) const {
  const TSlot& slot = m_Slots[static_cast<std::size_t>(level)];
  TNameIndex& index = m_Index[static_cast<std::size_t>(level)];
  const int count = slot.List ? slot.List->Count() : 0;
  // A count that differs from the one indexed (a template added or removed without
  // TemplatesChanged) also causes a rebuild.
  if (index.Built && index.Count == count) return index;
  index = TNameIndex();
  index.Built = true;
  index.Count = count;
  // The model's list serves two levels by each template's Level field; that field is
  // tested at look-up, so every template of the list is indexed.
  if (slot.List)
    for (const TTemplate* t : *slot.List) index.ByName[TextKey(t->Name)].push_back(t);
  return index;
}

const TTemplate* TTemplateLevels::FindNamed(
    int level, const std::string& name, const std::function<bool(const TTemplate&)>& accept) const {
  if (level < 0 || level >= kLevels) return nullptr;
  const TSlot& slot = m_Slots[static_cast<std::size_t>(level)];
  if (!slot.List) return nullptr;
  // The key is computed again only for a new name; an empty cached key is never reused.
  if (name != m_LastName || m_LastKey.empty()) {
    m_LastKey = TextKey(name);
    m_LastName = name;
  }
  const std::string& key = m_LastKey;
  // At most two passes. A template in the bucket that no longer has the name was renamed after
  // indexing, so every index is dropped and the second pass reads a rebuilt one.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const TNameIndex& index = IndexOf(level);
    const auto it = index.ByName.find(key);
    // No entry under the key means no template of that name, so there is no retry.
    if (it == index.ByName.end()) return nullptr;
    bool renamed = false;
    for (const TTemplate* t : it->second) {
      if (!SameText(t->Name, name)) {
        renamed = true;
        break;
      }
      if (slot.ByLevelField && t->Level != level) continue;
      if (accept(*t)) return t;
    }
    // Every entry still has its name, so none matched the level or accept.
    if (!renamed) return nullptr;
    TemplatesChanged();
  }
  return nullptr;
}
