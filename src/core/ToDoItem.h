#pragma once
// A to-do item; entities, relationships and user-defined types list theirs by parent object type
// and ID.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/Dates.h"
#include "core/fields/DescribedKind.h"
#include "core/tools.h"

class TToDoItem : public TDescribed<TToDoItem, TBase2> {
 public:
  using TDescribed::TDescribed;

  TStrings Text;
  TDateTime Date = Now();
  std::int32_t Priority = 0;
  std::int32_t ParentObjectId = 0;
  std::int32_t ParentObjectType = 1;
  std::string Owner;
  std::string Category;
  bool Done = false;

  const char* XmlTag() const override { return "TODOITEM"; }
  std::string GetInterfaceName() const override { return "IToDoItem"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TToDoItem>& Fields();

 protected:
  void DefineMembers() override;
};
