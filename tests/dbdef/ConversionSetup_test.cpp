// The working set of the conversion setup, editing its rows, and the OK step that stores
// the changed maps and writes the user definition file.

#include "dbdef/ConversionSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "TransferFixture.h"

namespace fs = std::filesystem;

namespace {

class ConversionSetup : public ::testing::Test {
 protected:
  // Clears the user list and adds a third definition, Gamma, with one type, 30, as its default.
  // Only then is AddMissing called, so Gamma is among the definitions it sees.
  ConversionSetup() {
    m_D.Users.Clear();
    TModelDef* gamma = AddDefinition(m_D.Defs, 3, "Gamma");
    AddType(*gamma, TTypeSpec{30, "text", "VARCHAR", "", true, false, 1, 2000, 10, 0, 0, 0});
    gamma->DefaultTypeId = 30;
    m_D.Users.AddMissing(m_D.Defs);
  }

  // Returns (IdFrom, IdTo) pairs in list order, so a test can compare a whole map list at once.
  static std::vector<std::pair<int, int>> Pairs(const TListPrevodSady& maps) {
    std::vector<std::pair<int, int>> pairs;
    for (const TPrevodSadyMap* m : maps) pairs.emplace_back(m->IdFrom, m->IdTo);
    return pairs;
  }

  TTransferDefinitions m_D;
};

// Three definitions give six ordered pairs and no map from a definition to itself, so Map(1, 1) is
// null. Each map has one row per type of its source: six rows from Alpha, four from Beta.
TEST_F(ConversionSetup, OneWorkingMapPerOrderedPairWithARowPerSourceType) {
  TConversionSetup setup(m_D.Defs, m_D.Users);
  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 1}, {2, 3}, {3, 1}, {3, 2}}),
            Pairs(setup.Maps));
  EXPECT_EQ(6, setup.Map(1, 2)->DataTypes.Count());
  EXPECT_EQ(4, setup.Map(2, 3)->DataTypes.Count());
  EXPECT_EQ(nullptr, setup.Map(1, 1));

  // Proposals: the matching entry's type with its numbers clamped, else the default type.
  const TPrevodSadyMap* map = setup.Map(1, 2);
  // Alpha type 1 is proposed as Beta type 20, with its length clamped to 100 and -1 for the scale.
  // The row starts out not Changed, with both type pointers resolved.
  const TPrevodSadyMapDataType* varchar = map->FindRow(1);
  EXPECT_EQ(20, varchar->IdToDataType);
  EXPECT_EQ(100, varchar->Length);
  EXPECT_EQ(-1, varchar->Decimal);
  EXPECT_FALSE(varchar->Changed);
  EXPECT_EQ(m_D.Alpha->DataTypes.FindById(1), varchar->FromType);
  EXPECT_EQ(m_D.Beta->DataTypes.FindById(20), varchar->ToType);
  const TPrevodSadyMapDataType* blob = map->FindRow(4);
  EXPECT_EQ(23, blob->IdToDataType);
  // Into Gamma everything without a match goes to Gamma's default type.
  EXPECT_EQ(30, setup.Map(1, 3)->FindRow(5)->IdToDataType);
  EXPECT_EQ(30, setup.Map(1, 3)->FindRow(1)->IdToDataType);
}

// A saved row replaces the proposal for its source type and keeps its values and its Changed flag.
// The saved row for type 77, which Alpha lacks, is kept too, so the count is Alpha's six rows plus
// one, with the ids still unique.
TEST_F(ConversionSetup, SavedRowsComeFirstAndStayChanged) {
  TPrevodSadyMap* saved = m_D.Users.ConversionMaps.List.AddMap(1, 2);
  saved->DataTypes.AddRow(4, 20, 7, -1)->Changed = true;
  saved->DataTypes.AddRow(77, 21, -1, -1)->Changed = true;  // a type Alpha no longer has
  TConversionSetup setup(m_D.Defs, m_D.Users);
  const TPrevodSadyMap* map = setup.Map(1, 2);
  ASSERT_EQ(7, map->DataTypes.Count());
  const TPrevodSadyMapDataType* blob = map->FindRow(4);
  EXPECT_EQ(20, blob->IdToDataType);
  EXPECT_EQ(7, blob->Length);
  EXPECT_TRUE(blob->Changed);
  EXPECT_EQ(m_D.Beta->DataTypes.FindById(20), blob->ToType);
  ASSERT_NE(nullptr, map->FindRow(77));
  EXPECT_TRUE(map->FindRow(77)->Changed);
  EXPECT_TRUE(map->DataTypes.HasUniqueIds());
  // The working set is a copy: the saved map is untouched by edits.
  setup.SetChanged(*setup.Map(1, 2)->FindRow(4), false);
  EXPECT_TRUE(saved->FindRow(4)->Changed);
}

