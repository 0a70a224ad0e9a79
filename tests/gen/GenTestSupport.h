#pragma once
// Shared fixture pieces of the template engine tests: a model, template lists for the
// six levels, a generator wired to them, and a small variable hook that reads the
// engine's context (the real context variables are not the engine's business).

#include <map>
#include <string>

#include "core/model.h"
#include "gen/gener2.h"

class TGenTestBed {
 public:
  TGenTestBed() : Gen(Model) {
    Levels.SetModelTemplates(&Model.Templates);
    Levels.SetLevel(tlUserDatabase, &UserDefTemplates);
    Levels.SetLevel(tlDatabase, &DatabaseTemplates);
    Levels.SetLevel(tlUserSystem, &UserSystemTemplates);
    Levels.SetLevel(tlSystem, &SystemTemplates);
    Gen.SetTemplateSource(&Levels);
    Gen.OnVariable = [this](const std::string& name, TZasobnik& stack) {
      return Variable(name, stack);
    };
  }

  // Adds an enabled generator template to the list of its level (levels 4 and 5 go to the
  // model's list). Lines are separated by "\n".
  TTemplate* AddTemplate(int level, const std::string& name, const std::string& text,
                         std::int32_t idParent = 0) {
    TTemplateList& list = ListOf(level);
    TTemplate* t = list.AddNew();
    t->Name = name;
    t->Level = static_cast<std::uint8_t>(level);
    t->IdParent = idParent;
    t->Value = SplitText(text);
    return t;
  }

  static TStrings SplitText(const std::string& text) {
    TStrings lines;
    std::string::size_type start = 0;
    for (;;) {
      const auto end = text.find('\n', start);
      lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return lines;
  }

  TTemplateList& ListOf(int level) {
    switch (level) {
      case tlSystem:
        return SystemTemplates;
      case tlUserSystem:
        return UserSystemTemplates;
      case tlDatabase:
        return DatabaseTemplates;
      case tlUserDatabase:
        return UserDefTemplates;
      default:
        return Model.Templates;
    }
  }

  // Test variables: fixed values first, then names read from the context.
  bool Variable(const std::string& name, TZasobnik& stack);

  TModel Model;
  TTemplateList UserDefTemplates{&Model};
  TTemplateList DatabaseTemplates{&Model};
  TTemplateList UserSystemTemplates{&Model};
  TTemplateList SystemTemplates{&Model};
  TTemplateLevels Levels;
  TGenerator Gen;
  std::map<std::string, std::string> Strings;  // string variables by upper-case name
  std::map<std::string, bool> Booleans;        // boolean variables by upper-case name
};
