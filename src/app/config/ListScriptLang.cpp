/*
 * Keeps an ordered list of script language names paired with their numbers. Reset seeds it with
 * the two built-in pairs, and AddFromStore appends pairs read from the "ScriptList" section of a
 * settings store. AddFromFile loads such a store from disk first. Both lookups scan from the
 * front, so a built-in pair shadows any later pair with the same number or name.
 */
#include "app/config/ListScriptLang.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "app/config/SettingsStore.h"

namespace {

constexpr const char* kSection = "ScriptList";

// Four-iterator std::equal returns false for strings of different length. Only A–Z are folded to
// lower case, so other bytes, including non-ASCII ones, must match exactly.
bool SameAscii(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return low(x) == low(y);
  });
}

// Returns true for an empty string, so a key with an empty value is skipped as well.
bool IsBlankText(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

TListScriptLang::TListScriptLang() {
  Reset();
}

void TListScriptLang::Reset() {
  m_Items = {{"JScript", kJScript}, {"VBScript", kVBScript}};
}

void TListScriptLang::AddFromStore(const TSettingsStore& store) {
  for (const std::string& key : store.ValueNames(kSection)) {
    std::optional<long long> number = TSettingsStore::ParseInteger(key);
    // Zero is the "unknown" answer of GetNumber, so it can't be a language number. A key such as
    // "4294967296" parses as an integer but lies outside int, so it is dropped.
    if (!number || *number == 0 || *number < INT_MIN || *number > INT_MAX) continue;
    std::string name = store.ReadString(kSection, key, "");
    if (IsBlankText(name)) continue;
    TItem item{name, static_cast<int>(*number)};
    // The file may repeat a built-in pair; a second identical pair changes no lookup,
    // so it is not listed twice.
    bool present = std::any_of(m_Items.begin(), m_Items.end(), [&](const TItem& i) {
      return i.Number == item.Number && SameAscii(i.Name, item.Name);
    });
    if (!present) m_Items.push_back(std::move(item));
  }
}

void TListScriptLang::AddFromFile(const std::filesystem::path& file) {
  TSettingsStore store;
  if (store.LoadFromFile(file)) AddFromStore(store);
}

std::string TListScriptLang::GetName(int number) const {
  for (const auto& i : m_Items)
    if (i.Number == number) return i.Name;
  return {};
}

int TListScriptLang::GetNumber(const std::string& name) const {
  for (const auto& i : m_Items)
    if (SameAscii(i.Name, name)) return i.Number;
  return 0;
}
