#pragma once
// A to-do item; entities, relationships and user-defined types list theirs by parent object type
// and ID.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/Dates.h"
#include "core/tools.h"

template <class T>
class TFieldDescription;

class TToDoItem : public TBase2 {
 public:
  using TBase2::TBase2;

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
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;

 protected:
  void DefineMembers() override;
};
