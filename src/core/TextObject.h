#pragma once
// A database-specific SQL text object of the model (its kind is a text object type of the database
// definition).

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/fields/DescribedKind.h"
#include "core/tools.h"

class TTextObject : public TDescribed<TTextObject, TBase2> {
 public:
  using TDescribed::TDescribed;

  std::int32_t Type = 0;
  bool Enabled = true;
  TStrings Source;

  const char* XmlTag() const override { return "TEXTOBJECT"; }
  std::string GetInterfaceName() const override { return "ITextObject"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TTextObject>& Fields();

 protected:
  void DefineMembers() override;
};
