// Reading the definition files at start-up, writing and re-reading the user definition
// file, and the failures that must leave the lists as they were.

#include "dbdef/DefinitionFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "core/model.h"
#include "dbdef/DefinitionError.h"
#include "dbdef/ModelDefs.h"
#include "files/XmlParser.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CRLF line ends unchanged, which the byte-for-byte comparisons of written files
// rely on.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Binary mode writes the text exactly, so fixture line ends reach the file unchanged.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Fixtures live in the dbdef subfolder of the test data folder set at build time.
std::string Fixture(const char* name) {
  return ReadFile(fs::path(VELTRAND_TEST_DATA_DIR) / "dbdef" / name);
}

class DefinitionFiles : public ::testing::Test {
 protected:
  // Each test gets its own randomly named temporary folder, with program and user subfolders. The
  // main fixture is copied into the program folder under the default definition file name, where
  // LoadAllDefinitions looks for it.
  void SetUp() override {
    std::random_device random;
    m_Dir = fs::temp_directory_path() / ("veltrand_dbdef_" + std::to_string(random()));
    fs::create_directories(m_Dir / "program");
    fs::create_directories(m_Dir / "user");
    WriteFile(Program("Veltrand.QDF"), Fixture("main.qdf"));
  }
  // The whole temporary folder is removed after each test, so written user files never carry over
  // to another test.
  void TearDown() override { fs::remove_all(m_Dir); }

  fs::path Program(const char* name) const { return m_Dir / "program" / name; }
  fs::path User(const char* name) const { return m_Dir / "user" / name; }

  // ReadAdditionalFiles decides whether extra files in the program folder are read as well. The
  // user file path points into the user subfolder, where the file is absent unless a test writes
  // it.
  TDefinitionLoadOptions Options(bool additional = false) const {
    TDefinitionLoadOptions o;
    o.ProgramFolder = (m_Dir / "program").string();
    o.ReadAdditionalFiles = additional;
    o.UserDefinitionFile = User("Veltrand.QUT").string();
    return o;
  }

  // IDs are collected in list order, so comparing the vectors checks both membership and order.
  static std::vector<int> Ids(const TListCleared& list) {
    std::vector<int> ids;
    for (const auto& item : list) ids.push_back(item->ID);
    return ids;
  }

  fs::path m_Dir;
  tlist_sady m_Defs;
  TCustomList_Sady m_Users;
};

TEST_F(DefinitionFiles, ReadsEveryFieldOfTheDefinitionFile) {
  // The main fixture is loaded with no user file, so only definition content is checked here.
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  EXPECT_EQ("7.1", m_Defs.Version);
  EXPECT_EQ((std::vector<int>{1, 2, 5000, 5001}), Ids(m_Defs));

  TModelDef* alpha = m_Defs.ById(1);
  EXPECT_EQ("Alpha SQL", alpha->Name);
  EXPECT_EQ("{11111111-2222-3333-4444-555555555555}", alpha->GuidText());
  EXPECT_EQ(30, alpha->MaxLengthTableName);
  EXPECT_EQ(31, alpha->MaxLengthColName);
  EXPECT_EQ(32, alpha->MaxLengthIndexName);
  EXPECT_EQ("#", alpha->DefaultChar);  // the first character only
  EXPECT_EQ(".-<", alpha->InvalidCharacters);
  EXPECT_EQ("'", alpha->DelimCharactersParser);
  EXPECT_EQ("fk_%relname%", alpha->DefaultForeignKeyName);
  EXPECT_EQ(3, alpha->DefaultTypeId);
  EXPECT_FALSE(alpha->Disabled);
  EXPECT_EQ((TStrings{"SELECT", "TABLE"}), alpha->KeyWords);
  EXPECT_FALSE(alpha->FromAdditionalFile);

  ASSERT_EQ(3, alpha->DataTypes.Count());
  TDataType* counter = alpha->DataTypes.FindById(2);
  EXPECT_EQ("SERIAL", counter->PhysicalName);
  EXPECT_EQ(1, counter->ExportToId);
  EXPECT_EQ("INTEGER;NUMERIC,10,0", counter->TransformTo);
  TDataType* text = alpha->DataTypes.FindById(3);
  EXPECT_TRUE(text->IsLength);
  EXPECT_EQ(4000, text->MaxLength);
  EXPECT_EQ(30, text->DefaultLength);
  // LastId equals the highest type ID read, 3.
  EXPECT_EQ(3, alpha->DataTypes.LastId);

  ASSERT_EQ(1, alpha->TextObjectTypes.Count());
  EXPECT_EQ(7, alpha->TextObjectTypes[0]->TextObjectType);
  EXPECT_EQ("Seq%d", alpha->TextObjectTypes[0]->DefaultName);

  ASSERT_EQ(1, alpha->Templates.Count());
  TTemplate* t = alpha->Templates[0];
  EXPECT_EQ(tlDatabase, t->Level);   // every database template gets level 2
  EXPECT_EQ("---", t->LanguageWin);  // empty reads as any language
  EXPECT_EQ(3, t->Category);
  EXPECT_EQ("Create & run", t->Caption);
  EXPECT_EQ((TStrings{"line one", "line two"}), t->Value);

  ASSERT_EQ(1, alpha->UserEdits.Count());
  EXPECT_EQ("users", alpha->UserEdits[0]->Default);
  EXPECT_EQ(ueEntity, alpha->UserEdits[0]->Level);

  // Variables are parsed at load time.
  EXPECT_TRUE(alpha->Variables.Parsed());
  // DefinitionSwitch reads the parsed variables. ConstraintLength is optional, and value_or(0)
  // makes a missing value fail against 20.
  EXPECT_TRUE(alpha->DefinitionSwitch("lIndexDescendSupp"));
  EXPECT_FALSE(alpha->DefinitionSwitch("lDRISupp"));
  EXPECT_EQ(20, alpha->ConstraintLength().value_or(0));

  ASSERT_EQ(1, m_Defs.SystemTemplates.Count());
  EXPECT_EQ("SystemHeader", m_Defs.SystemTemplates[0]->Name);
  ASSERT_EQ(1, m_Defs.Packages.Count());
  EXPECT_EQ("extras.qpk", m_Defs.Packages[0]->FileName);
}

