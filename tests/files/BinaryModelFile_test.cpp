/*
 * Checks the binary model format in both directions: the writer's exact bytes, the order of record
 * kinds and of model-record fields, and round trips of model properties. It also covers how the
 * reader handles unknown tags, cut-off files, records left open, missing GUIDs and inflated object
 * counts. Hand-made inputs come from TRecordBuilder, which appends tags and typed values to one
 * TStreamy, and from FileWith, which puts the given records after an empty model record and an
 * empty stamp record and can leave off the end mark. ReadError turns the reader's runtime_error
 * into its message, so an empty result means the bytes read. Fixtures on disk, an older file and
 * the fuzz inputs, are found under the test data directory.
 */
#include "files/BinaryModelFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Dates.h"
#include "core/model.h"
#include "files/BinaryModelRecords.h"
#include "platform/Format.h"
#include "support/ScriptedUserInteraction.h"

namespace {

std::string ReadFileBytes(const std::filesystem::path& path) {
  // Binary mode, so no byte is changed by newline translation before the reader sees it.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path DataDir() {
  // The directory comes from the build through the VELTRAND_TEST_DATA_DIR macro; the fixture paths
  // below are built from it.
  return std::filesystem::path(VELTRAND_TEST_DATA_DIR);
}

// The message of the error that reading the bytes raises, or "" when they read.
std::string ReadError(const std::string& bytes) {
  TModel model;
  try {
    // The model is thrown away; only whether reading throws, and with what text, matters here.
    ReadBinaryModel(model, bytes);
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "";
}

// Stream helpers for hand-made records.
struct TRecordBuilder {
  // Every builder call appends to this one stream and returns the builder, so a record is written
  // as one chain of calls.
  TStreamy S;
  // A tag with no value, used to open and to close records.
  TRecordBuilder& Tag(std::uint16_t t) {
    S.WriteTag(t);
    return *this;
  }
  // Tag first, then the value, the order each field has in the expected bytes of
  // ObjectRecordLayoutIsExact.
  TRecordBuilder& I32(std::uint16_t t, std::int32_t v) {
    S.WriteTag(t);
    S.WriteI32(v);
    return *this;
  }
  TRecordBuilder& Str(std::uint16_t t, const std::string& v) {
    S.WriteTag(t);
    S.WriteString(v);
    return *this;
  }
  TRecordBuilder& Byte(std::uint16_t t, std::uint8_t v) {
    S.WriteTag(t);
    S.WriteByte(v);
    return *this;
  }
  std::string Bytes() const { return S.Bytes(); }
};

// A minimal file: an empty model record, an empty stamp record, then the given records.
std::string FileWith(const std::string& records, bool endTag = true) {
  TRecordBuilder b;
  b.Tag(2).Tag(501).Tag(3).Tag(501);
  std::string bytes = b.Bytes() + records;
  // The explicit length keeps the embedded zero byte that a plain C-string constructor would stop
  // at.
  if (endTag) bytes += std::string("\x01\x00", 2);
  return bytes;
}

TEST(BinaryModelFileTest, EmptyModelWritesModelRecordStampRecordAndEndOnly) {
  TModel model;
  std::string bytes = WriteBinaryModel(model);

  // The tail is built separately from the same stamp writers, so the test pins where the stamp
  // record sits without restating its fields.
  TStreamy stamp;
  stamp.WriteTag(3);
  WriteBaseFields(stamp, model.Stamp);
  StampRecordFormat().WriteFields(stamp, model.Stamp, {});
  stamp.WriteTag(501);
  stamp.WriteTag(1);
  const std::string& tail = stamp.Bytes();

  // Keeps the offsets below inside the string, so substr cannot run past its start.
  ASSERT_GT(bytes.size(), tail.size() + 4);
  EXPECT_EQ(std::string("\x02\x00", 2), bytes.substr(0, 2));
  EXPECT_EQ(tail, bytes.substr(bytes.size() - tail.size()));
  // Only the first two bytes, the stamp tail and the two bytes just before it are pinned; the
  // model fields in between are checked by ModelRecordFieldsAreWrittenInTheirOrder.
  EXPECT_EQ(std::string("\xF5\x01", 2), bytes.substr(bytes.size() - tail.size() - 2, 2));
}

TEST(BinaryModelFileTest, ObjectRecordLayoutIsExact) {
  TModel model;
  TUser* u = model.Users.AddNew();
  u->Name = "U";
  u->UserName = "bob";
  u->Description = "d";
  u->Generate = false;
  u->GUID = *StringToGuid("{00112233-4455-6677-8899-AABBCCDDEEFF}");

  TStreamy out;
  // RecordKindOf(134) gives the record kind whose writer is used for this user. The labels show
  // that notes (1003) are written before generate (1002), so the field order is not the tag order.
  RecordKindOf(134)->WriteRecord(out, *u, {});
  static const char kExpected[] =
      "\x86\x00"                                                                  // user record
      "\x58\x02\x01\x00\x00\x00"                                                  // 600 ID 1
      "\x59\x02\x02\x00\x00\x00U\x00"                                             // 601 Name
      "\x5a\x02\x33\x22\x11\x00\x55\x44\x77\x66\x88\x99\xaa\xbb\xcc\xdd\xee\xff"  // 602
      "\xe8\x03\x04\x00\x00\x00"
      "bob\x00"  // 1000 user name
      "\xe9\x03\x02\x00\x00\x00"
      "d\x00"                         // 1001 description
      "\xeb\x03\x01\x00\x00\x00\x00"  // 1003 notes
      "\xea\x03\x00"                  // 1002 generate
      "\xf5\x01";                     // 501
  // Subtracting one drops the literal's closing zero, and the explicit length keeps the zeros
  // inside the expected bytes.
  EXPECT_EQ(std::string(kExpected, sizeof kExpected - 1), out.Bytes());
}

TEST(BinaryModelFileTest, ListsAreWrittenInFileOrder) {
  // This is the order in which the writer emits the lists. It is not sorted by tag: 126 follows
  // 128, and 131 comes before 129.
  const std::uint16_t expected[] = {103, 104, 105, 106, 107, 108, 109, 110, 113,
                                    115, 120, 121, 122, 123, 125, 127, 128, 126,
                                    131, 129, 130, 132, 133, 134, 135, 136, 137};
  // The size is asserted first, so the loop never indexes past the expected table.
  ASSERT_EQ(std::size(expected), RecordKinds().size());
  for (std::size_t i = 0; i < RecordKinds().size(); ++i)
    EXPECT_EQ(expected[i], RecordKinds()[i]->RecordTag()) << "position " << i;
}

// The tags of the model record in the order they were written.
std::vector<std::uint16_t> ModelRecordTags(const std::string& bytes) {
  TStreamy in(bytes);
  // The reading starts at the model record's tag, then takes fields until 501 closes the record.
  EXPECT_EQ(2, in.ReadTag());
  TModel scratch;
  std::vector<std::uint16_t> tags;
  for (std::uint16_t tag = in.ReadTag(); tag != 501; tag = in.ReadTag()) {
    tags.push_back(tag);
    // ReadField both consumes the value and says whether the tag is known. After an unknown tag
    // the stream position is unreliable, so the loop stops instead of reading on.
    if (!ModelRecordFormat().ReadField(in, scratch, tag)) {
      ADD_FAILURE() << "unreadable tag " << tag;
      break;
    }
  }
  return tags;
}

// Both ends are included: Range(1004, 1010) gives seven tags.
std::vector<std::uint16_t> Range(std::uint16_t from, std::uint16_t to) {
  std::vector<std::uint16_t> r;
  for (std::uint16_t t = from; t <= to; ++t) r.push_back(t);
  return r;
}

// A default model writes each of these tags exactly once, so the joined pieces are the complete
// written order, including the out-of-line tags 1065, 1054 and 1082.
TEST(BinaryModelFileTest, ModelRecordFieldsAreWrittenInTheirOrder) {
  std::vector<std::vector<std::uint16_t>> parts = {{1001, 1065, 1053, 1003, 1100, 1101},
                                                   Range(1004, 1010),
                                                   {1039, 1040, 1050, 1051, 1058, 1012, 1011},
                                                   Range(1013, 1023),
                                                   {1024, 1025},
                                                   Range(1026, 1030),
                                                   Range(1031, 1034),
                                                   Range(1036, 1038),
                                                   {1052},
                                                   Range(1055, 1057),
                                                   {1035, 1066},
                                                   Range(1059, 1064),
                                                   {1082},
                                                   Range(1067, 1075),
                                                   {1084, 1086, 1078, 1083, 1079, 1080, 1081, 1085},
                                                   Range(1087, 1089),
                                                   Range(1090, 1099),
                                                   Range(1102, 1104),
                                                   {1054}};
  std::vector<std::uint16_t> expected;
  for (const auto& p : parts) expected.insert(expected.end(), p.begin(), p.end());

  TModel model;
  EXPECT_EQ(expected, ModelRecordTags(WriteBinaryModel(model)));
}

TEST(BinaryModelFileTest, ModelPropertiesRoundTrip) {
  TModel model;
  // Each property gets a value other than its default, so a field the reader skipped or took from
  // another tag would show in the checks below.
  model.DatabaseId = 12;
  model.Display.Font = {"Tahoma", 11, 238, 0, fsItalic};
  model.SecondFont = {"Verdana", 7, 1, 0, fsBold | fsStrikeOut};
  model.Display.Color = 0x123456;
  model.Display.Zoom = 75;
  model.ScriptBefore = {"-- before", ""};
  model.RuleTableName = "T_%entname%";
  model.RulePKConstraintName = "PK_%tablename%";
  model.IdSubmod = 3;
  model.DriParDelSetNull = true;
  model.DriChildUpdRestrict = true;
  model.ViewsGener = true;
  model.EntityOthersGener = true;
  model.ScriptFileName = "out.sql";
  model.VerifyHints = true;
  model.VerifyErd = false;
  model.DesignerFlag = false;
  model.DesignerValue = 321;
  model.Display.GridSizeX = 70000;  // 32 bits in the model record
  model.Display.DisplayFKIndicator = false;
  model.DocFileName = "doc.html";
  model.SynchParciality = false;
  model.UserVariables.SetString("owner", "dba");
  TBinaryWriteOptions options;
  // The version text is written into the file and comes back as FileVersion.
  options.VersionText = "Veltrand 9.9";

  TModel read;
  ReadBinaryModel(read, WriteBinaryModel(model, options));
  EXPECT_EQ(12, read.DatabaseId);
  EXPECT_EQ(model.Display.Font, read.Display.Font);
  EXPECT_EQ(model.SecondFont, read.SecondFont);
  // ModelGuid is never set here: the model's own GUID must be carried through unchanged.
  EXPECT_EQ(model.ModelGuid, read.ModelGuid);
  EXPECT_EQ(0x123456u, read.Display.Color);
  EXPECT_EQ(75, read.Display.Zoom);
  EXPECT_EQ(model.ScriptBefore, read.ScriptBefore);
  EXPECT_EQ("T_%entname%", read.RuleTableName);
  EXPECT_EQ("PK_%tablename%", read.RulePKConstraintName);
  EXPECT_EQ(3, read.IdSubmod);
  EXPECT_TRUE(read.DriParDelSetNull);
  // Not set above: it shows that setting one rule flag does not read back as another.
  EXPECT_FALSE(read.DriParDelCascade);
  EXPECT_TRUE(read.DriChildUpdRestrict);
  EXPECT_TRUE(read.ViewsGener);
  EXPECT_TRUE(read.EntityOthersGener);
  EXPECT_EQ("out.sql", read.ScriptFileName);
  EXPECT_TRUE(read.VerifyHints);
  EXPECT_FALSE(read.VerifyErd);
  EXPECT_FALSE(read.DesignerFlag);
  EXPECT_EQ(321, read.DesignerValue);
  EXPECT_EQ(70000, read.Display.GridSizeX);
  EXPECT_FALSE(read.Display.DisplayFKIndicator);
  EXPECT_EQ("doc.html", read.DocFileName);
  EXPECT_FALSE(read.SynchParciality);
  EXPECT_EQ("dba", read.UserVariables.GetString("owner"));
  EXPECT_EQ("Veltrand 9.9", read.FileVersion);
}

// A signed 16-bit field holds 32767 as its largest value, which survives; 40000 does not fit, so
// it comes back as some other number.
TEST(BinaryModelFileTest, SubmodelGridSizeIsStoredIn16Bits) {
  TModel model;
  TSubmodel* s = model.Submodels.AddNew();
  s->Display.GridSizeX = 40000;
  s->Display.GridSizeY = 32767;
  TModel read;
  ReadBinaryModel(read, WriteBinaryModel(model));
  ASSERT_EQ(1, read.Submodels.Count());
  EXPECT_NE(40000, read.Submodels[0]->Display.GridSizeX);
  EXPECT_EQ(32767, read.Submodels[0]->Display.GridSizeY);
}

struct TTagErrorCase {
  const char* Name;
  std::string Bytes;
  const char* Message;
};

class BinaryModelTagErrorTest : public testing::TestWithParam<TTagErrorCase> {};

TEST_P(BinaryModelTagErrorTest, StopsWithTheClassAndTag) {
  // The whole message is compared. It names the class being read when the tag came and the tag's
  // number.
  EXPECT_EQ(GetParam().Message, ReadError(GetParam().Bytes));
}

// Tags are checked per record kind: 1050 and 1040 are model-record tags, yet they are refused
// inside an entity and an attribute record. A field after a closed record or before any record is
// reported against TModel, and 1105 lies just past the highest model tag the writer uses, 1104.
INSTANTIATE_TEST_SUITE_P(
    UnknownTags, BinaryModelTagErrorTest,
    testing::Values(
        TTagErrorCase{"FirstTagFour", std::string("\x04\x00\x01\x00", 4),
                      "In TModel SST occures an error on item no. 4"},
        TTagErrorCase{"NotesListRecord", FileWith(std::string("\x72\x00\xf5\x01", 4)),
                      "In TModel SST occures an error on item no. 114"},
        TTagErrorCase{"UnknownRecordTag", FileWith(std::string("\x6f\x00", 2)),
                      "In TModel SST occures an error on item no. 111"},
        TTagErrorCase{"UnknownEntityField",
                      FileWith(TRecordBuilder().Tag(103).I32(600, 1).I32(1050, 0).Tag(501).Bytes()),
                      "In TEntity SST occures an error on item no. 1050"},
        TTagErrorCase{"UnknownAttributeField",
                      FileWith(TRecordBuilder().Tag(104).I32(1040, 0).Tag(501).Bytes()),
                      "In TAttribute SST occures an error on item no. 1040"},
        TTagErrorCase{"UnknownModelField", std::string("\x02\x00\x51\x04", 4),
                      "In TModel SST occures an error on item no. 1105"},
        TTagErrorCase{"UnknownStampField",
                      TRecordBuilder().Tag(2).Tag(501).Tag(3).I32(1009, 0).Bytes(),
                      "In TRazitko SST occures an error on item no. 1009"},
        TTagErrorCase{"FieldOutsideAnyRecord",
                      FileWith(TRecordBuilder().Tag(103).Tag(501).I32(600, 3).Bytes()),
                      "In TModel SST occures an error on item no. 600"},
        TTagErrorCase{"FieldBeforeAnyRecord", TRecordBuilder().I32(1000, 0).Bytes(),
                      "In TModel SST occures an error on item no. 1000"}),
    [](const auto& tc) { return std::string(tc.param.Name); });

TEST(BinaryModelFileTest, FileWithoutEndMarkIsIncomplete) {
  std::string message =
      ReadError(FileWith(TRecordBuilder().Tag(103).I32(600, 1).Tag(501).Bytes(), false));
  // Only the word incomplete is required in the message, not its exact text.
  EXPECT_NE(std::string::npos, message.find("incomplete")) << message;
}

// The same user fields in reverse order must read into an equal object, so the reader dispatches
// on each tag and not on its position.
TEST(BinaryModelFileTest, FieldsInAnotherOrderReadTheSame) {
  TRecordBuilder forward, backward;
  forward.Tag(134)
      .I32(600, 4)
      .Str(601, "U")
      .Str(1000, "bob")
      .Str(1001, "d")
      .Str(1003, "n")
      .Byte(1002, 0)
      .Tag(501);
  backward.Tag(134)
      .Byte(1002, 0)
      .Str(1003, "n")
      .Str(1001, "d")
      .Str(1000, "bob")
      .Str(601, "U")
      .I32(600, 4)
      .Tag(501);
  TModel a, b;
  ReadBinaryModel(a, FileWith(forward.Bytes()));
  ReadBinaryModel(b, FileWith(backward.Bytes()));
  ASSERT_EQ(1, a.Users.Count());
  ASSERT_EQ(1, b.Users.Count());
  EXPECT_TRUE(a.Users[0]->SameAs(*b.Users[0]));
  EXPECT_EQ("bob", b.Users[0]->UserName);
  EXPECT_EQ("n", b.Users[0]->Notes);
  EXPECT_FALSE(b.Users[0]->Generate);
  EXPECT_EQ(4, b.Users[0]->ID);
}

TEST(BinaryModelFileTest, LastIdFollowsTheHighestStoredIdentifier) {
  TRecordBuilder r;
  // The IDs arrive as 3, 9, 4. LastId takes the highest, 9, not the last, and the next new
  // attribute gets 10. Entities, of which none were read, keep 0.
  for (int id : {3, 9, 4}) r.Tag(104).I32(600, id).I32(1000, 1).Tag(501);
  TModel model;
  ReadBinaryModel(model, FileWith(r.Bytes()));
  EXPECT_EQ(9, model.Attributes.LastId);
  EXPECT_EQ(10, model.Attributes.AddNew()->ID);
  EXPECT_EQ(0, model.Entities.LastId);
}

TEST(BinaryModelFileTest, RecordLeftOpenIsReportedOnceAndAbandoned) {
  // Collects the texts the reader shows the user while reading.
  TScriptedUserInteraction ui;
  TRecordBuilder r;
  // The second and third openings each find an unclosed record. The test expects one message, and
  // only the record with ID 3, which is closed by 501, is kept.
  r.Tag(103)
      .I32(600, 1)  // never closed
      .Tag(103)
      .I32(600, 2)  // never closed either
      .Tag(103)
      .I32(600, 3)
      .Tag(501);
  TModel model;
  ReadBinaryModel(model, FileWith(r.Bytes()));
  ASSERT_EQ(1, model.Entities.Count());
  EXPECT_EQ(3, model.Entities[0]->ID);
  EXPECT_EQ(std::vector<std::string>{"Error, SSTwrk is already filled TList_entity"}, ui.Texts());
}

TEST(BinaryModelFileTest, RecordCutOffByTheEndTagIsDropped) {
  TModel model;
  // A record still open when the end mark comes is neither added nor kept as the list's work item.
  ReadBinaryModel(model, FileWith(TRecordBuilder().Tag(103).I32(600, 1).Bytes()));
  EXPECT_EQ(0, model.Entities.Count());
  EXPECT_EQ(nullptr, model.Entities.WorkItem);
}

TEST(BinaryModelFileTest, SavingSetsTheStampsModifiedDate) {
  TModel model;
  model.Stamp.Modified = 100.0;
  TDateTime before = Now();
  // Writing updates the Modified date of the model that is passed in, so the value checked is the
  // one stamped now and no longer 100.0.
  std::string bytes = WriteBinaryModel(model);
  TDateTime after = Now();
  EXPECT_LE(before, model.Stamp.Modified);
  EXPECT_GE(after, model.Stamp.Modified);
  TModel read;
  ReadBinaryModel(read, bytes);
  // The new date must come back exactly, with no rounding in the file.
  EXPECT_EQ(model.Stamp.Modified, read.Stamp.Modified);
}

TEST(BinaryModelFileTest, TextOf10000CharactersReadsBackWith9999) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  e->TableName = std::string(10000, 'T');
  TModel read;
  // After a round trip a 10000-character text keeps its first 9999 characters.
  ReadBinaryModel(read, WriteBinaryModel(model));
  ASSERT_EQ(1, read.Entities.Count());
  EXPECT_EQ(std::string(9999, 'T'), read.Entities[0]->TableName);
}

TEST(BinaryModelFileTest, FurtherForeignKeySourcesSurvive) {
  TModel model;
  TAttribute* a = model.Attributes.AddNew();
  // Three sources are used, so every further source after the first is written as well; the
  // comparison also checks their order.
  a->AddSource({1, 2, 3});
  a->AddSource({4, 5, 6});
  a->AddSource({7, 8, 9});
  TModel read;
  ReadBinaryModel(read, WriteBinaryModel(model));
  ASSERT_EQ(1, read.Attributes.Count());
  EXPECT_EQ(a->Sources(), read.Attributes[0]->Sources());
}

TEST(BinaryModelFileTest, ModelVariablesAreParsedAfterReading) {
  TModel model;
  model.UserVariables.Lines = {"owner dba", "Schema sales", "  OWNER  sys  "};
  TModel read;
  ReadBinaryModel(read, WriteBinaryModel(model));
  ASSERT_TRUE(read.UserVariables.Parsed());
  // A repeated name (letter case and blanks aside) keeps its first place and the last value.
  ASSERT_EQ(2, read.UserVariables.Count());
  EXPECT_EQ("owner", read.UserVariables.Item(0).Name);
  EXPECT_EQ("sys", read.UserVariables.GetString("Owner"));
  EXPECT_EQ("sales", read.UserVariables.GetString("schema"));
}

TEST(BinaryModelFileTest, EveryTruncationEndsWithAMessage) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  // The model holds list-valued fields (description lines, points, a to-do text), so the cuts also
  // fall inside lists and long values.
  e->Description = {"one", "two"};
  TRelace* r = model.Relations.AddNew();
  r->Points = {{1, 2}, {3, 4}};
  model.ToDoItems.AddNew()->Text = {"todo"};
  std::string bytes = WriteBinaryModel(model);
  // Each prefix, from the empty string to one byte short, must fail with a message, while the
  // whole file must read with none.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    std::string message = ReadError(bytes.substr(0, n));
    EXPECT_FALSE(message.empty()) << "a file cut at byte " << n << " was accepted";
  }
  EXPECT_EQ("", ReadError(bytes));
}

