/*
 * Builds once, on first call, the field table of a trigger, giving each field its XML tag, binary
 * number and script member.
 */
#include "core/Trigger.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TTrigger>& TTrigger::Fields() {
  static const TFieldDescription<TTrigger> fields = [] {
    TFieldDescription<TTrigger> d;
    d.Add("EntityId", &TTrigger::EntityId).Xml("ENTITYID").Binary(1000).Script().Protected();
    d.Add("Source", &TTrigger::Source).Xml("SOURCE").Binary(1001).Script();
    // Like every one-byte field in these tables, Type is given an Int32 binary form.
    d.Add("Type", &TTrigger::Type).Xml("TYPE").Binary(1003, TBinaryAs::Int32).Script();
    d.Add("Enabled", &TTrigger::Enabled).Xml("ENABLED").Binary(1002).Script();
    d.BinaryOrder({1000, 1001, 1002});
    d.ScriptOrder({"EntityId", "Source", "Enabled"});
    return d;
  }();
  return fields;
}