// The three fixture definitions cover each branch of the repair rule: one below 5000, one at 5000
// with data types, and one above it without any.
TEST_F(DefinitionFiles, DefaultTypeIsRepairedFromId5000Only) {
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  EXPECT_EQ(99, m_Defs.ById(2)->DefaultTypeId);    // below 5000: left as read
  EXPECT_EQ(8, m_Defs.ById(5000)->DefaultTypeId);  // first data type
  EXPECT_EQ(4, m_Defs.ById(5001)->DefaultTypeId);  // no data types: left as read
}

TEST_F(DefinitionFiles, AdditionalDefinitionsFollowTheMainFileAndAreNeverWritten) {
  WriteFile(Program("extra.qad"), Fixture("extra.qad"));
  // With Options(false) the extra file in the program folder is ignored.
  LoadAllDefinitions(Options(false), m_Defs, m_Users);
  EXPECT_EQ(nullptr, m_Defs.FindById(6000));

  // A second load replaces the lists rather than appending to them, so each ID appears once.
  LoadAllDefinitions(Options(true), m_Defs, m_Users);
  EXPECT_EQ((std::vector<int>{1, 2, 5000, 5001, 6000}), Ids(m_Defs));
  TModelDef* omega = m_Defs.ById(6000);
  EXPECT_TRUE(omega->FromAdditionalFile);
  // SourceFile records the full path of the file the definition came from.
  EXPECT_EQ(Program("extra.qad").string(), omega->SourceFile);
  EXPECT_EQ(tlDatabase, omega->Templates[0]->Level);
  // It is offered after the main file's definitions.
  std::vector<TModelDef*> shown = m_Defs.ShownDefinitions(m_Users);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(omega, shown.back());
  // It got an empty user definition like every other database.
  ASSERT_NE(nullptr, m_Users.FindById(6000));

  // Writing the definitions leaves it out.
  TXmlParser parser;
  // DefinitionFileText serialises the definition list. Parsing it and reading SERVERS back shows
  // which definitions were written.
  parser.Parse(DefinitionFileText(m_Defs));
  tlist_sady reread;
  ReadDefinitionServers(*parser.Root().FindChild("SERVERS"), reread, false, "");
  EXPECT_EQ((std::vector<int>{1, 2, 5000, 5001}), Ids(reread));
}

