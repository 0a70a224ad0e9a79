#pragma once
// A data type of a database definition: the type's display name (Name), its SQL form,
// whether it takes a length and a scale with their limits and defaults, its conversion
// code and targets for transfer to another database, and the type a foreign key of this
// type gets.

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"

class TDataType : public TDescribed<TDataType, TBase> {
 public:
  using TDescribed::TDescribed;

  std::string PhysicalName;
  bool IsLength = false;
  bool IsDecimal = false;
  std::int32_t MaxLength = 0;
  std::int32_t MinLength = 0;
  std::int32_t DefaultLength = 0;
  std::int32_t MaxDecimal = 0;
  std::int32_t MinDecimal = 0;
  std::int32_t DefaultDecimal = 0;
  std::string TransformCode;
  // Conversion targets: "name[,length[,scale]]" items separated by ";".
  std::string TransformTo;
  // ID of the data type a foreign key of this type gets; 0 for none.
  std::int32_t ExportToId = 0;
  std::int32_t ExportToLength = 0;
  std::int32_t ExportToDecimal = 0;

  const char* XmlTag() const override { return "TYPE"; }
  std::string GetInterfaceName() const override { return "IDataType"; }
  bool IsValid() const override;
  std::string GetPhysicalName() const override { return PhysicalName; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TDataType>& Fields();

 protected:
  void DefineMembers() override;
};
