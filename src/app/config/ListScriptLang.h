#pragma once
// TListScriptLang: the script languages, pairs of a language name (the name an engine
// is asked for) and the language number templates store. The list always starts with
// "JScript" = 1 and "VBScript" = 2 and is extended from section "ScriptList" of
// "ScriptList.ini": a key whose name is a non-zero whole number adds (value, number)
// when the value is not blank; other keys are skipped.
//
//   TListScriptLang langs;
//   langs.LoadFromFile(folders.ScriptListFile());
//   std::string name = langs.GetName(2);   // "VBScript"

#include <filesystem>
#include <string>
#include <vector>

class TSettingsStore;

class TListScriptLang {
 public:
  struct TItem {
    std::string Name;
    int Number = 0;
    bool operator==(const TItem&) const = default;
  };

  static constexpr int kJScript = 1;
  static constexpr int kVBScript = 2;

  TListScriptLang();

  // Back to the two built-in languages.
  void Reset();
  // Adds the languages of section "ScriptList" of the store.
  void AddFromStore(const TSettingsStore& store);
  // Adds the languages of the file; a missing or unreadable file adds none.
  void AddFromFile(const std::filesystem::path& file);

  // The language name of a number; empty for an unknown number. The first pair with
  // the number wins.
  std::string GetName(int number) const;
  // The number of a language name (letter case ignored); 0 when unknown.
  int GetNumber(const std::string& name) const;

  const std::vector<TItem>& Items() const { return m_Items; }
  int Count() const { return static_cast<int>(m_Items.size()); }

 private:
  std::vector<TItem> m_Items;
};