TEST_F(DefinitionFiles, MissingUserFileGivesEmptyUserDefinitions) {
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  // Without a user file, one empty user definition is made per definition, in the same order. Each
  // takes the definition's name and the as-definition enabled state.
  EXPECT_EQ((std::vector<int>{1, 2, 5000, 5001}), Ids(m_Users));
  EXPECT_EQ("Gamma", m_Users.FindById(5000)->Name);
  EXPECT_EQ(udAsDefinition, m_Users.FindById(5000)->EnabledState);
  EXPECT_TRUE(m_Users.ConversionMaps.Empty());
}

TEST_F(DefinitionFiles, ReadsTheUserDefinitionFile) {
  WriteFile(User("Veltrand.QUT"), Fixture("user.qut"));
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  // The file's user definitions first, then empty ones for the other databases.
  EXPECT_EQ((std::vector<int>{1, 2, 5000, 5001}), Ids(m_Users));
  TCustomModelDef* alpha = m_Users.FindById(1);
  EXPECT_EQ(udHidden, alpha->EnabledState);
  EXPECT_EQ((TStrings{"BEGIN", "END"}), alpha->DefaultTrigger);
  EXPECT_EQ(2, alpha->DefaultTypeId);
  EXPECT_EQ(3, alpha->Templates[0]->Level);  // user templates keep their level
  EXPECT_EQ("first\r\nsecond", alpha->Templates[0]->Description);
  ASSERT_EQ(1, m_Users.SystemTemplates.Count());

  // The conversion maps: rows read as the user's choices, type references resolved
  // against the source and the target database.
  ASSERT_EQ(1, m_Users.ConversionMaps.List.Count());
  // FindMap looks a map up by source database 1 and target database 5000.
  const TPrevodSadyMap* map = m_Users.ConversionMaps.FindMap(1, 5000);
  ASSERT_NE(nullptr, map);
  EXPECT_EQ(1, map->ID);  // maps keep no ID in the file; reading numbers them
  ASSERT_EQ(2, map->DataTypes.Count());
  // FindRow takes the ID of the source type.
  const TPrevodSadyMapDataType* row = map->FindRow(2);
  ASSERT_NE(nullptr, row);
  EXPECT_EQ("Counter to number", row->Name);
  EXPECT_EQ(8, row->IdToDataType);
  EXPECT_EQ(12, row->Length);
  EXPECT_EQ(-1, row->Decimal);
  // Changed is set on every row read from the file, marking it as a choice the user made.
  EXPECT_TRUE(row->Changed);
  // FromType and ToType point into the loaded definitions' type lists, so identity is checked, not
  // equality.
  EXPECT_EQ(m_Defs.ById(1)->DataTypes.FindById(2), row->FromType);
  EXPECT_EQ(m_Defs.ById(5000)->DataTypes.FindById(8), row->ToType);
  // A row of a source type the database lacks keeps its IDs but references nothing.
  const TPrevodSadyMapDataType* stale = map->FindRow(77);
  ASSERT_NE(nullptr, stale);
  EXPECT_EQ(nullptr, stale->FromType);
  EXPECT_EQ(m_Defs.ById(5000)->DataTypes.FindById(9), stale->ToType);
  EXPECT_EQ(5, map->DataTypes.LastId);

  // Enabled states: 1 hides a shown database, 2 shows a disabled one.
  std::vector<int> shown;
  // ShownDefinitions combines each definition's Disabled flag with the user definition's enabled
  // state. Here it leaves out definition 1, which its user definition hides.
  for (TModelDef* def : m_Defs.ShownDefinitions(m_Users)) shown.push_back(def->ID);
  EXPECT_EQ((std::vector<int>{2, 5000, 5001}), shown);

  // The user definition's variable decides before the definition's.
  TModel model;
  // The model has only a database ID and no binding, so ModelSwitch gets the definitions and user
  // definitions passed in directly.
  model.DatabaseId = 1;
  EXPECT_TRUE(ModelSwitch(model, m_Defs, m_Users, "lDRISupp"));
}