TEST(BinaryModelFileTest, OlderRecordsFixture) {
  TModel model;
  // The file was written in the older record format. Its font charset is absent and falls back to
  // TFont's default; its non-ASCII texts come back as the UTF-8 bytes given below.
  ReadBinaryModel(model, ReadFileBytes(DataDir() / "binary" / "old_records.qer"));

  EXPECT_EQ(7, model.DatabaseId);
  EXPECT_EQ("Courier New", model.Display.Font.Name);
  EXPECT_EQ(9, model.Display.Font.Size);
  EXPECT_TRUE(model.Display.Font.Has(fsBold));
  EXPECT_EQ(TFont().Charset, model.Display.Font.Charset);
  EXPECT_EQ("%parententityname%_%childentityname%", model.RuleRelName);
  EXPECT_EQ("Project caf\xC3\xA9", model.Stamp.ProjectName);

  ASSERT_EQ(1, model.Entities.Count());
  EXPECT_EQ(5, model.Entities[0]->ID);
  EXPECT_EQ("CUSTOMER", model.Entities[0]->TableName);

  ASSERT_EQ(2, model.Attributes.Count());
  const TAttribute* id = model.Attributes[0];
  EXPECT_EQ(3, id->ID);
  EXPECT_EQ("CustId", id->Name);
  EXPECT_EQ("CUST_ID", id->ColName);
  EXPECT_EQ(5, id->EntityId);
  EXPECT_TRUE(id->PK);
  EXPECT_EQ("Kunden-Nr. \xC3\xBC", id->Description);
  EXPECT_EQ(0, id->Length);
  const TAttribute* name = model.Attributes[1];
  EXPECT_EQ(9, name->ID);
  EXPECT_EQ(40, name->Length);
  // LastId follows the highest stored ID, 9, from the second attribute.
  EXPECT_EQ(9, model.Attributes.LastId);
}