TEST_F(ConversionSetup, LengthAndScaleEntries) {
  TConversionSetup setup(m_D.Defs, m_D.Users);
  TPrevodSadyMap& map = *setup.Map(1, 2);
  TPrevodSadyMapDataType& row = *map.FindRow(2);  // string -> VarChar 1..100, no scale
  ASSERT_FALSE(row.Changed);

  struct {
    const char* Text;
    bool Length;
    bool Accepted;
    std::int32_t Expected;
  } entries[] = {
      {"abc", true, false, -1},  // rejected, the proposal's -1 stays
      {"", true, false, -1},    {"500", true, true, 100}, {" 0 ", true, true, 1},
      {"-1", true, true, -1},   {"40", true, true, 40},   {"1.5", true, false, 40},
      {"5", false, true, 0},    {"-1", false, true, -1},
  };
  // Each entry is applied in turn to the same row. For length, "500" is clamped to the maximum
  // 100, " 0 " is trimmed and raised to 1, and "-1" is accepted as keep. A rejected text such as
  // "1.5" leaves the value from the entry before it. This type has no scale, so a scale of "5"
  // becomes 0.
  for (const auto& e : entries) {
    const bool accepted =
        e.Length ? setup.SetLengthText(row, e.Text) : setup.SetDecimalText(row, e.Text);
    EXPECT_EQ(e.Accepted, accepted) << e.Text;
    EXPECT_EQ(e.Expected, e.Length ? row.Length : row.Decimal) << e.Text;
  }
  // Any accepted entry marks the row as Changed.
  EXPECT_TRUE(row.Changed);
}

TEST_F(ConversionSetup, AnotherTargetTypeReclampsTheNumbers) {
  TConversionSetup setup(m_D.Defs, m_D.Users);
  TPrevodSadyMap& map = *setup.Map(1, 2);
  TPrevodSadyMapDataType& row = *map.FindRow(1);  // VarChar, length 100
  // A type id that is not among the target definition's types is refused, and the type and Changed
  // flag stay as they were.
  EXPECT_FALSE(setup.SetTarget(map, row, 30));    // a Gamma type is not a Beta type
  EXPECT_EQ(20, row.IdToDataType);
  EXPECT_FALSE(row.Changed);
  EXPECT_TRUE(setup.SetTarget(map, row, 21));
  EXPECT_EQ(21, row.IdToDataType);
  EXPECT_EQ(m_D.Beta->DataTypes.FindById(21), row.ToType);
  // The length of 100 is clamped into the new type's range, giving 38.
  EXPECT_EQ(38, row.Length);
  EXPECT_EQ(-1, row.Decimal);  // keep stays keep
  EXPECT_TRUE(row.Changed);
}

