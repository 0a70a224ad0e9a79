/*
 * Maps upper-cased keys to texts for scripts and answers lookups with optional capitalisation.
 * DefineMembers exposes Add, Translate and the two language properties.
 */
#include "script/Translator.h"

#include "core/tools.h"

void TKVAO_Translator::Add(const std::string& key, const std::string& text) {
  m_Vocabulary.emplace(UpperCase(key), text);
}

std::string TKVAO_Translator::Translate(const std::string& key, int mode) const {
  const auto it = m_Vocabulary.find(UpperCase(key));
  // An unknown key answers a marker holding the key as given, not upper-cased:
  // "Undef_Voc:'title'".
  if (it == m_Vocabulary.end()) return "Undef_Voc:'" + key + "'";
  std::string text = it->second;
  // Mode 1 counts the UTF-8 continuation bytes (10xxxxxx) after the first byte as part of the
  // first character. A two-byte first character such as "é" therefore goes to UpperCase whole, not
  // split.
  if (mode == 1 && !SameText(CurrentLng, "JPN") && !text.empty()) {
    // The first character, which may take more than one byte.
    std::size_t length = 1;
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
      ++length;
    text = UpperCase(text.substr(0, length)) + text.substr(length);
  } else if (mode == 2) {
    // Mode 2 applies to every language, "JPN" included.
    text = UpperCase(text);
  }
  return text;
}

void TKVAO_Translator::DefineMembers() {
  DeclareProcedure("Add", {KVST_STRING, KVST_STRING},
                   [this](TKvaoCall& call) { Add(call.GetArgString(1), call.GetArgString(2)); });
  DeclareFunction("Translate", {KVST_STRING, KVST_INT}, [this](TKvaoCall& call, Variant& r) {
    r = Variant::String(Translate(call.GetArgString(1), call.GetArgInt(2)));
  });
  DeclareProperty(
      "DefaultLng", KVST_STRING, [this](Variant& r) { r = Variant::String(DefaultLng); },
      [this](TKvaoCall& call) { DefaultLng = call.GetArgString(1); });
  DeclareProperty(
      "CurrentLng", KVST_STRING, [this](Variant& r) { r = Variant::String(Language()); },
      [this](TKvaoCall& call) { CurrentLng = call.GetArgString(1); });
}