// The fuzzer's seeds and the inputs it found (kept as tests/data/fuzz/binary_model_*): each
// reads, or ends with the reader's message; a model that reads writes a file that reads again.
TEST(BinaryModelFileTest, FuzzFixturesReadOrFailCleanly) {
  std::vector<std::filesystem::path> files;
  // The seed corpus lies beside the test data; the inputs found later sit in the data's fuzz
  // folder, with names that begin with binary_model_.
  for (const auto& entry :
       std::filesystem::directory_iterator(DataDir() / ".." / "fuzz" / "corpus" / "binary_model"))
    files.push_back(entry.path());
  for (const auto& entry : std::filesystem::directory_iterator(DataDir() / "fuzz"))
    if (entry.path().filename().string().rfind("binary_model_", 0) == 0)
      files.push_back(entry.path());
  // At least two files are required, so an empty or moved directory cannot pass without reading
  // anything.
  ASSERT_LE(2u, files.size());
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    TModel model;
    try {
      ReadBinaryModel(model, ReadFileBytes(path));
    } catch (const EStreamError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find("model file")) << e.what();
      continue;
    } catch (const EBinaryModelError& e) {
      EXPECT_NE(std::string(), e.what());
      continue;
    }
    TModel again;
    // A model that was accepted must write a file that reads again.
    EXPECT_NO_THROW(ReadBinaryModel(again, WriteBinaryModel(model)));
  }
}

