#pragma once
// A to-do item; entities, relationships and user-defined types list theirs by parent object type and ID.

#include <cstdint>
#include <string>
#include <tuple>

#include "core/Base.h"
#include "core/Dates.h"
#include "core/FieldCopy.h"
#include "core/tools.h"

class TToDoItem : public TBase2 {
 public:
  using Inherited = TBase2;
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
  void Assign(const TBase& source) override { AssignWithFields(*this, source); }
  bool SameAs(const TBase& other) const override { return SameWithFields(*this, other); }
  template <class Self>
  static auto Fields(Self& s) {
    return std::tie(s.Text, s.Date, s.Priority, s.ParentObjectId, s.ParentObjectType, s.Owner, s.Category, s.Done);
  }
 protected: void DefineMembers() override;
};
