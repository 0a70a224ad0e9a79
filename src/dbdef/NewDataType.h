#pragma once
// The data type an attribute or user-defined type gets when a model moves to another
// database: by the user's map row for its type, else by its type's conversion list
// (TRANSFORMTO), else the target database's default type.
//
//   TNewDataType t = NewDataType(sourceType, attr.Length, attr.Decimal, target,
//                                defaultTypeId, userMap, TConvertedItem::Attribute);

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DataType.h"
#include "core/ListCleared.h"

class TModelDef;
class TPrevodSadyMap;

// One entry of a conversion list: a code, optionally a length and a scale (-1: not given).
struct TConversionEntry {
  std::string Code;
  std::int32_t Length = -1;
  std::int32_t Decimal = -1;
};

// The ";"-separated entries of a TRANSFORMTO text, each "code[,length[,scale]]"; blank
// entries are left out, a number that does not convert reads as -1.
std::vector<TConversionEntry> ParseConversionList(const std::string& text);

// The first entry of a type's conversion list for which a type of `types` has the entry's
// code as TRANSFORMCODE (trimmed, ignoring case), with that type; false when none has.
bool MatchConversionList(const TDataType& source, const TListOf<TDataType>& types,
                         TConversionEntry& entry, TDataType*& target);

enum class TConvertedItem { Attribute, UserDefinedType };
enum class TNewTypeRule { MapRow, ConversionList, DefaultType };

struct TNewDataType {
  std::int32_t DataTypeId = 0;
  std::int32_t Length = 0;
  std::int32_t Decimal = 0;
  // Which rule decided.
  TNewTypeRule Rule = TNewTypeRule::DefaultType;
};

// The new type of an item whose type is `source` (none when its type is unknown) with
// the given length and scale, moving to database `to`:
// 1. a row of `map` for the source type whose target is a type of `to`: that type, with
//    the row's length and scale (-1: the item's) clamped where the type takes them, else
//    the type's defaults;
// 2. the first conversion list entry that a type of `to` matches: that type, the item's
//    length and scale clamped where the source type takes them (else the target's
//    defaults), then replaced by the entry's numbers where given, clamped; a user-defined
//    type takes the entry's scale unclamped;
// 3. the type `defaultTypeId` of `to` with its default length and scale.
TNewDataType NewDataType(const TDataType* source, std::int32_t length, std::int32_t decimal,
                         const TModelDef& to, std::int32_t defaultTypeId, const TPrevodSadyMap* map,
                         TConvertedItem item);

// NewDataType for many items: the conversion list of each source type is matched against
// the target's types once.
class TNewDataTypeRule {
 public:
  TNewDataTypeRule(const TModelDef& to, std::int32_t defaultTypeId, const TPrevodSadyMap* map)
      : m_To(to), m_DefaultTypeId(defaultTypeId), m_Map(map) {}
  TNewDataType Apply(const TDataType* source, std::int32_t length, std::int32_t decimal,
                     TConvertedItem item);

 private:
  struct TMatch {
    bool Found = false;
    TConversionEntry Entry;
    TDataType* Target = nullptr;
  };
  const TMatch& MatchOf(const TDataType& source);

  const TModelDef& m_To;
  std::int32_t m_DefaultTypeId;
  const TPrevodSadyMap* m_Map;
  std::unordered_map<const TDataType*, TMatch> m_Matches;
};

// The row the setup proposes for a source type: the first matching conversion list entry's
// type with the entry's length and scale (-1 where not given, else clamped into the
// type's limits), or the default type of
// `to` with its default length and scale.
TNewDataType ProposedMapRow(const TDataType& source, const TModelDef& to,
                            std::int32_t defaultTypeId);

// A value brought into [low, high]; the low limit wins when the limits cross.
inline std::int32_t ClampInto(std::int32_t value, std::int32_t low, std::int32_t high) {
  if (value > high) value = high;
  if (value < low) value = low;
  return value;
}