TEST_F(DefinitionFiles, UserFileWrittenReadAndWrittenAgainIsIdentical) {
  WriteFile(User("Veltrand.QUT"), Fixture("user.qut"));
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  // Give the user definitions content of every kind.
  TCustomModelDef* gamma = m_Users.FindById(5000);
  // These values contain characters the XML writer must escape or keep: "<", "&", "]]>", CRLF
  // inside a description, an empty line and a fractional timestamp.
  gamma->DefaultView = {"CREATE VIEW v AS", "SELECT 1"};
  gamma->DefaultProcedure = {"-- <none> & more"};
  TUserEdit* edit = gamma->UserEdits.AddNew();
  edit->Name = "OWNER";
  edit->Items = "a;b";
  edit->Type = ueBoolean;
  TTemplate* t = gamma->Templates.AddNew();
  t->Value = {"x ]]> y", ""};
  t->Modified = 45000.5;
  TPackage* package = m_Users.Packages.AddNew();
  package->Name = "Mine";
  package->Description = "two\r\nlines";

  // The list is saved, read into a fresh list and saved again. Identical files show the reader and
  // writer agree on every field.
  SaveUserDefinitionFile(User("first.qut").string(), m_Users);
  TCustomList_Sady reread;
  LoadUserDefinitionFile(User("first.qut").string(), m_Defs, reread);
  SaveUserDefinitionFile(User("second.qut").string(), reread);

  const std::string first = ReadFile(User("first.qut"));
  EXPECT_EQ(first, ReadFile(User("second.qut")));
  // The file starts straight with SERVERS and uses CRLF line ends.
  EXPECT_EQ(0u, first.find("<SERVERS>\r\n<SERVER>\r\n<NAME>"));  // no declaration line
  // Reading gives equal records.
  ASSERT_EQ(m_Users.Count(), reread.Count());
  // SameAs compares record content index by index, so the order is kept as well.
  for (int i = 0; i < reread.Count(); ++i)
    EXPECT_TRUE(reread[i]->SameAs(*m_Users[i])) << "user definition " << reread[i]->ID;
  // The conversion maps come back equal, written in their file order.
  EXPECT_TRUE(reread.ConversionMaps.SameAs(m_Users.ConversionMaps));
  // The map row is written with its name before its ID 4, and the type IDs, length and decimal
  // follow.
  EXPECT_NE(
      std::string::npos,
      first.find("<DTMU>\r\n<LIST>\r\n<DTMUI>\r\n<IDFROM>1</IDFROM>\r\n<IDTO>5000</IDTO>\r\n"
                 "<DATATYPES>\r\n<DATATYPE>\r\n<NAME>Counter to number</NAME>\r\n<ID>4</ID>\r\n"));
  EXPECT_NE(std::string::npos,
            first.find("<IDFROMDATATYPE>2</IDFROMDATATYPE>\r\n<IDTODATATYPE>8</IDTODATATYPE>\r\n"
                       "<LENGTH>12</LENGTH>\r\n<DECIMAL>-1</DECIMAL>\r\n</DATATYPE>"));
  EXPECT_EQ(std::string::npos, first.find("NOTE"));
  // The conversion maps are the last element inside SERVERS.
  EXPECT_NE(std::string::npos, first.find("</DTMU>\r\n</SERVERS>\r\n"));
}

TEST_F(DefinitionFiles, UserFileSaveReplacesWholeOrNotAtAll) {
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  const fs::path file = User("kept.qut");
  // Saving over an existing file replaces all of its content and keeps its permission bits, here
  // 0640.
  WriteFile(file, "previous");
  fs::permissions(file, static_cast<fs::perms>(0640));
  SaveUserDefinitionFile(file.string(), m_Users);
  EXPECT_EQ(0u, ReadFile(file).find("<SERVERS>"));
  EXPECT_EQ(static_cast<fs::perms>(0640), fs::status(file).permissions());

  // A path inside a folder that does not exist fails with "Cannot write file " followed by the
  // path.
  const std::string missing = (m_Dir / "missing" / "x.qut").string();
  try {
    SaveUserDefinitionFile(missing, m_Users);
    FAIL() << "no error";
  } catch (const EDefinitionError& e) {
    EXPECT_EQ("Cannot write file " + missing, std::string(e.what()));
  }
  // A directory with the target name cannot be replaced, so the save throws.
  fs::create_directory(User("dir.qut"));
  EXPECT_THROW(SaveUserDefinitionFile(User("dir.qut").string(), m_Users), EDefinitionError);
  // After both failed saves the user folder holds only the two earlier entries, so a failed save
  // leaves no partial or temporary file behind.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(m_Dir / "user")) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ((std::vector<std::string>{"dir.qut", "kept.qut"}), names);
}

