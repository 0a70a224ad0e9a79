#pragma once
// An index of an entity: an ordered set of the entity's attributes (its items, in the
// model's index item list), or, when not Standard, a free expression.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"
#include "core/tools.h"

class TIndex : public TDescribed<TIndex, TBase> {
 public:
  using TDescribed::TDescribed;

  std::int32_t EntityId = 0;
  bool Unique = false;
  bool Descending = false;
  // True: an index on the items' columns; false: an expression index. Stored inverted.
  bool Standard = true;
  std::string Expression;
  std::string Filter;
  bool CaseSensitive = false;
  bool Clustered = false;
  TStrings Storage;
  std::string Description;
  std::string Notes;
  // The item names in list order joined by ","; not stored (RebuildCaches).
  std::string Caption;

  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TIndex>& Fields();

  const char* XmlTag() const override { return "INDEX"; }
  std::string GetInterfaceName() const override { return "IIndex"; }

 protected:
  void DefineMembers() override;
};