// Store keeps a map only while it has a Changed row, and stores only those rows. (2,1) lost its
// only changed row and is deleted, while (1,2) keeps just the edited row 2. Untouched (1,3) stays
// as saved, (2,3) is new, and untouched (3,2) never appears.
TEST_F(ConversionSetup, OkDeletesUnchangedMapsAndStoresChangedRows) {
  TListPrevodSady& saved = m_D.Users.ConversionMaps.List;
  saved.AddMap(1, 2)->DataTypes.AddRow(4, 20, 7, -1)->Changed = true;
  saved.AddMap(2, 1)->DataTypes.AddRow(20, 1, -1, -1)->Changed = true;
  saved.AddMap(1, 3)->DataTypes.AddRow(3, 30, 12, -1)->Changed = true;

  TConversionSetup setup(m_D.Defs, m_D.Users);
  // (1,2): the saved row unmarked, another row edited.
  setup.SetChanged(*setup.Map(1, 2)->FindRow(4), false);
  ASSERT_TRUE(setup.SetLengthText(*setup.Map(1, 2)->FindRow(2), "60"));
  // (2,1): no changed row any longer.
  setup.SetChanged(*setup.Map(2, 1)->FindRow(20), false);
  // (2,3): a new map.
  ASSERT_TRUE(setup.SetTarget(*setup.Map(2, 3), *setup.Map(2, 3)->FindRow(22), 30));
  // (1,3) untouched: its saved row is still changed. (3,2) untouched: no map.
  setup.Store(m_D.Users.ConversionMaps);

  EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {2, 3}}), Pairs(saved));
  const TPrevodSadyMap* m12 = saved.FindMap(1, 2);
  ASSERT_EQ(1, m12->DataTypes.Count());
  EXPECT_EQ(2, m12->DataTypes[0]->IdFromDataType);
  EXPECT_EQ(20, m12->DataTypes[0]->IdToDataType);
  EXPECT_EQ(60, m12->DataTypes[0]->Length);
  const TPrevodSadyMap* m13 = saved.FindMap(1, 3);
  ASSERT_EQ(1, m13->DataTypes.Count());
  EXPECT_EQ(12, m13->DataTypes[0]->Length);
  const TPrevodSadyMap* m23 = saved.FindMap(2, 3);
  ASSERT_EQ(1, m23->DataTypes.Count());
  EXPECT_EQ(22, m23->DataTypes[0]->IdFromDataType);
  EXPECT_EQ(30, m23->DataTypes[0]->IdToDataType);
  EXPECT_EQ(m_D.Defs.ById(3)->DataTypes.FindById(30), m23->DataTypes[0]->ToType);
}

std::string ReadFile(const fs::path& path) {
  // Reads in binary mode so the two files can be compared byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(ConversionSetup, OkWritesTheUserFileAndTheMapsReadBack) {
  std::random_device random;
  // A random suffix keeps repeated or parallel runs from sharing a directory.
  const fs::path dir = fs::temp_directory_path() / ("veltrand_setup_" + std::to_string(random()));
  fs::create_directories(dir);
  TConversionSetup setup(m_D.Defs, m_D.Users);
  ASSERT_TRUE(setup.SetDecimalText(*setup.Map(1, 2)->FindRow(3), "4"));
  ASSERT_TRUE(setup.SetTarget(*setup.Map(3, 1), *setup.Map(3, 1)->FindRow(30), 2));
  // Stores the changed maps into m_D.Users and writes the file. Only (1,2) and (3,1) hold changed
  // rows, so two maps are expected back.
  ConfirmConversionSetup(setup, m_D.Users, (dir / "user.qut").string());

  TCustomList_Sady reread;
  LoadUserDefinitionFile((dir / "user.qut").string(), m_D.Defs, reread);
  // The maps read back compare equal to the stored ones, and their rows get their type pointers
  // resolved again.
  EXPECT_TRUE(reread.ConversionMaps.SameAs(m_D.Users.ConversionMaps));
  ASSERT_EQ(2, reread.ConversionMaps.List.Count());
  const TPrevodSadyMapDataType* row = reread.ConversionMaps.FindMap(1, 2)->FindRow(3);
  ASSERT_NE(nullptr, row);
  EXPECT_EQ(4, row->Decimal);
  EXPECT_TRUE(row->Changed);
  EXPECT_EQ(m_D.Alpha->DataTypes.FindById(3), row->FromType);
  EXPECT_EQ(m_D.Beta->DataTypes.FindById(21), row->ToType);

  SaveUserDefinitionFile((dir / "again.qut").string(), reread);
  // Saving what was read gives the same bytes, so a load-and-save round trip is stable.
  EXPECT_EQ(ReadFile(dir / "user.qut"), ReadFile(dir / "again.qut"));
  fs::remove_all(dir);
}

}  // namespace
