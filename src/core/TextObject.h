#pragma once
// A database-specific SQL text object of the model (its kind is a text object type of the database
// definition).

#include <cstdint>
#include <string>

#include "core/Base.h"
#include "core/tools.h"

template <class T>
class TFieldDescription;

class TTextObject : public TBase2 {
 public:
  using TBase2::TBase2;

  std::int32_t Type = 0;
  bool Enabled = true;
  TStrings Source;

  const char* XmlTag() const override { return "TEXTOBJECT"; }
  std::string GetInterfaceName() const override { return "ITextObject"; }
  // The stored fields, with their file tags and script members.
  static const TFieldDescription<TTextObject>& Fields();
  void Assign(const TBase& source) override;
  bool SameAs(const TBase& other) const override;

 protected:
  void DefineMembers() override;
};