TEST_F(DefinitionFiles, EmptyLanguageVersionReadsBackAsAnyLanguage) {
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  // User definition 1 has no templates when no user file exists, so the added template is at index
  // 0 before and after the reload.
  TTemplate* t = m_Users.FindById(1)->Templates.AddNew();
  t->LanguageWin = "";
  SaveUserDefinitionFile(User("lang.qut").string(), m_Users);
  // An empty LanguageWin is written as an empty element but read back as "---".
  EXPECT_NE(std::string::npos, ReadFile(User("lang.qut")).find("<LANGUAGEWIN></LANGUAGEWIN>"));
  LoadUserDefinitionFile(User("lang.qut").string(), m_Defs, m_Users);
  EXPECT_EQ("---", m_Users.FindById(1)->Templates[0]->LanguageWin);
}

TEST_F(DefinitionFiles, UserFileElementsAreWrittenInFileOrder) {
  WriteFile(User("Veltrand.QUT"), Fixture("user.qut"));
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  // A package is added so that PACKAGES has an entry in the written text.
  m_Users.Packages.AddNew();
  TXmlParser parser;
  parser.Parse(UserDefinitionFileText(m_Users));
  const TXmlElement* servers = parser.Root().FindChild("SERVERS");
  ASSERT_NE(nullptr, servers);
  std::vector<std::string> top;
  for (const auto& e : servers->Children()) top.emplace_back(e.Name());
  // Top-level order is one SERVER per user definition, then system templates, packages and
  // conversion maps.
  EXPECT_EQ((std::vector<std::string>{"SERVER", "SERVER", "SERVER", "SERVER", "SYSTEM", "PACKAGES",
                                      "DTMU"}),
            top);
  std::vector<std::string> fields;
  for (const auto& e : servers->Children()[0].Children()) fields.emplace_back(e.Name());
  // The fields of a user definition are written in this fixed order.
  EXPECT_EQ((std::vector<std::string>{"NAME", "ID", "GUID", "TEMPLATES", "VARIABLES", "USEREDITS",
                                      "DISABLED", "DEFAULTTRIGGER", "DEFAULTSTOREDPROCEDURE",
                                      "DEFAULTVIEW", "DEFAULTTYPEID"}),
            fields);
  std::vector<std::string> templateFields;
  for (const auto& e : servers->Children()[0].FindChild("TEMPLATES")->Children()[0].Children())
    templateFields.emplace_back(e.Name());
  // The fields of each template are written in this fixed order.
  EXPECT_EQ((std::vector<std::string>{
                "NAME",        "ID",       "GUID",       "CAPTION",         "PACKAGEGUID",
                "ENABLED",     "LEVEL",    "IDPARENT",   "VALUE",           "LANGUAGE",
                "LANGUAGEWIN", "CATEGORY", "MAINSCRIPT", "EVENTSCRIPTTYPE", "DESCRIPTION",
                "AUTHOR",      "COMPANY",  "VERSION",    "CREATED",         "MODIFIED"}),
            templateFields);
}

TEST_F(DefinitionFiles, SwitchingTheUserFileSavesTheOldOne) {
  WriteFile(User("Veltrand.QUT"), Fixture("user.qut"));
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  m_Users.FindById(5001)->EnabledState = udHidden;
  // SwitchUserDefinitionFile saves the current list to the old path and then loads the new one.
  // The new file is missing, so every user definition becomes empty.
  SwitchUserDefinitionFile(User("Veltrand.QUT").string(), User("other.qut").string(), m_Defs,
                           m_Users);
  // The new file does not exist: only empty user definitions.
  EXPECT_EQ(udAsDefinition, m_Users.FindById(5001)->EnabledState);
  EXPECT_EQ(udAsDefinition, m_Users.FindById(1)->EnabledState);
  // The old file holds the change.
  LoadUserDefinitionFile(User("Veltrand.QUT").string(), m_Defs, m_Users);
  EXPECT_EQ(udHidden, m_Users.FindById(5001)->EnabledState);
  EXPECT_EQ(udHidden, m_Users.FindById(1)->EnabledState);
}

