/*
 * Checks that a model survives a binary write and read, comparing a fully populated fixture model
 * with what the binary reader rebuilds from its bytes. The fixture builds the model, writes it,
 * reads it back, and only then clears on the original the fields the binary form is known not to
 * carry. The tests then compare objects, model properties and user variables, and check that
 * rewriting the read model gives nearly the same bytes. A second group runs XML through binary and
 * back, and writes a real file that is loaded again by its extension.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "files/BinaryModelFile.h"
#include "files/ModelFiles.h"
#include "files/XmlModelFile.h"
#include "support/FullModel.h"

namespace {

// Clears on the original what the binary form does not carry, so that the comparison
// shows everything else survived.
void DropFieldsTheBinaryFormLoses(TModel& m) {
  // Ordinals are zeroed because the reader leaves them at zero, as AlternateKeyOrdinalIsNotCarried
  // checks; otherwise ExpectSameObjects would report every alternate key as different.
  for (TAlterKey* k : m.AlterKeys) k->Ordinal = 0;
  for (TUserEdit* u : m.UserEdits) u->PackageGUID.clear();
}

// SetUp's order matters: the bytes come from the full model, and the lost fields are cleared on
// the original only after reading, so the comparison skips them without changing what was written.
class BinaryModelRoundTripTest : public testing::Test {
 protected:
  void SetUp() override {
    BuildFullModel(m_Original);
    TBinaryWriteOptions options;
    // Passing the original's version text lets FileVersion come back equal, as checked at the end
    // of StampAndModelPropertiesComeBack.
    options.VersionText = m_Original.FileVersion;
    m_Bytes = WriteBinaryModel(m_Original, options);
    ReadBinaryModel(m_Read, m_Bytes);
    DropFieldsTheBinaryFormLoses(m_Original);
  }

  TModel m_Original;
  TModel m_Read;
  std::string m_Bytes;
};

TEST_F(BinaryModelRoundTripTest, EveryObjectComesBackEqualWithItsIdentifiers) {
  // Every list but Poznamky must hold objects, so the object comparison really covers each kind
  // rather than passing on empty lists.
  for (TListCleared* list : m_Original.AllLists())
    if (list != &m_Original.Poznamky) {
      EXPECT_FALSE(list->Empty()) << list->ListClassName() << " is not exercised";
    }
  ExpectSameObjects(m_Original, m_Read);
}

TEST_F(BinaryModelRoundTripTest, StampAndModelPropertiesComeBack) {
  // The GUID is checked on its own alongside SameAs.
  EXPECT_TRUE(m_Original.Stamp.SameAs(m_Read.Stamp));
  EXPECT_EQ(m_Original.Stamp.GUID, m_Read.Stamp.GUID);
  const TModel& o = m_Original;
  const TModel& r = m_Read;
  EXPECT_EQ(o.DatabaseId, r.DatabaseId);
  EXPECT_EQ(o.ModelGuid, r.ModelGuid);
  EXPECT_EQ(o.Display.Font, r.Display.Font);
  EXPECT_EQ(o.SecondFont, r.SecondFont);
  EXPECT_EQ(o.ScriptBefore, r.ScriptBefore);
  EXPECT_EQ(o.ScriptAfter, r.ScriptAfter);
  EXPECT_EQ(o.Display.Zoom, r.Display.Zoom);
  EXPECT_EQ(o.Display.Color, r.Display.Color);
  EXPECT_EQ(o.DefaultIndependentEntityColor, r.DefaultIndependentEntityColor);
  EXPECT_EQ(o.DefaultDependentEntityColor, r.DefaultDependentEntityColor);
  // std::tie compares the members as one tuple, so a failure prints every value of the group at
  // once.
  EXPECT_EQ(std::tie(o.Display.Shadow, o.Display.FullRoleName, o.Display.DisplayLevel,
                     o.Display.PhysicalView),
            std::tie(r.Display.Shadow, r.Display.FullRoleName, r.Display.DisplayLevel,
                     r.Display.PhysicalView));
  EXPECT_EQ(
      std::tie(o.Display.AlignInColumns, o.Display.DisplayIndexes, o.Display.DisplayRelationNames,
               o.Display.SyntaxHighlighting, o.Display.DisplayUserType,
               o.Display.StraightRelationLines, o.Display.DisplayGrid, o.Display.SnapToGrid,
               o.Display.GridSizeX, o.Display.GridSizeY, o.Display.DisplayPKIndicator,
               o.Display.DisplayFKIndicator),
      std::tie(r.Display.AlignInColumns, r.Display.DisplayIndexes, r.Display.DisplayRelationNames,
               r.Display.SyntaxHighlighting, r.Display.DisplayUserType,
               r.Display.StraightRelationLines, r.Display.DisplayGrid, r.Display.SnapToGrid,
               r.Display.GridSizeX, r.Display.GridSizeY, r.Display.DisplayPKIndicator,
               r.Display.DisplayFKIndicator));
  EXPECT_EQ(std::tie(o.RuleTableName, o.RuleColName, o.RuleDictName, o.RulePKConstraintName,
                     o.RuleRelName, o.DefaultPhRelName, o.ScriptFileName, o.DocFileName),
            std::tie(r.RuleTableName, r.RuleColName, r.RuleDictName, r.RulePKConstraintName,
                     r.RuleRelName, r.DefaultPhRelName, r.ScriptFileName, r.DocFileName));
  EXPECT_EQ(
      std::tie(o.DriParUpdRestrict, o.DriParUpdCascade, o.DriParUpdSetNull, o.DriParUpdSetDefault,
               o.DriParDelRestrict, o.DriParDelCascade, o.DriParDelSetNull, o.DriParDelSetDefault,
               o.DriChildInsRestrict, o.DriChildUpdRestrict),
      std::tie(r.DriParUpdRestrict, r.DriParUpdCascade, r.DriParUpdSetNull, r.DriParUpdSetDefault,
               r.DriParDelRestrict, r.DriParDelCascade, r.DriParDelSetNull, r.DriParDelSetDefault,
               r.DriChildInsRestrict, r.DriChildUpdRestrict));
  EXPECT_EQ(
      std::tie(o.DropTablesGener, o.TriggersGener, o.IndexesGener, o.TablesGener,
               o.DropDomainsGener, o.DomainsGener, o.DictAsDomainsGener, o.DriGener,
               o.DropIndexesGener, o.DropTriggersGener, o.TriggersUserGener, o.PKGener,
               o.ScriptBeforeGener, o.ScriptAfterGener, o.AlterKeyGener, o.ProceduresGener,
               o.ViewsGener, o.PKAsConstraintGener, o.FKAsConstraintGener, o.EntityOthersGener),
      std::tie(r.DropTablesGener, r.TriggersGener, r.IndexesGener, r.TablesGener,
               r.DropDomainsGener, r.DomainsGener, r.DictAsDomainsGener, r.DriGener,
               r.DropIndexesGener, r.DropTriggersGener, r.TriggersUserGener, r.PKGener,
               r.ScriptBeforeGener, r.ScriptAfterGener, r.AlterKeyGener, r.ProceduresGener,
               r.ViewsGener, r.PKAsConstraintGener, r.FKAsConstraintGener, r.EntityOthersGener));
  EXPECT_EQ(
      std::tie(o.VerifyBasic, o.VerifyErd, o.VerifyRelationshipDuplicity, o.VerifyEntityDuplicity,
               o.VerifyDfd, o.VerifyDfdAgainstErd, o.VerifyWarnings, o.VerifyHints),
      std::tie(r.VerifyBasic, r.VerifyErd, r.VerifyRelationshipDuplicity, r.VerifyEntityDuplicity,
               r.VerifyDfd, r.VerifyDfdAgainstErd, r.VerifyWarnings, r.VerifyHints));
  EXPECT_EQ(
      std::tie(o.Synchronization, o.SynchParciality, o.IdSubmod, o.DesignerFlag, o.DesignerValue),
      std::tie(r.Synchronization, r.SynchParciality, r.IdSubmod, r.DesignerFlag, r.DesignerValue));
  EXPECT_EQ(o.FileVersion, r.FileVersion);
  // The stored lines must match, and the read side must also have parsed them, not just kept the
  // raw text.
  EXPECT_EQ(m_Original.UserVariables.StoredLines(), m_Read.UserVariables.StoredLines());
  EXPECT_TRUE(m_Read.UserVariables.Parsed());
}

// SameAs leaves the user variables out; the kinds whose records carry them keep them.
TEST_F(BinaryModelRoundTripTest, UserVariablesOfObjectsComeBack) {
  // Counts objects whose original has user variables, so the test fails if the fixture gives none
  // and every comparison is empty against empty.
  int withVariables = 0;
  // A failed ASSERT inside the lambda returns from the lambda only, so the remaining lists are
  // still checked; pairing by index relies on the reader keeping the written order.
  auto check = [&withVariables](const TListCleared& original, const TListCleared& read) {
    ASSERT_EQ(original.Count(), read.Count());
    for (int i = 0; i < original.Count(); ++i) {
      TStrings lines = original.Items(i)->UserVariables.StoredLines();
      withVariables += !lines.empty();
      EXPECT_EQ(lines, read.Items(i)->UserVariables.StoredLines()) << original.ListClassName();
    }
  };
  check(m_Original.Entities, m_Read.Entities);
  check(m_Original.Attributes, m_Read.Attributes);
  check(m_Original.Indexes, m_Read.Indexes);
  check(m_Original.Relations, m_Read.Relations);
  check(m_Original.DictTypes, m_Read.DictTypes);
  check(m_Original.AlterKeys, m_Read.AlterKeys);
  check(m_Original.ToDoItems, m_Read.ToDoItems);
  EXPECT_LT(0, withVariables) << "the fixture should give some object user variables";
}

TEST_F(BinaryModelRoundTripTest, AlternateKeyOrdinalIsNotCarried) {
  // A fresh model is built because SetUp has already zeroed m_Original's ordinals.
  TModel fresh;
  BuildFullModel(fresh);
  ASSERT_FALSE(fresh.AlterKeys.Empty());
  bool anyOrdinal = false;
  for (TAlterKey* k : fresh.AlterKeys) anyOrdinal = anyOrdinal || k->Ordinal != 0;
  // Without a nonzero ordinal in the fixture, the zeros read back would prove nothing about the
  // binary form.
  ASSERT_TRUE(anyOrdinal) << "the fixture should give an alternate key an ordinal";
  for (TAlterKey* k : m_Read.AlterKeys) EXPECT_EQ(0, k->Ordinal);
}

TEST_F(BinaryModelRoundTripTest, WritingTheReadModelGivesTheSameBytesButTheDate) {
  TBinaryWriteOptions options;
  options.VersionText = m_Original.FileVersion;
  // Both stamps are zeroed before the rewrite; the test tolerates at most eight differing bytes
  // and puts them down to the modified date.
  m_Read.Stamp.Modified = 0;
  m_Original.Stamp.Modified = 0;
  std::string again = WriteBinaryModel(m_Read, options);
  // The sizes must match first; otherwise the byte loop could index past the end of m_Bytes.
  ASSERT_EQ(m_Bytes.size(), again.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < again.size(); ++i) differing += m_Bytes[i] != again[i];
  EXPECT_LE(differing, 8u) << "only the modified date may differ";
}

}  // namespace

namespace {

// The binary reader and writer as the formats of the save and load flows.
// XML -> binary -> XML gives the same text, but for what the binary form does not carry
// (the alternate keys' ordinals, zeroed beforehand; the default relationship colours) and
// the stamp's modified date, which a binary save sets.
TEST(BinaryModelFormatsTest, XmlThroughBinaryAndBackGivesTheSameText) {
  TModel original;
  BuildFullModel(original);
  // Ordinals are zeroed before the XML is written, so the text compared at the end never holds
  // values the binary pass would drop.
  for (TAlterKey* k : original.AlterKeys) k->Ordinal = 0;
  const std::string xml = WriteXmlModel(original);
  TModel fromXml;
  ReadXmlModel(fromXml, xml);
  TModel fromBinary;
  // No write options are given here, so the version read back is the writer's default, expected
  // below to be "2.15".
  ReadBinaryModel(fromBinary, WriteBinaryModel(fromXml));
  EXPECT_EQ("2.15", fromBinary.FileVersion);
  // Copying back the modified date and both default relationship colours removes exactly the
  // differences the binary pass causes, so any other mismatch in the XML text fails.
  fromBinary.Stamp.Modified = original.Stamp.Modified;
  fromBinary.DefaultIdentifyingRelationColor = original.DefaultIdentifyingRelationColor;
  fromBinary.DefaultNonIdentifyingRelationColor = original.DefaultNonIdentifyingRelationColor;
  EXPECT_EQ(xml, WriteXmlModel(fromBinary));
}

TEST(BinaryModelFormatsTest, WrittenToAFileAndReadBackByExtension) {
  namespace fs = std::filesystem;
  // The process id in the folder name keeps concurrent test runs from sharing one folder.
  fs::path folder = fs::temp_directory_path() / ("binfile_flow_" + std::to_string(::getpid()));
  fs::create_directories(folder);

  TModel original;
  BuildFullModel(original);
  const std::string file = (folder / "shop.qel").string();
  ReplaceFile(file, WriteBinaryModel(original), false);

  TModel loaded;
  // ReadModelFile picks the reader from the ".qel" extension; the entities are then matched by
  // index with SameAs.
  ReadModelFile(loaded, file);
  EXPECT_EQ(original.Entities.Count(), loaded.Entities.Count());
  EXPECT_EQ(original.Attributes.Count(), loaded.Attributes.Count());
  for (int i = 0; i < original.Entities.Count(); ++i)
    EXPECT_TRUE(original.Entities[i]->SameAs(*loaded.Entities[i]));

  // An older ".qer" file reads the same way.
  TModel older;
  // The same call accepts an older ".qer" file from the test data folder.
  ReadModelFile(older, (fs::path(VELTRAND_TEST_DATA_DIR) / "binary" / "old_records.qer").string());
  EXPECT_EQ(1, older.Entities.Count());
  // After loading, FileName carries the ".qel" extension rather than the ".qer" the model was read
  // from.
  EXPECT_EQ((fs::path(VELTRAND_TEST_DATA_DIR) / "binary" / "old_records.qel").string(),
            older.FileName);
  // Every check above is non-fatal, so the folder is removed even when they fail, unless a call
  // throws.
  fs::remove_all(folder);
}

}  // namespace
