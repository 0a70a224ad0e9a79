#pragma once
// A data store of the data-flow diagram, optionally standing for an entity.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/Point.h"
#include "core/fields/DescribedKind.h"

class TDataStore : public TDescribed<TDataStore, TBase2> {
 public:
  using TDescribed::TDescribed;

  // The process whose decomposition holds this store (0: the top level).
  std::int32_t ProcessId = 0;
  // The master data store when this is a reference, else 0.
  std::int32_t ParentId = 0;
  // The entity the store stands for, 0 for none.
  std::int32_t EntityId = 0;
  std::string Description;
  std::string Notes;
  TPoint Position;
  // Manual size; zero when the size is automatic.
  TPoint Correction;
  std::uint32_t Color = 0xFFFFFF;
  // A flag that only the binary model file carries.
  bool DisplayFlag = false;

  const char* XmlTag() const override { return "DATASTORE"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TDataStore>& Fields();

 protected:
  void DefineMembers() override;
};
