#include "core/Template.h"

std::string TemplateLevelName(int level) {
  static const char* const names[] = {"System templates",
                                      "User-defined system templates",
                                      "Database templates",
                                      "User-defined database templates",
                                      "Model templates",
                                      "Entity templates",
                                      "Error"};
  if (level < 0 || level > 6) return {};
  return names[level];
}

std::string ScriptCategoryName(int category) {
  static const char* const names[] = {"Default",
                                      "Global",
                                      "Database",
                                      "HTML reports",
                                      "RTF reports",
                                      "Events",
                                      "Reverse engineering",
                                      "Model verification",
                                      "Model comparison HTML reports",
                                      "Model comparison RTF reports",
                                      "Imports"};
  if (category < 0 || category > 10) return {};
  return names[category];
}

void TTemplate::Assign(const TBase& source) {
  TBase2::Assign(source);
  if (auto s = dynamic_cast<const TTemplate*>(&source)) {
    Caption = s->Caption;
    PackageGUID = s->PackageGUID;
    Enabled = s->Enabled;
    Level = s->Level;
    IdParent = s->IdParent;
    Value = s->Value;
    Language = s->Language;
    LanguageWin = s->LanguageWin;
    Category = s->Category;
    MainScript = s->MainScript;
    EventScriptType = s->EventScriptType;
    Description = s->Description;
    Author = s->Author;
    Company = s->Company;
    Version = s->Version;
    Created = s->Created;
    Modified = s->Modified;
  }
}

bool TTemplate::SameAs(const TBase& other) const {
  auto o = dynamic_cast<const TTemplate*>(&other);
  return o && TBase2::SameAs(other) && Caption == o->Caption &&
         PackageGUID == o->PackageGUID && Enabled == o->Enabled && Level == o->Level &&
         IdParent == o->IdParent && Value == o->Value && Language == o->Language &&
         LanguageWin == o->LanguageWin && Category == o->Category &&
         MainScript == o->MainScript && EventScriptType == o->EventScriptType &&
         Description == o->Description && Author == o->Author && Company == o->Company &&
         Version == o->Version && Created == o->Created && Modified == o->Modified;
}
