/*
 * Builds, on first use, the one shared description of a process's stored fields: for each member
 * its XML tag and binary id, and for six of them a read-only script member.
 */
#include "core/Process.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TProcess>& TProcess::Fields() {
  static const TFieldDescription<TProcess> fields = [] {
    TFieldDescription<TProcess> d;
    d.Add("ProcessId", &TProcess::ProcessId).Xml("PROCESSID").Binary(1000).Script().ReadOnly();
    d.Add("ParentId", &TProcess::ParentId).Xml("PARENTID").Binary(1002).Script().ReadOnly();
    d.Add("Position", &TProcess::Position).Xml("POSITION").Binary(1001);
    d.Add("Correction", &TProcess::Correction).Xml("CORRECTION").Binary(1003);
    d.Add("LowestLevel", &TProcess::LowestLevel)
        .Xml("LOWESTLEVEL")
        .Binary(1004)
        .Script()
        .ReadOnly();
    d.Add("Description", &TProcess::Description)
        .Xml("DESCRIPTION")
        .Binary(1005)
        .Script()
        .ReadOnly();
    d.Add("Notes", &TProcess::Notes).Xml("NOTES").Binary(1006).Script().ReadOnly();
    d.Add("Specification", &TProcess::Specification)
        .Xml("SPECIFICATION")
        .Binary(1008)
        .Script()
        .ReadOnly();
    // Scripts see the number text instead (a hand-written member).
    d.Add("ProcessNo", &TProcess::ProcessNo).Xml("PROCESSNO").Binary(1007);
    d.Add("Color", &TProcess::Color).Xml("COLOR").Binary(1009);
    // ParentId (1002) is added before Position (1001), so the binary order is given explicitly:
    // 1000 first, then 1001.
    d.BinaryOrder({1000, 1001});
    d.ScriptOrder({"Description", "Specification", "Notes"});
    return d;
  }();
  return fields;
}
