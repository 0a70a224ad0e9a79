/*
 * Works out the target data type of an item that moves between databases. Apply tries the user's
 * map row, then the source type's conversion list, then the default type. MatchConversionList
 * parses the TRANSFORMTO text and searches the target's types. TNewDataTypeRule caches that match
 * for each source type, so a model with many items parses each list only once. ProposedMapRow uses
 * the same match to prefill a map row and keeps -1 where the list gives no number.
 */
#include "dbdef/NewDataType.h"

#include "core/tools.h"
#include "dbdef/ModelDef.h"
#include "dbdef/PrevodSadyMap.h"

namespace {

std::int32_t NumberOrNotGiven(const std::string& text) {
  long long value = 0;
  // Text that is not an integer or falls outside the int32 range reads as -1, the same value as
  // "not given", so an explicit -1 also means not given.
  if (!TryStrToInt(Trim(text), value) || value < INT32_MIN || value > INT32_MAX) return -1;
  return static_cast<std::int32_t>(value);
}

TNewDataType DefaultType(const TModelDef& to, std::int32_t defaultTypeId) {
  TNewDataType result;
  result.DataTypeId = defaultTypeId;
  if (const TDataType* type = to.DataTypes.FindById(defaultTypeId)) {
    result.Length = type->DefaultLength;
    result.Decimal = type->DefaultDecimal;
  }
  result.Rule = TNewTypeRule::DefaultType;
  return result;
}

}  // namespace

std::vector<TConversionEntry> ParseConversionList(const std::string& text) {
  std::vector<TConversionEntry> entries;
  for (const std::string& item : SplitList(text)) {
    TConversionEntry entry;
    const std::size_t comma = item.find(',');
    // The item is split at its first two commas: "NUMERIC,10,2" gives code NUMERIC, 10 and 2;
    // "VARCHAR,20" gives 20 and -1; an entry with an empty code is skipped.
    entry.Code = Trim(item.substr(0, comma));
    if (entry.Code.empty()) continue;
    if (comma != std::string::npos) {
      const std::string rest = item.substr(comma + 1);
      const std::size_t second = rest.find(',');
      entry.Length = NumberOrNotGiven(rest.substr(0, second));
      if (second != std::string::npos) entry.Decimal = NumberOrNotGiven(rest.substr(second + 1));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool MatchConversionList(const TDataType& source, const TListOf<TDataType>& types,
                         TConversionEntry& entry, TDataType*& target) {
  // Entries are tried in list order and, for each, the target's types in order, so the list order
  // decides which match wins.
  for (const TConversionEntry& candidate : ParseConversionList(source.TransformTo)) {
    for (TDataType* type : types) {
      if (!SameText(Trim(type->TransformCode), candidate.Code)) continue;
      entry = candidate;
      target = type;
      return true;
    }
  }
  target = nullptr;
  return false;
}

TNewDataType NewDataType(const TDataType* source, std::int32_t length, std::int32_t decimal,
                         const TModelDef& to, std::int32_t defaultTypeId, const TPrevodSadyMap* map,
                         TConvertedItem item) {
  return TNewDataTypeRule(to, defaultTypeId, map).Apply(source, length, decimal, item);
}

const TNewDataTypeRule::TMatch& TNewDataTypeRule::MatchOf(const TDataType& source) {
  // The cache is keyed by the source type's address; unordered_map keeps element references
  // stable, so the returned reference survives later insertions.
  auto found = m_Matches.find(&source);
  if (found != m_Matches.end()) return found->second;
  TMatch match;
  match.Found = MatchConversionList(source, m_To.DataTypes, match.Entry, match.Target);
  return m_Matches.emplace(&source, std::move(match)).first->second;
}

TNewDataType TNewDataTypeRule::Apply(const TDataType* source, std::int32_t length,
                                     std::int32_t decimal, TConvertedItem item) {
  const TModelDef& to = m_To;
  TNewDataType result;
  if (!source) return DefaultType(to, m_DefaultTypeId);

  // A row whose target is gone falls through to the conversion list, not to the default. Example:
  // row Length -1 (kKeep), item length 300, target maximum 255: the result length is 255.
  if (const TPrevodSadyMapDataType* row = m_Map ? m_Map->FindRow(source->ID) : nullptr) {
    // A row whose target the database no longer has cannot apply.
    if (const TDataType* target = to.DataTypes.FindById(row->IdToDataType)) {
      result.DataTypeId = target->ID;
      result.Length =
          target->IsLength
              ? ClampInto(row->Length == TPrevodSadyMapDataType::kKeep ? length : row->Length,
                          target->MinLength, target->MaxLength)
              : target->DefaultLength;
      result.Decimal =
          target->IsDecimal
              ? ClampInto(row->Decimal == TPrevodSadyMapDataType::kKeep ? decimal : row->Decimal,
                          target->MinDecimal, target->MaxDecimal)
              : target->DefaultDecimal;
      result.Rule = TNewTypeRule::MapRow;
      return result;
    }
  }

  const TMatch& match = MatchOf(*source);
  if (match.Found) {
    const TConversionEntry& entry = match.Entry;
    const TDataType* target = match.Target;
    result.DataTypeId = target->ID;
    // Here the source type's IsLength and IsDecimal decide whether the item's own values carry
    // over; the entry's numbers then override them.
    result.Length = source->IsLength ? ClampInto(length, target->MinLength, target->MaxLength)
                                     : target->DefaultLength;
    result.Decimal = source->IsDecimal ? ClampInto(decimal, target->MinDecimal, target->MaxDecimal)
                                       : target->DefaultDecimal;
    if (entry.Length != -1)
      result.Length = ClampInto(entry.Length, target->MinLength, target->MaxLength);
    if (entry.Decimal != -1)
      result.Decimal = item == TConvertedItem::Attribute
                           ? ClampInto(entry.Decimal, target->MinDecimal, target->MaxDecimal)
                           : entry.Decimal;
    result.Rule = TNewTypeRule::ConversionList;
    return result;
  }

  return DefaultType(to, m_DefaultTypeId);
}

TNewDataType ProposedMapRow(const TDataType& source, const TModelDef& to,
                            std::int32_t defaultTypeId) {
  TConversionEntry entry;
  TDataType* target = nullptr;
  if (!MatchConversionList(source, to.DataTypes, entry, target))
    return DefaultType(to, defaultTypeId);
  TNewDataType result;
  result.DataTypeId = target->ID;
  // A -1 stays -1, so the proposed row keeps each item's own value (kKeep).
  result.Length =
      entry.Length == -1 ? -1 : ClampInto(entry.Length, target->MinLength, target->MaxLength);
  result.Decimal =
      entry.Decimal == -1 ? -1 : ClampInto(entry.Decimal, target->MinDecimal, target->MaxDecimal);
  result.Rule = TNewTypeRule::ConversionList;
  return result;
}
