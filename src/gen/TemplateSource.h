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

#include "core/lists.h"

class IModelDefinition;

class ITemplateSource {
 public:
  virtual ~ITemplateSource() = default;
  // The first template of a level (0 to 5), in stored order, that accept takes; nullptr
  // when none does or the level has no templates.
  virtual const TTemplate* Find(int level,
                                const std::function<bool(const TTemplate&)>& accept) const = 0;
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

 private:
  struct TSlot {
    const TTemplateList* List = nullptr;
    bool ByLevelField = false;
  };
  std::array<TSlot, kLevels> m_Slots{};
};
