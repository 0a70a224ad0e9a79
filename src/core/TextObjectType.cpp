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
