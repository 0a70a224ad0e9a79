#include "core/TextObjectType.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TTextObjectType>& TTextObjectType::Fields() {
  static const TFieldDescription<TTextObjectType> fields = [] {
    TFieldDescription<TTextObjectType> d;
    // Text object types come with the database definition, not with the model files.
    d.Add("TextObjectType", &TTextObjectType::TextObjectType).Script("Type").ReadOnly();
    d.Add("DefaultName", &TTextObjectType::DefaultName);
    return d;
  }();
  return fields;
}

void TTextObjectType::Assign(const TBase& source) {
  TBase2::Assign(source);
  Fields().Copy(*this, source);
}

bool TTextObjectType::SameAs(const TBase& other) const {
  return TBase2::SameAs(other) && Fields().Same(*this, other);
}
