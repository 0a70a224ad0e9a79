#pragma once
// The six levels of templates a generator looks names up in:
//   0 system, 1 user system, 2 database definition, 3 user definition (for the model's
//   database), 4 model, 5 entity templates.
// The generator sees them only through ITemplateSource; TTemplateLevels serves them from
// template lists (the model's own list holds both model and entity templates).
//
//   TTemplateLevels levels;
//   levels.SetModelTemplates(&model.Templates);       // levels 4 and 5
//   levels.SetDefinition(model.Definition);           // levels 0 to 3
//   generator.SetTemplateSource(&levels);

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/lists.h"

class IModelDefinition;

class ITemplateSource {
 public:
  virtual ~ITemplateSource() = default;
  // The first template of a level (0 to 5), in stored order, that accept takes; nullptr
  // when none does or the level has no templates.
  virtual const TTemplate* Find(int level,
                                const std::function<bool(const TTemplate&)>& accept) const = 0;
  // Find among the templates named name (as SameText compares names): the first of them
  // that accept takes. Sources may answer it from an index of names.
  virtual const TTemplate* FindNamed(int level, const std::string& name,
                                     const std::function<bool(const TTemplate&)>& accept) const;
  // Templates may have been added, removed or renamed since the last look-up.
  virtual void TemplatesChanged() const {}
};

class TTemplateLevels : public ITemplateSource {
 public:
  static constexpr int kLevels = 6;

  // Every template of the list belongs to the level.
  void SetLevel(int level, const TTemplateList* list);
  // The model's list: its templates serve level 4 or 5 by their own Level field.
  void SetModelTemplates(const TTemplateList* list);
  // The levels below the model (0 to 3) as the definition serves them; none when the
  // definition is none or has no list for a level.
  void SetDefinition(const IModelDefinition* definition);

  const TTemplate* Find(int level,
                        const std::function<bool(const TTemplate&)>& accept) const override;
  // Served from an index of each level's names, built on first use and rebuilt when a
  // level's list changes its count, on TemplatesChanged and when a template was renamed.
  const TTemplate* FindNamed(int level, const std::string& name,
                             const std::function<bool(const TTemplate&)>& accept) const override;
  void TemplatesChanged() const override;

 private:
  struct TSlot {
    const TTemplateList* List = nullptr;
    bool ByLevelField = false;
  };
  // A level's templates by name key, each name's in stored order.
  struct TNameIndex {
    bool Built = false;
    int Count = 0;
    std::unordered_map<std::string, std::vector<const TTemplate*>> ByName;
  };
  const TNameIndex& IndexOf(int level) const;

  std::array<TSlot, kLevels> m_Slots{};
  mutable std::array<TNameIndex, kLevels> m_Index{};
  // The key of the name looked up last: a look-up asks level after level for one name.
  mutable std::string m_LastName;
  mutable std::string m_LastKey;
};
