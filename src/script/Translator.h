#pragma once
// TKVAO_Translator: the "Translator" of script runs (interface "ITranslator"): a vocabulary
// of texts by key (keys compared without regard to letter case; a repeated key keeps its
// first text) and the language the texts are in.
//
//   TKVAO_Translator tr;
//   tr.Add("title", "model report");
//   tr.Translate("TITLE", 1);   // "Model report"

#include <map>
#include <string>

#include "script/kvao/KVAO.h"

class TKVAO_Translator : public TKVAO2 {
 public:
  std::string DefaultLng = "enu";
  // Empty: the default language.
  std::string CurrentLng;

  void Add(const std::string& key, const std::string& text);
  // The text of the key, or "Undef_Voc:'key'"; mode 1 capitalises the first character
  // (not in "JPN"), mode 2 upper-cases the whole text, any other mode leaves it.
  std::string Translate(const std::string& key, int mode) const;
  std::string Language() const { return CurrentLng.empty() ? DefaultLng : CurrentLng; }

  std::string GetInterfaceName() const override { return "ITranslator"; }

 protected:
  // Only the translator's own members: no InterfaceName or Members.
  void DefineMembers() override;

 private:
  std::map<std::string, std::string> m_Vocabulary;  // by upper-case key
};
