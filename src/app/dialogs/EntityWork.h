#pragma once
// The working copies the entity dialog edits: the entity's attributes, indexes and
// alternate keys with their items. Nothing reaches the model until the entity dialog is
// confirmed; new objects take identifiers from the model's lists at once (identifiers are
// never reused, so a cancelled dialog leaves only a gap).

#include <memory>
#include <vector>

#include "core/AlterKey.h"
#include "core/AlterKeyItem.h"
#include "core/Attribute.h"
#include "core/Index.h"
#include "core/IndexItem.h"

struct TIndexWork {
  std::unique_ptr<TIndex> Index;
  std::vector<std::unique_ptr<TIndex_Item>> Items;
  bool IsNew = false;
};

struct TAlterKeyWork {
  std::unique_ptr<TAlterKey> Key;
  std::vector<std::unique_ptr<TAlterKeyItem>> Items;
  bool IsNew = false;
};

// The attributes an index or key dialog may choose from (not owned).
using TAttributeChoices = std::vector<const TAttribute*>;
