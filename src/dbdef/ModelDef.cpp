/*
 * Implements the database definition: copying and comparing its fields, reading its switch and
 * ConstraintLength variables, and converting and checking object names by InvalidCharacters,
 * DefaultChar and the length limits. Name conversion reads text as UTF-8 characters. Characters
 * splits a string into views of whole sequences. ConvertName passes either raw bytes or those
 * views to the shared ConvertCharacters template, so both paths apply the same steps. The
 * Convert*Name wrappers only choose the limit, and the Check*Name wrappers turn IsValidName into a
 * dialog message.
 */
#include "dbdef/ModelDef.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/TextKey.h"
#include "platform/Format.h"

namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  // Lead bytes F0–F4 start four-byte sequences, E0–EF three and C2–DF two; ASCII, continuation
  // bytes and lead bytes that cannot start a valid sequence (C0, C1, F5 and above) count as one
  // byte.
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2) return 2;
  return 1;
}

// The text split into its characters, each one UTF-8 sequence.
std::vector<std::string_view> Characters(std::string_view text) {
  // The views point into `text`, so the caller must keep that string alive while using them;
  // reserving text.size() covers the worst case of one byte per character.
  std::vector<std::string_view> result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
    // A sequence cut off by the end of the text, or one whose following bytes are not all
    // continuation bytes (10xxxxxx), falls back to its lead byte alone, so malformed input still
    // advances and every byte lands in exactly one view.
    if (i + n > text.size()) n = 1;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        n = 1;
        break;
      }
    result.push_back(text.substr(i, n));
    i += n;
  }
  return result;
}

bool Contains(const std::vector<std::string_view>& set, std::string_view c) {
  for (auto s : set)
    if (s == c) return true;
  return false;
}

}  // namespace

TModelDef::TModelDef(TModel* model)
    : TModelDefAbs(model), DataTypes(model), TextObjectTypes(model) {}

// Own fields are copied only when the source is also a TModelDef; each list is refilled with
// copies and its LastId copied, so later IDs continue from the source's counter.
void TModelDef::Assign(const TBase& source) {
  TModelDefAbs::Assign(source);
  if (auto s = dynamic_cast<const TModelDef*>(&source)) {
    DataTypes.Clear();
    DataTypes.AppendCopiesOf(s->DataTypes);
    DataTypes.LastId = s->DataTypes.LastId;
    TextObjectTypes.Clear();
    TextObjectTypes.AppendCopiesOf(s->TextObjectTypes);
    TextObjectTypes.LastId = s->TextObjectTypes.LastId;
    MaxLengthTableName = s->MaxLengthTableName;
    MaxLengthColName = s->MaxLengthColName;
    MaxLengthIndexName = s->MaxLengthIndexName;
    DefaultChar = s->DefaultChar;
    InvalidCharacters = s->InvalidCharacters;
    DelimCharactersParser = s->DelimCharactersParser;
    DelimCharactersScript = s->DelimCharactersScript;
    DefaultForeignKeyName = s->DefaultForeignKeyName;
    DefaultTypeId = s->DefaultTypeId;
    Disabled = s->Disabled;
    KeyWords = s->KeyWords;
    Description = s->Description;
  }
}

// Lists are compared item by item in order, so the same types in another order count as different.
bool TModelDef::SameAs(const TBase& other) const {
  auto o = dynamic_cast<const TModelDef*>(&other);
  if (!o || !TModelDefAbs::SameAs(other)) return false;
  if (DataTypes.Count() != o->DataTypes.Count() ||
      TextObjectTypes.Count() != o->TextObjectTypes.Count())
    return false;
  for (int i = 0; i < DataTypes.Count(); ++i)
    if (!DataTypes[i]->SameAs(*o->DataTypes[i])) return false;
  for (int i = 0; i < TextObjectTypes.Count(); ++i)
    if (!TextObjectTypes[i]->SameAs(*o->TextObjectTypes[i])) return false;
  return MaxLengthTableName == o->MaxLengthTableName && MaxLengthColName == o->MaxLengthColName &&
         MaxLengthIndexName == o->MaxLengthIndexName && DefaultChar == o->DefaultChar &&
         InvalidCharacters == o->InvalidCharacters &&
         DelimCharactersParser == o->DelimCharactersParser &&
         DelimCharactersScript == o->DelimCharactersScript &&
         DefaultForeignKeyName == o->DefaultForeignKeyName && DefaultTypeId == o->DefaultTypeId &&
         Disabled == o->Disabled && KeyWords == o->KeyWords && Description == o->Description;
}

// A missing variable or a value such as "0" or "yes" gives false.
bool TModelDef::DefinitionSwitch(const std::string& name) {
  const TVariable* v = Variables.Find(name);
  return v && SwitchValueTrue(v->Value);
}

std::optional<long long> TModelDef::ConstraintLength() {
  // Asked once per constraint name a script converts: the key is made once.
  static const std::string kKey = TextKey("ConstraintLength");
  const TVariable* v = Variables.FindKeyed("ConstraintLength", kKey);
  long long n = 0;
  if (v && TryStrToInt(v->Value, n)) return n;
  return std::nullopt;
}

