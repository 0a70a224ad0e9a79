/*
 * Maps template level and script category numbers to display names. Also describes which TTemplate
 * fields the binary file stores under which tags, and under which names and with what access
 * scripts see them.
 */
#include "core/Template.h"

#include "core/fields/FieldDescription.h"

// The index equals the tl level constants; out of range gives an empty text.
std::string TemplateLevelName(int level) {
  static const char* const names[] = {"System templates",
                                      "User-defined system templates",
                                      "Database templates",
                                      "User-defined database templates",
                                      "Model templates",
                                      "Entity templates",
                                      "Error"};
  // The bound of 6 matches the seven names.
  if (level < 0 || level > 6) return {};
  return names[level];
}

// The index equals the sc category constants.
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
  // The bound of 10 matches the eleven names.
  if (category < 0 || category > 10) return {};
  return names[category];
}

const TFieldDescription<TTemplate>& TTemplate::Fields() {
  // Built once, on the first call, by the lambda; later calls return the same object.
  static const TFieldDescription<TTemplate> fields = [] {
    TFieldDescription<TTemplate> d;
    // Only the binary file keeps model templates, in the order of the definition files.
    d.Add("Caption", &TTemplate::Caption).Binary(1000);
    d.Add("PackageGUID", &TTemplate::PackageGUID).Binary(1001);
    d.Add("Enabled", &TTemplate::Enabled).Binary(1002).Script("Enabled");
    d.Add("Level", &TTemplate::Level).Binary(1003).Script().ReadOnly();
    // Scripts see IdParent as EntityId, read-only.
    d.Add("IdParent", &TTemplate::IdParent).Binary(1004).Script("EntityId").ReadOnly();
    d.Add("Value", &TTemplate::Value).Binary(1005).Script("Source");
    d.Add("Language", &TTemplate::Language).Binary(1006).Script("ScriptLanguage").ReadOnly();
    d.Add("LanguageWin", &TTemplate::LanguageWin).Binary(1007);
    d.Add("Category", &TTemplate::Category).Binary(1008).Script().ReadOnly();
    d.Add("MainScript", &TTemplate::MainScript).Binary(1009).Script().ReadOnly();
    d.Add("EventScriptType", &TTemplate::EventScriptType).Binary(1010);
    d.Add("Description", &TTemplate::Description).Binary(1011).Script().ReadOnly();
    d.Add("Author", &TTemplate::Author).Binary(1012).Script().ReadOnly();
    d.Add("Company", &TTemplate::Company).Binary(1013).Script().ReadOnly();
    d.Add("Version", &TTemplate::Version).Binary(1014).Script().ReadOnly();
    d.Add("Created", &TTemplate::Created).Binary(1015).Script().ReadOnly();
    d.Add("Modified", &TTemplate::Modified).Binary(1016).Script().ReadOnly();
    // Names here are script names, so Source stands for Value and EntityId for IdParent.
    d.ScriptOrder(
        {"Source", "Enabled", "Level", "Category", "ScriptLanguage", "EntityId", "MainScript"});
    return d;
  }();
  return fields;
}