// Objects read take the GUID stored in their record; a record without one gets a new GUID
// of its own.
TEST(BinaryModelFileTest, ObjectsKeepTheirStoredGuidsAndRecordsWithoutOneGetNewOnes) {
  TModel model;
  const TGuid first = model.Entities.AddNew()->GUID;
  const TGuid second = model.Attributes.AddNew()->GUID;
  TModel read;
  ReadBinaryModel(read, WriteBinaryModel(model));
  ASSERT_EQ(1, read.Entities.Count());
  ASSERT_EQ(1, read.Attributes.Count());
  // Objects read back keep the GUIDs they were created with.
  EXPECT_EQ(first, read.Entities[0]->GUID);
  EXPECT_EQ(second, read.Attributes[0]->GUID);

  TRecordBuilder r;
  // Two entity records that carry only an ID: each must get its own non-null GUID.
  r.Tag(103).I32(600, 1).Tag(501).Tag(103).I32(600, 2).Tag(501);
  TModel bare;
  ReadBinaryModel(bare, FileWith(r.Bytes()));
  ASSERT_EQ(2, bare.Entities.Count());
  EXPECT_FALSE(bare.Entities[0]->GUID.IsNull());
  EXPECT_FALSE(bare.Entities[1]->GUID.IsNull());
  EXPECT_NE(bare.Entities[0]->GUID, bare.Entities[1]->GUID);
  // Objects created after reading draw their GUIDs again.
  EXPECT_FALSE(bare.Entities.AddNew()->GUID.IsNull());
}

