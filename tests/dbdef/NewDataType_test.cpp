// The new data type of an item moving to another database: the user's map row first,
// then the source type's conversion list, then the target's default type.

#include "dbdef/NewDataType.h"

#include <gtest/gtest.h>

#include <ostream>

#include "TransferFixture.h"

namespace {

// Entries are split on ";" with blanks trimmed, and empty or blank pieces are skipped, so 4 of 7
// pieces remain. A length and scale may follow after commas; a missing one, or one that is not a
// number as in "TEXT,abc,x", is -1.
TEST(ConversionList, EntriesWithOptionalLengthAndScale) {
  const std::vector<TConversionEntry> entries =
      ParseConversionList("INTEGER; NUMBER ,10;DECIMAL,12,4;;  ;TEXT,abc,x");
  ASSERT_EQ(4u, entries.size());
  EXPECT_EQ("INTEGER", entries[0].Code);
  EXPECT_EQ(-1, entries[0].Length);
  EXPECT_EQ(-1, entries[0].Decimal);
  EXPECT_EQ("NUMBER", entries[1].Code);
  EXPECT_EQ(10, entries[1].Length);
  EXPECT_EQ(-1, entries[1].Decimal);
  EXPECT_EQ("DECIMAL", entries[2].Code);
  EXPECT_EQ(12, entries[2].Length);
  EXPECT_EQ(4, entries[2].Decimal);
  EXPECT_EQ("TEXT", entries[3].Code);  // numbers that do not convert are not given
  EXPECT_EQ(-1, entries[3].Length);
  EXPECT_EQ(-1, entries[3].Decimal);
}

// One NewDataType call on the fixture, with the type, length, scale and rule it should produce.
struct TNewTypeCase {
  const char* Title;
  // Source type ID in Alpha (0: an unknown type).
  std::int32_t Source;
  std::int32_t Length;
  std::int32_t Decimal;
  bool WithMap;
  TConvertedItem Item;
  std::int32_t ExpectedType;
  std::int32_t ExpectedLength;
  std::int32_t ExpectedDecimal;
  TNewTypeRule ExpectedRule;
};

std::ostream& operator<<(std::ostream& out, const TNewTypeCase& c) {
  return out << c.Title;
}

// The rows' comments name Alpha and Beta types as TransferFixture.h defines them, with Alpha's ID
// first and Beta's second.
class NewDataTypeRule : public ::testing::TestWithParam<TNewTypeCase> {
 protected:
  NewDataTypeRule() {
    // The user's map Alpha -> Beta.
    m_Map.IdFrom = 1;
    m_Map.IdTo = 2;
    m_Map.DataTypes.AddRow(4, 20, -1, -1);  // blob -> VarChar, keep the item's values
    m_Map.DataTypes.AddRow(1, 21, 5, 99);   // varchar -> Numeric(5,99): scale clamped
    m_Map.DataTypes.AddRow(5, 22, 7, 3);    // flag -> Int, which takes neither
    m_Map.DataTypes.AddRow(3, 999, 1, 1);   // money -> a type Beta does not have
  }
  TTransferDefinitions m_D;
  TPrevodSadyMap m_Map{nullptr};
};

TEST_P(NewDataTypeRule, GivesTypeLengthAndScale) {
  const TNewTypeCase& c = GetParam();
  const TDataType* source = m_D.Alpha->DataTypes.FindById(c.Source);
  // 23 is passed as the target's default type; the map is given only when the case asks for it.
  const TNewDataType t =
      NewDataType(source, c.Length, c.Decimal, *m_D.Beta, 23, c.WithMap ? &m_Map : nullptr, c.Item);
  EXPECT_EQ(c.ExpectedType, t.DataTypeId);
  EXPECT_EQ(c.ExpectedLength, t.Length);
  EXPECT_EQ(c.ExpectedDecimal, t.Decimal);
  EXPECT_EQ(c.ExpectedRule, t.Rule);
}

constexpr auto kAttr = TConvertedItem::Attribute;
constexpr auto kDict = TConvertedItem::UserDefinedType;
constexpr auto kMapRow = TNewTypeRule::MapRow;
constexpr auto kList = TNewTypeRule::ConversionList;
constexpr auto kDefault = TNewTypeRule::DefaultType;

// Worked examples. varchar's list "VARCHAR,255" matches Beta's VarChar (20), and 255 is clamped to
// its maximum of 100. string's "NVARCHAR; varchar" finds no NVARCHAR, then matches "varchar"
// ignoring case, and the item's 300 is clamped to 100. money's "NUMERIC,20,12" keeps 20 but clamps
// scale 12 to 10 for attributes only. The row 1 -> 21 (5, 99) wins over the list, and its 99 is
// clamped even for user-defined types. The row for money points to 999, which Beta lacks, so the
// list decides.
INSTANTIATE_TEST_SUITE_P(
    Rules, NewDataTypeRule,
    ::testing::Values(
        // Conversion list.
        TNewTypeCase{"EntryLength255IntoMax100Gives100", 1, 30, 0, false, kAttr, 20, 100, 0, kList},
        TNewTypeCase{"FirstMatchingEntryCaseIgnoredItemLengthClamped", 2, 300, 0, false, kAttr, 20,
                     100, 0, kList},
        TNewTypeCase{"ItemLengthBelowMinimumRaised", 2, 0, 0, false, kAttr, 20, 1, 0, kList},
        TNewTypeCase{"EntryLengthAndScaleScaleClampedForAttribute", 3, 8, 3, false, kAttr, 21, 20,
                     10, kList},
        TNewTypeCase{"EntryScaleUnclampedForUserDefinedType", 3, 8, 3, false, kDict, 21, 20, 12,
                     kList},
        TNewTypeCase{"SourceWithoutLengthTakesTargetDefaults", 5, 99, 9, false, kAttr, 22, 4, 0,
                     kList},
        TNewTypeCase{"EntryLengthReplacesTheDefault", 6, 0, 0, false, kAttr, 21, 10, 2, kList},
        // Default type.
        TNewTypeCase{"NoMatchingEntryGivesDefaultType", 4, 300, 5, false, kAttr, 23, 1, 0,
                     kDefault},
        TNewTypeCase{"UnknownSourceTypeGivesDefaultType", 0, 300, 5, true, kAttr, 23, 1, 0,
                     kDefault},
        // Map rows.
        TNewTypeCase{"RowKeepingLengthClampsItToTarget", 4, 300, 0, true, kAttr, 20, 100, 0,
                     kMapRow},
        TNewTypeCase{"RowKeepingLengthKeepsItInRange", 4, 40, 0, true, kAttr, 20, 40, 0, kMapRow},
        TNewTypeCase{"RowDecidesBeforeListValuesClamped", 1, 30, 0, true, kAttr, 21, 5, 10,
                     kMapRow},
        TNewTypeCase{"RowScaleClampedForUserDefinedTypeToo", 1, 30, 0, true, kDict, 21, 5, 10,
                     kMapRow},
        TNewTypeCase{"RowTargetWithoutLengthTakesItsDefaults", 5, 30, 3, true, kAttr, 22, 4, 0,
                     kMapRow},
        TNewTypeCase{"RowWithUnknownTargetFallsToList", 3, 8, 3, true, kAttr, 21, 20, 10, kList},
        TNewTypeCase{"TypeWithoutRowUsesList", 2, 60, 0, true, kAttr, 20, 60, 0, kList}),
    [](const ::testing::TestParamInfo<TNewTypeCase>& p) { return std::string(p.param.Title); });

// blob's "BLOBX" matches nothing and the default ID 77 is not in Beta, so 77 comes back with
// length and scale 0.
TEST(NewDataTypeRule, DefaultTypeMissingFromTargetGivesItsIdWithZeroes) {
  TTransferDefinitions d;
  const TNewDataType t =
      NewDataType(d.Alpha->DataTypes.FindById(4), 8, 2, *d.Beta, 77, nullptr, kAttr);
  EXPECT_EQ(77, t.DataTypeId);
  EXPECT_EQ(0, t.Length);
  EXPECT_EQ(0, t.Decimal);
}

// ProposedMapRow gives the row a new map would start with. List numbers are clamped to the target,
// -1 stands where the entry has none, and when nothing matches it gives the default type with that
// type's defaults (Text: 1, 0).
TEST(ProposedMapRow, EntryNumbersClampedOrDefaultType) {
  TTransferDefinitions d;
  struct {
    std::int32_t Source, Type, Length, Decimal;
  } cases[] = {
      {1, 20, 100, -1},  // VARCHAR,255 into at most 100
      {2, 20, -1, -1},   // no numbers: keep
      {3, 21, 20, 10},   // NUMERIC,20,12: the scale clamped too
      {4, 23, 1, 0},     // nothing matches: the default type with its defaults
  };
  for (const auto& c : cases) {
    const TNewDataType row = ProposedMapRow(*d.Alpha->DataTypes.FindById(c.Source), *d.Beta, 23);
    EXPECT_EQ(c.Type, row.DataTypeId) << "source " << c.Source;
    EXPECT_EQ(c.Length, row.Length) << "source " << c.Source;
    EXPECT_EQ(c.Decimal, row.Decimal) << "source " << c.Source;
  }
}

}  // namespace