TEST_F(DefinitionFiles, BlankConfiguredPathsFallBackToTheDefaultFiles) {
  // An empty configured path, or one that does not exist, falls back to the default file name in
  // the program folder.
  EXPECT_EQ(Program("Veltrand.QDF").string(),
            ResolveDefinitionFile("", (m_Dir / "program").string()));
  EXPECT_EQ(Program("Veltrand.QDF").string(),
            ResolveDefinitionFile((m_Dir / "nowhere.qdf").string(), (m_Dir / "program").string()));
  // An existing configured file is taken as it is.
  EXPECT_EQ(Program("Veltrand.QDF").string(),
            ResolveDefinitionFile(Program("Veltrand.QDF").string(), "/elsewhere"));
  // A path of spaces counts as blank and leads to the UserTemplates subfolder of the given folder.
  // A non-blank path is returned as it is, without a check that it exists.
  EXPECT_EQ((m_Dir / "user" / "UserTemplates" / "Veltrand.QUT").string(),
            ResolveUserDefinitionFile("  ", (m_Dir / "user").string()));
  EXPECT_EQ("/a/b.qut", ResolveUserDefinitionFile("/a/b.qut", "/x"));
}

// Name becomes the test name suffix. MessageParts are substrings that the error message must
// contain.
struct TFailureCase {
  const char* Name;
  const char* File;     // "qdf", "qad" or "qut"
  const char* Replace;  // text of main.qdf / extra.qad / user.qut to replace ...
  const char* By;       // ... by this; nullptr: remove the definition file
  bool Truncate;        // cut the file right after the replacement
  std::vector<std::string> MessageParts;
};

class DefinitionLoadFailure : public DefinitionFiles,
                              public ::testing::WithParamInterface<TFailureCase> {};

// A good state is loaded first, then one file is broken and the load is repeated with additional
// files on. Each case must throw EDefinitionError, and the lists, their items' addresses, the
// version and the conversion maps must stay as they were.
TEST_P(DefinitionLoadFailure, GivesAClearMessageAndChangesNothing) {
  const TFailureCase& c = GetParam();
  WriteFile(User("Veltrand.QUT"), Fixture("user.qut"));
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  TModelDef* alpha = m_Defs.ById(1);
  TCustomModelDef* userAlpha = m_Users.FindById(1);

  const std::string file = c.File;
  const fs::path target = file == "qdf"   ? Program("Veltrand.QDF")
                          : file == "qad" ? Program("extra.qad")
                                          : User("Veltrand.QUT");
  // The fixture text is edited, not the file on disk, so each case starts from the original
  // content.
  std::string text = Fixture(file == "qdf" ? "main.qdf" : file == "qad" ? "extra.qad" : "user.qut");
  if (c.By == nullptr) {
    fs::remove(target);
  } else {
    const std::size_t at = text.find(c.Replace);
    ASSERT_NE(std::string::npos, at) << c.Replace;
    text.replace(at, std::string(c.Replace).size(), c.By);
    // Truncating right after the replacement leaves XML that ends without its closing tags.
    if (c.Truncate) text.resize(at + std::string(c.By).size());
    WriteFile(target, text);
  }
  try {
    // Options(true) is needed for the additional-file case. In the other cases no extra file
    // exists, so it changes nothing.
    LoadAllDefinitions(Options(true), m_Defs, m_Users);
    FAIL() << "no error raised";
  } catch (const EDefinitionError& e) {
    for (const std::string& part : c.MessageParts)
      EXPECT_NE(std::string::npos, std::string(e.what()).find(part)) << e.what();
  }
  EXPECT_EQ((std::vector<int>{1, 2, 5000, 5001}), Ids(m_Defs));
  // Pointer identity shows the definition object itself survived the failed load, not a copy of
  // it.
  EXPECT_EQ(alpha, m_Defs.FindById(1));
  EXPECT_EQ(3, alpha->DataTypes.Count());
  EXPECT_EQ("7.1", m_Defs.Version);
  EXPECT_EQ(1, m_Defs.SystemTemplates.Count());
  EXPECT_EQ((std::vector<int>{1, 2, 5000, 5001}), Ids(m_Users));
  EXPECT_EQ(userAlpha, m_Users.FindById(1));
  EXPECT_FALSE(m_Users.ConversionMaps.Empty());
}

