/*
 * Judges a user-defined type valid by its name alone and describes its stored fields: for each
 * member its text file tag, its binary tag and whether scripts see it. The table is built by a
 * lambda on the first call to Fields and returned by reference afterwards, so every caller shares
 * one description.
 */
#include "core/DictType.h"

#include "core/fields/FieldDescription.h"
#include "core/tools.h"

bool TDictType::IsValid() const {
  // Trim makes a name of only blanks count as empty, so "  " is invalid.
  return !Trim(Name).empty();
}

const TFieldDescription<TDictType>& TDictType::Fields() {
  // The lambda runs once; the language guarantees a single initialisation of this static even when
  // first calls overlap.
  static const TFieldDescription<TDictType> fields = [] {
    TFieldDescription<TDictType> d;
    d.Add("DictName", &TDictType::DictName).Xml("DICTNAME", {"PHNAME"}).Binary(1007).Script();
    d.Add("DataTypeId", &TDictType::DataTypeId)
        .Xml("DATATYPEID", {"IDTYPE"})
        .Binary(1000)
        .Script()
        .Protected();
    d.Add("Length", &TDictType::Length).Xml("LENGTH").Binary(1001).Script();
    d.Add("Decimal", &TDictType::Decimal).Xml("DECIMAL").Binary(1002).Script();
    d.Add("Default", &TDictType::Default).Xml("DEFAULT").XmlAs(TXmlAs::CData).Binary(1003).Script();
    d.Add("Check", &TDictType::Check).Xml("CHECK").XmlAs(TXmlAs::CData).Binary(1004).Script();
    d.Add("Def", &TDictType::Def).Xml("DEF").XmlAs(TXmlAs::CData).Binary(1005).Script();
    d.Add("Def2", &TDictType::Def2).Xml("DEF2").XmlAs(TXmlAs::CData).Binary(1010).Script();
    // Def3, IdCheck and IdDefault carry no Script(), so scripts see none of them.
    d.Add("Def3", &TDictType::Def3).Xml("DEF3").XmlReadOnly().Binary(1011);
    d.Add("IdCheck", &TDictType::IdCheck).Xml("IDCHECK").XmlReadOnly().Binary(1008);
    d.Add("IdDefault", &TDictType::IdDefault).Xml("IDDEFAULT").XmlReadOnly().Binary(1009);
    // Escaped like every other text: written raw, a "<" in it would make the file unreadable.
    d.Add("UserDataType", &TDictType::UserDataType).Xml("USERDATATYPE").Binary(1014).Script();
    d.Add("Description", &TDictType::Description)
        .Xml("DESCRIPTION", {"DESCR"})
        .XmlAs(TXmlAs::CData)
        .Binary(1006)
        .Script();
    d.Add("Notes", &TDictType::Notes).Xml("NOTES").XmlAs(TXmlAs::CData).Binary(1013).Script();
    d.Variables().Xml("VARIABLES").Binary(1012);
    // Tags are listed out of numeric order here, with 1010, 1011 and 1014 ahead of 1006.
    d.BinaryOrder(
        {1000, 1001, 1002, 1003, 1004, 1005, 1010, 1011, 1014, 1006, 1013, 1007, 1008, 1009});
    d.ScriptOrder(
        {"DictName", "Default", "Check", "Def", "Def2", "UserDataType", "Description", "Notes"});
    return d;
  }();
  return fields;
}