namespace {

bool IsAsciiText(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The steps of name conversion over a name read as characters (bytes, or UTF-8 sequences):
// characters of the set are dropped at the start, each run of them after becomes one
// replacement (none: the run is dropped), set characters left at the end are dropped, and
// the result is cut to maxLength characters (0: no limit).
template <class TChars, class TOut, class TInSet>
void ConvertCharacters(const TChars& chars,
                       const std::optional<typename TOut::value_type>& replacement, TInSet inSet,
                       int maxLength, TOut& out) {
  // Example with set {' '} and replacement '_': "  a  b" skips the leading blanks, turns the inner
  // run into one '_' and gives "a_b"; with maxLength 2 the result is "a_".
  out.reserve(chars.size());
  std::size_t i = 0;
  while (i < chars.size() && inSet(chars[i])) ++i;
  bool inRun = false;
  for (; i < chars.size(); ++i) {
    if (inSet(chars[i])) {
      if (!inRun && replacement) out.push_back(*replacement);
      inRun = true;
    } else {
      out.push_back(chars[i]);
      inRun = false;
    }
  }
  while (!out.empty() && inSet(out.back())) out.pop_back();
  // The cut counts elements of `out`, which are bytes on the ASCII path and whole UTF-8 sequences
  // on the other, so a multi-byte character is never split.
  if (maxLength > 0 && out.size() > static_cast<std::size_t>(maxLength))
    out.resize(static_cast<std::size_t>(maxLength));
}

}  // namespace

std::string TModelDef::ConvertName(const std::string& name, int maxLength) const {
  // The usual case, every text ASCII and the default character one byte or none: each
  // character is one byte, so the set is a table and the name is read byte by byte.
  if (DefaultChar.size() <= 1 && IsAsciiText(DefaultChar) && IsAsciiText(InvalidCharacters) &&
      IsAsciiText(name)) {
    // All inputs being below 0x80 keeps every index into this 128-entry table in range; the blank
    // is always added, so blanks are converted like invalid characters.
    std::array<bool, 128> inSet{};
    for (const char c : InvalidCharacters) inSet[static_cast<unsigned char>(c)] = true;
    inSet[' '] = true;
    std::string out;
    ConvertCharacters(
        std::string_view(name),
        DefaultChar.empty() ? std::nullopt : std::optional<char>(DefaultChar[0]),
        [&inSet](char c) { return inSet[static_cast<unsigned char>(c)]; }, maxLength, out);
    return out;
  }
  // General path: DefaultChar is used whole as the replacement, even when it is several bytes
  // long.
  std::vector<std::string_view> set = Characters(InvalidCharacters);
  set.push_back(" ");
  // Single ASCII characters of the set are looked up in a table, the rest in the set.
  std::array<bool, 128> ascii{};
  // Only one-byte ASCII members go into the table; inSet uses it for such characters, behind the
  // same < 0x80 guard, and searches the set linearly only for multi-byte ones.
  for (const std::string_view c : set)
    if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80)
      ascii[static_cast<unsigned char>(c[0])] = true;
  const auto inSet = [&](std::string_view c) {
    if (c.size() == 1 && static_cast<unsigned char>(c[0]) < 0x80)
      return ascii[static_cast<unsigned char>(c[0])];
    return Contains(set, c);
  };
  std::vector<std::string_view> out;
  ConvertCharacters(
      Characters(name),
      DefaultChar.empty() ? std::nullopt : std::optional<std::string_view>(DefaultChar), inSet,
      maxLength, out);
  // The surviving views point into `name` and DefaultChar, both still alive here, and are joined
  // back into one string.
  std::string result;
  result.reserve(name.size());
  for (auto c : out) result.append(c);
  return result;
}

std::string TModelDef::ConvertTableName(const std::string& name) const {
  return ConvertName(name, MaxLengthTableName);
}

std::string TModelDef::ConvertColumnName(const std::string& name) const {
  return ConvertName(name, MaxLengthColName);
}

std::string TModelDef::ConvertIndexName(const std::string& name) const {
  return ConvertName(name, MaxLengthIndexName);
}

std::string TModelDef::ConvertConstraintName(const std::string& name) {
  std::optional<long long> limit = ConstraintLength();
  // A positive ConstraintLength wins, capped at 2^30 so the cast to int cannot overflow:
  // 5000000000 becomes 1073741824. Zero, negative or missing values use MaxLengthColName.
  if (limit && *limit > 0) return ConvertName(name, static_cast<int>(std::min(*limit, 1LL << 30)));
  return ConvertName(name, MaxLengthColName);
}

bool TModelDef::IsValidName(const std::string& name) const {
  // Only InvalidCharacters are checked here, not blanks, so blanks inside the trimmed name pass.
  const std::vector<std::string_view> set = Characters(InvalidCharacters);
  const std::string trimmed = Trim(name);  // the views below point into it
  for (auto c : Characters(trimmed))
    if (Contains(set, c)) return false;
  return true;
}

bool TModelDef::CheckTableName(const std::string& name, std::string& message) const {
  if (IsValidName(name)) return true;
  message = Format("Invalid table name \"%s\"", Trim(name));
  return false;
}

bool TModelDef::CheckAttributeName(const std::string& name, std::string& message) const {
  if (IsValidName(name)) return true;
  message = "Invalid attribute name \"" + Trim(name) + "\"";
  return false;
}

bool TModelDef::CheckIndexName(const std::string& name, std::string& message) const {
  if (IsValidName(name)) return true;
  message = Format("Invalid index name \"%s\"", Trim(name));
  return false;
}

bool TModelDef::CheckAlterKeyName(const std::string& name, std::string& message) const {
  if (IsValidName(name)) return true;
  message = "Invalid unique name";
  return false;
}

void TModelDef::RepairDefaultType() {
  // Only definitions with ID 5000 or above are repaired; a definition with no types keeps its
  // value.
  if (ID >= 5000 && !DataTypes.FindById(DefaultTypeId) && !DataTypes.Empty())
    DefaultTypeId = DataTypes[0]->ID;
}
