#pragma once
// The synthetic model of the benchmarks: 2,000 entities with 14 attributes each (one of them
// the primary key), 3,000 relationships (1,000 identifying, in chains of up to 10 entities;
// 2,000 non-identifying between random entities), about 40,000 attributes once the foreign
// keys are migrated by SynchronizeAll.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ModelEntities.h"
#include "core/model.h"
#include "platform/Format.h"

namespace synthetic {

inline constexpr int kEntities = 2000;
inline constexpr int kOwnAttributes = 14;  // one of them the primary key
inline constexpr int kChainEntities = 1110;
inline constexpr int kNonIdentifying = 2000;

inline std::unique_ptr<TModel> BuildModel() {
  auto model = std::make_unique<TModel>();
  std::vector<TEntity*> entities;
  for (int i = 0; i < kEntities; ++i) {
    TEntity* e = model->Entities.AddNew();
    entities.push_back(e);
    for (int k = 0; k < kOwnAttributes; ++k) {
      TAttribute* a = AddAttributeFor(*model, *e);
      a->Name = Format("E%d_A%d", i, k);
      a->ColName = a->Name;
      a->SetPK(k == 0);
      a->NotNull = k == 0;
    }
  }
  auto relate = [&](int parent, int child, std::uint8_t type) {
    TRelace* r = model->Relations.AddNew();
    r->ParentEntityId = entities[static_cast<std::size_t>(parent)]->ID;
    r->ChildEntityId = entities[static_cast<std::size_t>(child)]->ID;
    r->Type = type;
  };
  // 111 chains of 10 entities (999 identifying relationships) and one pair.
  for (int i = 1; i < kChainEntities; ++i)
    if (i % 10 != 0) relate(i - 1, i, rtIdentifying);
  relate(kChainEntities, kChainEntities + 1, rtIdentifying);
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % kEntities);
  };
  for (int n = 0; n < kNonIdentifying; ++n) {
    int parent = next(), child = next();
    if (parent == child) child = (child + 1) % kEntities;
    relate(parent, child, rtNonIdentifying);
  }
  return model;
}

}  // namespace synthetic