// Malformed numbers quote the element name and the bad text, and for the main file the position
// "SERVER element 1". 70000 is rejected as out of range. The truncated file reports abnormal
// termination, and the unclosed tag reports the fixture line. Renaming SERVERS is enough to fail
// the load.
INSTANTIATE_TEST_SUITE_P(
    Cases, DefinitionLoadFailure,
    ::testing::Values(
        TFailureCase{
            "MissingDefinitionFile", "qdf", "", nullptr, false, {"Veltrand.QDF", "does not exist"}},
        TFailureCase{"MalformedInteger",
                     "qdf",
                     "<MAXLENGTHCOLNAME>31<",
                     "<MAXLENGTHCOLNAME>3x1<",
                     false,
                     {"Veltrand.QDF", "MAXLENGTHCOLNAME", "3x1", "SERVER element 1"}},
        TFailureCase{"OutOfRange",
                     "qdf",
                     "<MAXLENGTHTABLENAME>30<",
                     "<MAXLENGTHTABLENAME>70000<",
                     false,
                     {"MAXLENGTHTABLENAME", "70000"}},
        TFailureCase{"MalformedTypeInteger",
                     "qdf",
                     "<MAXLENGTH>4000<",
                     "<MAXLENGTH>four<",
                     false,
                     {"MAXLENGTH", "four"}},
        TFailureCase{"TruncatedXml",
                     "qdf",
                     "<TYPELIST>",
                     "<TYPELIST>",
                     true,
                     {"Veltrand.QDF", "Abnormally terminated"}},
        TFailureCase{"UnclosedTag",
                     "qdf",
                     "<SYSTEM>",
                     "<SYSTEM><TEMPL",
                     false,
                     {"Veltrand.QDF", "line 110", "Missing >"}},
        TFailureCase{
            "NoServersElement", "qdf", "<SERVERS>", "<SERVERLIST>", false, {"Veltrand.QDF"}},
        TFailureCase{"MalformedAdditionalFile",
                     "qad",
                     "<ID>6000<",
                     "<ID>60x0<",
                     false,
                     {"extra.qad", "60x0"}},
        TFailureCase{"MalformedUserFile",
                     "qut",
                     "<DEFAULTTYPEID>2<",
                     "<DEFAULTTYPEID>2.5<",
                     false,
                     {"Veltrand.QUT", "DEFAULTTYPEID"}}),
    [](const auto& param) { return std::string(param.param.Name); });

// A broken file passed straight to LoadUserDefinitionFile throws, and the four user definitions
// from the fixture stay, including user 1's hidden state.
TEST_F(DefinitionFiles, FailedUserFileLoadKeepsTheUserDefinitions) {
  WriteFile(User("Veltrand.QUT"), Fixture("user.qut"));
  LoadAllDefinitions(Options(), m_Defs, m_Users);
  WriteFile(User("bad.qut"), "<SERVERS><SERVER><ID>1");
  EXPECT_THROW(LoadUserDefinitionFile(User("bad.qut").string(), m_Defs, m_Users), EDefinitionError);
  EXPECT_EQ(udHidden, m_Users.FindById(1)->EnabledState);
  EXPECT_EQ(4, m_Users.Count());
}

// The shipped file is given through DefinitionFile instead of ProgramFolder, with a user file path
// that does not exist. Each definition must have data types, a default type that exists, keywords,
// delimiter characters and a "createdatabase" template.
TEST(ShippedDefinitionFile, LoadsAndHoldsWhatTheNextStepsNeed) {
  TDefinitionLoadOptions o;
  o.DefinitionFile = VELTRAND_SHIPPED_QDF;
  o.UserDefinitionFile = (fs::temp_directory_path() / "veltrand_no_such_user_file.qut").string();
  tlist_sady defs;
  TCustomList_Sady users;
  LoadAllDefinitions(o, defs, users);
  ASSERT_GE(defs.Count(), 2);
  for (TModelDef* def : defs) {
    SCOPED_TRACE(def->Name);
    EXPECT_FALSE(def->DataTypes.Empty());
    EXPECT_NE(nullptr, def->DataTypes.FindById(def->DefaultTypeId));
    EXPECT_FALSE(def->KeyWords.empty());
    EXPECT_FALSE(def->DelimCharactersParser.empty());
    EXPECT_NE(nullptr, def->Templates.FindByName("createdatabase"));
    // Every export type names a type of the same definition.
    for (TDataType* type : def->DataTypes)
      if (type->ExportToId != 0) {
        // A nonzero ExportToId must name a type in the same definition, because a match in another
        // definition does not count.
        EXPECT_NE(nullptr, def->DataTypes.FindById(type->ExportToId));
      }
  }
  // At least one type in some definition has an export type, so the export checks above are not
  // vacuous.
  bool autoIncrementWithExport = false;
  for (TModelDef* def : defs)
    for (TDataType* type : def->DataTypes) autoIncrementWithExport |= type->ExportToId != 0;
  EXPECT_TRUE(autoIncrementWithExport);
}

}  // namespace