// Four bytes of record tags make an object of several hundred bytes: a file of empty
// records is refused before its objects outgrow a small multiple of the file's size.
TEST(BinaryModelFileTest, EmptyRecordsCannotClaimMemoryFarBeyondTheFileSize) {
  TRecordBuilder r;
  // 100000 empty attribute records of four bytes each. The whole file stays under 500000 bytes and
  // must be refused with the exact message below.
  for (int i = 0; i < 100000; ++i) r.Tag(104).Tag(501);
  const std::string bytes = FileWith(r.Bytes());
  ASSERT_GT(500000u, bytes.size());
  const std::string message = ReadError(bytes);
  // Format receives the size as long long to match %d, and the message must name the exact byte
  // count.
  EXPECT_EQ(Format("The model file is damaged: its %d bytes describe more objects than a file "
                   "of that size can hold.",
                   static_cast<long long>(bytes.size())),
            message);
}

// Even the tersest real model (short names, no descriptions) stays well within that bound.
TEST(BinaryModelFileTest, RealModelsStayWellWithinTheObjectBound) {
  TModel model;
  // 300 entities with 20 attributes each, 6000 attributes in all, with one-letter names and no
  // descriptions. This makes the file as small as possible for its objects.
  for (int i = 0; i < 300; ++i) {
    TEntity* e = model.Entities.AddNew();
    e->Name = e->TableName = "E";
    for (int k = 0; k < 20; ++k) {
      TAttribute* a = model.Attributes.AddNew();
      a->EntityId = e->ID;
      a->Name = a->ColName = "A";
    }
  }
  const std::string bytes = WriteBinaryModel(model);
  const std::size_t objectBytes = 300 * sizeof(TEntity) + 6000 * sizeof(TAttribute);
  // The in-memory size of the objects must stay below 16/3 of the file's size, a margin the
  // reader's bound must leave free.
  EXPECT_LT(objectBytes * 3, 16 * bytes.size()) << objectBytes << " for " << bytes.size();
  TModel read;
  ASSERT_NO_THROW(ReadBinaryModel(read, bytes));
  EXPECT_EQ(6000, read.Attributes.Count());
}

TEST(BinaryModelFileTest, QerFilesCarryTheBinaryExtensionAfterReading) {
  struct {
    const char* In;
    const char* Out;
  } cases[] = {{"/m/model.qer", "/m/model.qel"},   {"/m/MODEL.QER", "/m/MODEL.qel"},
               {"/m/model.qel", "/m/model.qel"},   {"/m/model.qex", "/m/model.qex"},
               {"/m/model.qerx", "/m/model.qerx"}, {"/m/qer", "/m/qer"}};
  // Only a final .qer, in any case, becomes a lower-case .qel, and the rest of the name keeps its
  // case. Other extensions, .qerx and a file named just qer are left as they are.
  for (const auto& c : cases) EXPECT_EQ(c.Out, BinaryModelFileNameAfterRead(c.In)) << c.In;
}

}  // namespace
