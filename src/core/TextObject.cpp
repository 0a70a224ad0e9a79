/*
 * Describes TTextObject's three stored fields with their XML tags, binary tags and script names.
 */
#include "core/TextObject.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TTextObject>& TTextObject::Fields() {
  static const TFieldDescription<TTextObject> fields = [] {
    TFieldDescription<TTextObject> d;
    d.Add("Type", &TTextObject::Type).Xml("TYPE").Binary(1002).Script();
    d.Add("Enabled", &TTextObject::Enabled).Xml("ENABLED").Binary(1001).Script();
    d.Add("Source", &TTextObject::Source).Xml("SOURCE").Binary(1000).Script();
    // Lists Source and Enabled; Type's tag 1002 is not listed.
    d.BinaryOrder({1000, 1001});
    return d;
  }();
  return fields;
}
