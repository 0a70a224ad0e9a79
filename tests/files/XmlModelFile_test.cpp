/*
 * Tests of the XML model form: writing a model and reading it back, the exact layout of the text,
 * reading older file versions with the repairs they need, and failures. LoadXmlModelText reads the
 * text, then calls an optional binding callback, then runs the repairs; ReadXmlModel only reads.
 * DropWhatXmlDoesNotKeep turns a built model into what the XML text can give back, so the original
 * and the loaded model can be compared object by object. Small files are built inline with
 * ModelFile and Lines. Larger inputs and fuzz findings come from the test-data folder.
 */
#include "files/XmlModelFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/ModelRepairs.h"
#include "core/model.h"
#include "files/ModelFiles.h"
#include "files/XmlParser.h"
#include "platform/ConvertError.h"
#include "support/FakeModelDefinition.h"
#include "support/FullModel.h"

namespace fs = std::filesystem;

namespace {

std::string ReadDataFile(const fs::path& path) {
  // Binary mode keeps the file's bytes, including any bytes outside ASCII, unchanged.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string DataFile(const std::string& name) {
  // The test-data folder is given to the build as a macro; XML model files sit under its xmlmodel
  // subfolder.
  return ReadDataFile(fs::path(VELTRAND_TEST_DATA_DIR) / "xmlmodel" / name);
}

// What the XML form does not carry: the kinds and fields that only the binary file holds.
// Applied to the original model, it gives what reading the XML text must produce.
void DropWhatXmlDoesNotKeep(TModel& m) {
  // Whole kinds that the XML form never writes are emptied.
  m.Templates.Clear();
  m.CheckDict.Clear();
  m.DefaultDict.Clear();
  m.UserEdits.Clear();
  m.ToDoItems.Clear();
  for (TAttribute* a : m.Attributes) {
    // Attribute and dictionary fields held only by the binary file return to the values a read
    // gives them.
    a->Migrated = a->Flag1 = a->Flag2 = a->Flag3 = false;
    a->IdDefault = a->IdCheck = 0;
    a->Def3.clear();
  }
  for (TDictType* d : m.DictTypes) {
    d->IdCheck = d->IdDefault = 0;
    d->Def3.clear();
  }
  for (TRelace* r : m.Relations) {
    r->FurtherText.clear();
    // Reading drops the bend points of recursive relationships.
    if (r->ParentEntityId == r->ChildEntityId) r->Points.clear();
  }
  // These come back from reading as true, or false for data stores, rather than as written, so the
  // original takes the same value.
  for (Tsubmod_item* i : m.SubmodItems) i->LineFlag = true;
  for (TDataStore* s : m.DataStores) s->DisplayFlag = false;
  for (TFreetext* f : m.FreeTexts) f->DisplayFlag1 = f->DisplayFlag2 = true;
  // Clearing lists changes the highest identifiers, so the last identifiers are recomputed to
  // match what the reader derives from the identifiers it reads.
  m.RecomputeLastIds();
}

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  // Each line ends in CR LF, as the writer ends its lines.
  for (const char* l : lines) (text += l) += "\r\n";
  return text;
}

// A small file in the current layout around the given ERD and DFD content.
std::string ModelFile(const std::string& properties, const std::string& erd,
                      const std::string& dfd = "") {
  // The layout the writer uses: declaration, MODEL, then PROPERTIES on one line followed by the
  // ERD and DFD blocks. An empty DFD still gets its block.
  return "<?xml version=\"1.0\"?>\r\n<MODEL>\r\n<PROPERTIES>" + properties +
         "</PROPERTIES>\r\n<ERD>\r\n" + erd + "</ERD>\r\n<DFD>\r\n" + dfd +
         "</DFD>\r\n</MODEL>\r\n";
}

class XmlModelRoundTrip : public testing::Test {
 protected:
  // Each test starts from one build, one write and one load; m_Text keeps the written text.
  void SetUp() override {
    BuildFullModel(m_Original);
    m_Text = WriteXmlModel(m_Original);
    LoadXmlModelText(m_Loaded, m_Text);
  }
  TModel m_Original;
  TModel m_Loaded;
  std::string m_Text;
};

TEST_F(XmlModelRoundTrip, ObjectsIdentifiersAndLastIdsComeBack) {
  // The comparison is only meaningful after the original is reduced to what the text can carry.
  DropWhatXmlDoesNotKeep(m_Original);
  ExpectSameObjects(m_Original, m_Loaded);
}

TEST_F(XmlModelRoundTrip, WritingTheReadModelGivesTheSameText) {
  // The repairs after reading change the model only where it held what the file drops.
  DropWhatXmlDoesNotKeep(m_Original);
  std::string again = WriteXmlModel(m_Loaded);
  // The loaded model writes the same text as the reduced original. A third load and write then
  // proves that the text is stable.
  EXPECT_TRUE(WriteXmlModel(m_Original) == again);
  TModel third;
  LoadXmlModelText(third, again);
  EXPECT_TRUE(again == WriteXmlModel(third));
}

TEST_F(XmlModelRoundTrip, PropertiesComeBack) {
  const TModel& o = m_Original;
  const TModel& l = m_Loaded;
  EXPECT_EQ(2, l.Synchronization);
  EXPECT_EQ("fk_%parent%_%child%", l.DefaultPhRelName);
  EXPECT_EQ(0x80000005u, l.DefaultNonIdentifyingRelationColor);
  EXPECT_TRUE(o.Stamp.SameAs(l.Stamp));
  EXPECT_EQ(o.Stamp.Created, l.Stamp.Created);
  EXPECT_EQ(o.Display.Font, l.Display.Font);
  EXPECT_EQ(o.ScriptBefore, l.ScriptBefore);
  EXPECT_EQ(o.ScriptAfter, l.ScriptAfter);
  // Variables compared as their stored lines; the loaded ones are also parsed, so single values
  // can be looked up.
  EXPECT_EQ(o.UserVariables.StoredLines(), m_Loaded.UserVariables.StoredLines());
  EXPECT_TRUE(m_Loaded.UserVariables.Parsed());
  EXPECT_EQ("dba", m_Loaded.UserVariables.GetString("Owner"));
  EXPECT_EQ(std::make_tuple(o.RuleTableName, o.RuleColName, o.RuleDictName, o.RulePKConstraintName,
                            o.RuleRelName, o.ScriptFileName, o.DocFileName, o.IdSubmod,
                            o.DatabaseId, o.FileVersion),
            std::make_tuple(l.RuleTableName, l.RuleColName, l.RuleDictName, l.RulePKConstraintName,
                            l.RuleRelName, l.ScriptFileName, l.DocFileName, l.IdSubmod,
                            l.DatabaseId, l.FileVersion));
  EXPECT_EQ(std::make_tuple(o.Display.Zoom, o.Display.Color, o.Display.Shadow,
                            o.Display.FullRoleName, o.Display.DisplayLevel, o.Display.PhysicalView,
                            o.Display.GridSizeX, o.Display.GridSizeY,
                            o.DefaultIndependentEntityColor, o.DefaultDependentEntityColor,
                            o.DefaultIdentifyingRelationColor, o.SynchParciality),
            std::make_tuple(l.Display.Zoom, l.Display.Color, l.Display.Shadow,
                            l.Display.FullRoleName, l.Display.DisplayLevel, l.Display.PhysicalView,
                            l.Display.GridSizeX, l.Display.GridSizeY,
                            l.DefaultIndependentEntityColor, l.DefaultDependentEntityColor,
                            l.DefaultIdentifyingRelationColor, l.SynchParciality));
  // Switches alternate in the fixture, so a switch read into its neighbour shows.
  EXPECT_EQ(std::make_tuple(o.DriParUpdRestrict, o.DriParUpdCascade, o.DriParUpdSetNull,
                            o.DriParUpdSetDefault, o.DriParDelRestrict, o.DriParDelCascade,
                            o.DriParDelSetNull, o.DriParDelSetDefault, o.DriChildInsRestrict,
                            o.DriChildUpdRestrict),
            std::make_tuple(l.DriParUpdRestrict, l.DriParUpdCascade, l.DriParUpdSetNull,
                            l.DriParUpdSetDefault, l.DriParDelRestrict, l.DriParDelCascade,
                            l.DriParDelSetNull, l.DriParDelSetDefault, l.DriChildInsRestrict,
                            l.DriChildUpdRestrict));
  EXPECT_EQ(std::make_tuple(o.DropTablesGener, o.TriggersGener, o.IndexesGener, o.TablesGener,
                            o.DropDomainsGener, o.DomainsGener, o.DictAsDomainsGener, o.DriGener,
                            o.DropIndexesGener, o.DropTriggersGener, o.TriggersUserGener, o.PKGener,
                            o.ScriptBeforeGener, o.ScriptAfterGener, o.AlterKeyGener,
                            o.ProceduresGener, o.ViewsGener, o.PKAsConstraintGener,
                            o.FKAsConstraintGener, o.EntityOthersGener),
            std::make_tuple(l.DropTablesGener, l.TriggersGener, l.IndexesGener, l.TablesGener,
                            l.DropDomainsGener, l.DomainsGener, l.DictAsDomainsGener, l.DriGener,
                            l.DropIndexesGener, l.DropTriggersGener, l.TriggersUserGener, l.PKGener,
                            l.ScriptBeforeGener, l.ScriptAfterGener, l.AlterKeyGener,
                            l.ProceduresGener, l.ViewsGener, l.PKAsConstraintGener,
                            l.FKAsConstraintGener, l.EntityOthersGener));
  EXPECT_EQ(std::make_tuple(o.Display.AlignInColumns, o.Display.DisplayIndexes,
                            o.Display.DisplayRelationNames, o.Display.SyntaxHighlighting,
                            o.Display.DisplayUserType, o.Display.StraightRelationLines,
                            o.Display.DisplayGrid, o.Display.SnapToGrid,
                            o.Display.DisplayPKIndicator, o.Display.DisplayFKIndicator),
            std::make_tuple(l.Display.AlignInColumns, l.Display.DisplayIndexes,
                            l.Display.DisplayRelationNames, l.Display.SyntaxHighlighting,
                            l.Display.DisplayUserType, l.Display.StraightRelationLines,
                            l.Display.DisplayGrid, l.Display.SnapToGrid,
                            l.Display.DisplayPKIndicator, l.Display.DisplayFKIndicator));
  // Properties of the binary file only keep the defaults of a new model.
  TModel fresh;
  // These are compared against a new model, not against the original, since the XML text does not
  // carry them.
  EXPECT_EQ(fresh.VerifyHints, l.VerifyHints);
  EXPECT_EQ(fresh.VerifyDfd, l.VerifyDfd);
  EXPECT_EQ(fresh.DesignerValue, l.DesignerValue);
}

TEST_F(XmlModelRoundTrip, UserVariablesOfObjectsComeBack) {
  EXPECT_EQ("a@b", m_Loaded.Attributes.FindByName("Email")->UserVariables.GetString("Mask"));
  EXPECT_EQ("EUR", m_Loaded.DictTypes[0]->UserVariables.GetString("Unit"));
  EXPECT_TRUE(m_Loaded.Entities.FindByName("Customer")->UserVariables.GetBoolean("Audit"));
}

TEST_F(XmlModelRoundTrip, ReadingRepairsAndDerivesWhatTheFileDoesNotHold) {
  // Recursive relationships lose their bend points.
  TRelace* recursive = nullptr;
  for (TRelace* r : m_Loaded.Relations)
    if (r->ParentEntityId == r->ChildEntityId) recursive = r;
  ASSERT_NE(nullptr, recursive);
  EXPECT_TRUE(recursive->Points.empty());
  // Placements point at their objects.
  for (Tsubmod_item* item : m_Loaded.SubmodItems) {
    ASSERT_NE(nullptr, item->Object);
    // Reading binds each placement to the object its ObjectId names.
    EXPECT_EQ(item->ObjectId, item->Object->ID);
  }
  // Hierarchical process numbers.
  EXPECT_EQ("1", m_Loaded.Processes.FindByName("Handle order")->NumberText);
  EXPECT_EQ("1.2", m_Loaded.Processes.FindByName("Check stock")->NumberText);
  // Further foreign-key sources survive the attributes' AfterRead.
  bool furtherSource = false;
  for (TAttribute* a : m_Loaded.Attributes) furtherSource |= a->CountFurtherSources() > 0;
  // Compared with the original rather than asserted true, so the check holds whether or not the
  // full model has further sources.
  EXPECT_EQ(furtherSource, [&] {
    bool any = false;
    for (TAttribute* a : m_Original.Attributes) any |= a->CountFurtherSources() > 0;
    return any;
  }());
}

TEST(XmlModelWriter, LayoutHeaderAndLineEnds) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  e->Name = "A <b> & c";
  // A header given by the caller replaces the default declaration.
  std::string text = WriteXmlModel(model, "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>");
  EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<MODEL>\r\n"
                          "<PROPERTIES><PROJECTNAME></PROJECTNAME>\r\n"));
  // Ten characters is the length of "</MODEL>\r\n", so the text ends exactly there.
  EXPECT_EQ(text.size() - 10, text.rfind("</MODEL>\r\n"));
  // Every line feed must follow a carriage return. The first line feed comes after the
  // declaration, so i - 1 is always a valid index.
  for (std::size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1))
    ASSERT_EQ('\r', text[i - 1]) << "bare line feed at " << i;
  EXPECT_NE(std::string::npos, text.find("\r\n<FILEVERSION>2.15</FILEVERSION>\r\n"));
  // Markup characters in a name are written as entities.
  EXPECT_NE(std::string::npos, text.find("\r\n<NAME>A &lt;b&gt; &amp; c</NAME>\r\n"));
  EXPECT_NE(std::string::npos, text.find("\r\n</PROPERTIES>\r\n<ERD>\r\n<SUBMODELS>\r\n"));
  EXPECT_NE(std::string::npos, text.find("\r\n</ERD>\r\n<DFD>\r\n</DFD>\r\n</MODEL>\r\n"));
  // Without a header argument, the declaration names UTF-8.
  EXPECT_EQ(0u, WriteXmlModel(model).find("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));

  std::ostringstream stream;
  WriteXmlModel(model, stream);
  // The stream overload writes the same text as the string one.
  EXPECT_EQ(WriteXmlModel(model), stream.str());

  model.FileVersion = "2.10";
  // The version is written as the model holds it, not forced to the current one.
  EXPECT_NE(std::string::npos, WriteXmlModel(model).find("<FILEVERSION>2.10</FILEVERSION>"));
}

TEST(XmlModelWriter, TextsThatTheParserWouldTrimAreKept) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  // Leading and trailing whitespace, a tab, markup characters and the CDATA end marker "]]>" must
  // all come back unchanged.
  e->Name = "  padded ";
  e->TableName = "\tT";
  TDictType* d = model.DictTypes.AddNew();
  d->UserDataType = "CHAR(1) <x>";
  d->Def = "a]]>b";
  TModel loaded;
  LoadXmlModelText(loaded, WriteXmlModel(model));
  EXPECT_EQ("  padded ", loaded.Entities[0]->Name);
  EXPECT_EQ("\tT", loaded.Entities[0]->TableName);
  EXPECT_EQ("CHAR(1) <x>", loaded.DictTypes[0]->UserDataType);
  EXPECT_EQ("a]]>b", loaded.DictTypes[0]->Def);
}

TEST(XmlModelWriter, EntityTriggersOfOtherTypesAreOnlyInTheRepeatedList) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  TTrigger* t0 = model.Triggers.AddNew();
  t0->EntityId = e->ID;
  TTrigger* t1 = model.Triggers.AddNew();
  t1->EntityId = e->ID;
  // Only the second trigger has the view type.
  t1->Type = ttView;
  std::string text = WriteXmlModel(model);
  std::size_t list = text.find("<LISTTRIGGERS>");
  ASSERT_NE(std::string::npos, list);
  // The view-type trigger appears after LISTTRIGGERS starts and nowhere before it, so it is not
  // written inside the entity.
  EXPECT_NE(std::string::npos, text.find("<TYPE>1</TYPE>", list));
  EXPECT_EQ(std::string::npos, text.rfind("<TYPE>1</TYPE>", list));
  TModel loaded;
  LoadXmlModelText(loaded, text);
  // LISTTRIGGERS is skipped on reading, so only the trigger written inside the entity comes back.
  ASSERT_EQ(1, loaded.Triggers.Count());
  EXPECT_EQ(t0->ID, loaded.Triggers[0]->ID);
  EXPECT_EQ(1, loaded.Triggers.LastId);  // the highest identifier read
}

TEST(XmlModelWriter, DataFlowObjectsNestByLevelAndNoneIsLost) {
  TModel model;
  TProcess* top = model.Processes.AddNew();
  TProcess* lower = model.Processes.AddNew();
  lower->ProcessId = top->ID;
  TTerminator* inLower = model.Terminators.AddNew();
  inLower->ProcessId = lower->ID;
  // A level whose process does not exist, and two processes containing each other.
  TDataFlow* stray = model.DataFlows.AddNew();
  // No process has identifier 99.
  stray->ProcessId = 99;
  TProcess* a = model.Processes.AddNew();
  TProcess* b = model.Processes.AddNew();
  a->ProcessId = b->ID;
  // a and b each name the other as their container, so neither is reachable from the top level.
  b->ProcessId = a->ID;
  TDataStore* inCycle = model.DataStores.AddNew();
  inCycle->ProcessId = a->ID;

  std::string text = WriteXmlModel(model);
  // The first process is written directly after the DFD block opens, as a top-level process.
  std::string nested = Lines({"<DFD>", "<PROCESS>", "<NAME>Process1</NAME>", "<ID>1</ID>"});
  ASSERT_NE(std::string::npos, text.find(nested));
  std::size_t lowerStart = text.find("<NAME>Process2</NAME>");
  std::size_t terminator = text.find("<TERMINATOR>");
  std::size_t firstClose = text.find("</PROCESS>");
  EXPECT_LT(lowerStart, terminator);
  // The terminator comes after the lower process's name and before the first closing tag, so it is
  // nested inside the lower process.
  EXPECT_LT(terminator, firstClose);  // inside the lower process

  TModel loaded;
  LoadXmlModelText(loaded, text);
  // The stray data flow, the cycle of processes and the data store inside it all come back, and
  // the data flow keeps its missing container 99.
  EXPECT_EQ(4, loaded.Processes.Count());
  EXPECT_EQ(1, loaded.Terminators.Count());
  EXPECT_EQ(1, loaded.DataFlows.Count());
  EXPECT_EQ(1, loaded.DataStores.Count());
  EXPECT_EQ(99, loaded.DataFlows[0]->ProcessId);
  // Writing the loaded model reproduces the text exactly, so the placement of unreachable objects
  // is stable too.
  EXPECT_EQ(text, WriteXmlModel(loaded));
}

TEST(XmlModelWriter, OwnersSharingAnIdentifierListTheirObjectsOnce) {
  TModel model;
  TEntity* first = model.Entities.AddNew();
  TEntity* twin = model.Entities.AddNew();
  twin->ID = first->ID;  // as a damaged file may have it
  TAttribute* a = model.Attributes.AddNew();
  a->EntityId = first->ID;
  TIndex* x = model.Indexes.AddNew();
  x->EntityId = first->ID;
  model.IndexItems.AddNew()->IndexId = x->ID;
  TIndex* twinIndex = model.Indexes.AddNew();
  twinIndex->ID = x->ID;
  twinIndex->EntityId = first->ID;
  TModel loaded;
  LoadXmlModelText(loaded, WriteXmlModel(model));
  // Both entities and both indexes come back, but each attribute and index item is written once,
  // not under every owner that has the shared identifier.
  EXPECT_EQ(2, loaded.Entities.Count());
  EXPECT_EQ(1, loaded.Attributes.Count());
  EXPECT_EQ(2, loaded.Indexes.Count());
  EXPECT_EQ(1, loaded.IndexItems.Count());
}

TEST(XmlModelWriter, DeepProcessHierarchyIsWrittenAndReadWithoutRecursion) {
  TModel model;
  constexpr int kDepth = 20000;
  std::int32_t level = 0;
  // Each process sits inside the previous one, which makes a chain 20000 levels deep, enough to
  // exhaust the stack for a recursive writer or reader.
  for (int i = 0; i < kDepth; ++i) {
    TProcess* p = model.Processes.AddNew();
    p->ProcessId = level;
    level = p->ID;
  }
  TModel loaded;
  LoadXmlModelText(loaded, WriteXmlModel(model));
  ASSERT_EQ(kDepth, loaded.Processes.Count());
  // Identifiers start at 1, so the deepest process's container is 19999.
  EXPECT_EQ(kDepth - 1, loaded.Processes[kDepth - 1]->ProcessId);
}

TEST(XmlModelReader, OlderFileReadsIntoTheCurrentFields) {
  TModel model;
  LoadXmlModelText(model, DataFile("older_names.qex"));
  // The file's own version is kept, not raised to the current one.
  EXPECT_EQ("2.08", model.FileVersion);
  ASSERT_EQ(2, model.Entities.Count());
  TEntity* customer = model.Entities.FindById(1);
  ASSERT_NE(nullptr, customer);
  EXPECT_EQ("Kunde_Straße", customer->Name);  // Windows-1252 bytes in the file
  EXPECT_EQ("T_CUSTOMER", customer->TableName);
  EXPECT_EQ((TPoint{120, 80}), customer->Position);
  EXPECT_EQ((TStrings{"Old description"}), customer->Description);
  EXPECT_FALSE(customer->Generate);
  EXPECT_EQ((TPoint{15, 25}), customer->Correction);

  ASSERT_EQ(3, model.Attributes.Count());
  TAttribute* id = model.Attributes.FindById(1);
  EXPECT_EQ(1, id->EntityId);
  EXPECT_EQ(7, id->DataTypeId);
  EXPECT_EQ("pk constraint", id->UniqueConstraint);
  EXPECT_EQ("Attribute note", id->Description);
  EXPECT_EQ(4, id->IdDefault);
  EXPECT_EQ("third def", id->Def3);
  // Version 2.08: own keys become forced keys, foreign keys become migrated.
  EXPECT_TRUE(id->PK);
  EXPECT_TRUE(id->ForcedPK);
  EXPECT_FALSE(id->Migrated);
  TAttribute* fk = model.Attributes.FindById(3);
  EXPECT_EQ(1, fk->AttrFkId);
  EXPECT_EQ(1, fk->EntityFkId);
  EXPECT_EQ(1, fk->RelationFkId);
  EXPECT_TRUE(fk->Migrated);
  EXPECT_FALSE(fk->ForcedPK);
  TAttribute* plain = model.Attributes.FindById(2);
  EXPECT_FALSE(plain->ForcedPK);
  EXPECT_FALSE(plain->Migrated);

  ASSERT_EQ(1, model.Relations.Count());
  TRelace* r = model.Relations[0];
  EXPECT_EQ(1, r->ParentEntityId);
  EXPECT_EQ(2, r->ChildEntityId);
  EXPECT_EQ(rtNonIdentifying, r->Type);
  EXPECT_EQ(1, r->PartialityParent);
  EXPECT_EQ((TPoint{5, 6}), r->Correction);
  EXPECT_EQ(irCascade, r->ParentDeleteIntegrity);
  EXPECT_EQ(irRestrict, r->ChildInsertIntegrity);
  EXPECT_EQ("Rel note", r->Description);

  ASSERT_EQ(2, model.Indexes.Count());
  EXPECT_TRUE(model.Indexes.FindById(1)->Standard);   // STAND 1
  EXPECT_FALSE(model.Indexes.FindById(2)->Standard);  // STAND 0
  EXPECT_EQ("upper(x)", model.Indexes.FindById(2)->Expression);
  EXPECT_TRUE(model.Indexes.FindById(1)->Descending);
  ASSERT_EQ(1, model.IndexItems.Count());
  // Ordinal is an 8-bit value, so the expected tuple uses the same type.
  EXPECT_EQ((std::make_tuple(1, 1, std::uint8_t{2}, true)),
            std::make_tuple(model.IndexItems[0]->IndexId, model.IndexItems[0]->AttributeId,
                            model.IndexItems[0]->Ordinal, model.IndexItems[0]->Descending));
  ASSERT_EQ(1, model.AlterKeys.Count());
  EXPECT_EQ("ak_phys", model.AlterKeys[0]->AlterKeyName);
  EXPECT_EQ(1, model.AlterKeys[0]->EntityId);
  ASSERT_EQ(1, model.AlterKeyItems.Count());
  EXPECT_EQ(1, model.AlterKeyItems[0]->AlterKeyId);
  EXPECT_EQ(2, model.AlterKeyItems[0]->AttributeId);
  ASSERT_EQ(1, model.DictTypes.Count());
  EXPECT_EQ("d_old", model.DictTypes[0]->DictName);
  EXPECT_EQ(3, model.DictTypes[0]->DataTypeId);
  EXPECT_EQ("dict note", model.DictTypes[0]->Description);
  EXPECT_EQ("old rel name", model.DefaultPhRelName);  // DEFAULTPHRELNAME
  // LISTTRIGGERS is skipped; an unknown element is ignored.
  ASSERT_EQ(1, model.Triggers.Count());
  EXPECT_EQ("tr_only", model.Triggers[0]->Name);
  // The relationship placement of a file before 2.15 loses its colour.
  ASSERT_EQ(1, model.SubmodItems.Count());
  EXPECT_EQ(0u, model.SubmodItems[0]->Color);
  // The last identifier is the highest one read.
  EXPECT_EQ(3, model.Attributes.LastId);
}

struct TVersionCase {
  const char* Version;
  // Whether the attribute repairs run for this version.
  bool Migrates;         // below 2.09
  // Expected colour of the first placement after reading.
  std::uint32_t Colour;  // of a relationship placement: reset below 2.15
};

class XmlModelVersionRepairs : public testing::TestWithParam<TVersionCase> {};

TEST_P(XmlModelVersionRepairs, RunBelowTheirVersion) {
  // The first placement has object type 3 and the second type 0, both coloured 255. Attribute 1 is
  // a key, and attribute 2 has a foreign-key source.
  std::string text = ModelFile(
      std::string("<FILEVERSION>") + GetParam().Version + "</FILEVERSION>",
      Lines({"<SUBMODELS><SUBMODEL><PROPERTIES><ID>0</ID></PROPERTIES><SUBMODELITEMS>",
             "<SUBMODELITEM><ID>1</ID><OBJECTTYPE>3</OBJECTTYPE><COLOR>255</COLOR></SUBMODELITEM>",
             "<SUBMODELITEM><ID>2</ID><OBJECTTYPE>0</OBJECTTYPE><COLOR>255</COLOR></SUBMODELITEM>",
             "</SUBMODELITEMS></SUBMODEL></SUBMODELS>", "<ENTITIES><ENTITY><ID>1</ID><ATTRIBUTES>",
             "<ATTRIBUTE><ID>1</ID><ENTITYID>1</ENTITYID><PK>1</PK></ATTRIBUTE>",
             "<ATTRIBUTE><ID>2</ID><ENTITYID>1</ENTITYID><ATTRFKID>1</ATTRFKID></ATTRIBUTE>",
             "</ATTRIBUTES></ENTITY></ENTITIES>"}));
  TModel model;
  LoadXmlModelText(model, text);
  EXPECT_EQ(GetParam().Migrates, model.Attributes.FindById(1)->ForcedPK);
  EXPECT_EQ(GetParam().Migrates, model.Attributes.FindById(2)->Migrated);
  // Only the type-3 placement has its colour reset; the type-0 placement keeps 255 in every
  // version.
  EXPECT_EQ(GetParam().Colour, model.SubmodItems.FindById(1)->Color);
  EXPECT_EQ(255u, model.SubmodItems.FindById(2)->Color);
}

INSTANTIATE_TEST_SUITE_P(Versions, XmlModelVersionRepairs,
                         testing::Values(TVersionCase{"", true, 0}, TVersionCase{"2.08", true, 0},
                                         TVersionCase{"2.09", false, 0},
                                         TVersionCase{"2.14", false, 0},
                                         TVersionCase{"2.15", false, 255},
                                         TVersionCase{"3.0", false, 255}));

TEST(XmlModelReader, UserDefinitionTypesAreRepaired) {
  // The same text is read with two database identifiers, and only the higher one gets the type
  // repair.
  for (std::int32_t id : {4999, 5000}) {
    std::string text = ModelFile(
        "<FILEVERSION>2.15</FILEVERSION><DATABASEID>" + std::to_string(id) + "</DATABASEID>",
        Lines({"<DICTTYPES><DICTTYPE><ID>1</ID><DATATYPEID>9</DATATYPEID></DICTTYPE>",
               "<DICTTYPE><ID>2</ID><DATATYPEID>1</DATATYPEID></DICTTYPE></DICTTYPES>",
               "<ENTITIES><ENTITY><ID>1</ID><ATTRIBUTES>",
               "<ATTRIBUTE><ID>1</ID><ENTITYID>1</ENTITYID><DATATYPEID>9</DATATYPEID></ATTRIBUTE>",
               "<ATTRIBUTE><ID>2</ID><ENTITYID>1</ENTITYID><DATATYPEID>9</DATATYPEID>"
               "<DICTTYPEID>1</DICTTYPEID></ATTRIBUTE>",
               "</ATTRIBUTES></ENTITY></ENTITIES>"}));
    TFakeModelDefinition definition;
    definition.Id = id;
    definition.AddType("int", "INTEGER");  // ID 1
    definition.AddType("text", "TEXT");    // ID 2
    definition.DefaultType = 2;
    TModel model;
    // The callback binds the definition before the repairs run, so they can see its types.
    LoadXmlModelText(model, text, [&](TModel& m) { m.Definition = &definition; });
    // With identifier 5000, data type 9 is missing from the definition and becomes its DefaultType
    // 2. With 4999 it stays 9.
    std::int32_t expected = id > 4999 ? 2 : 9;
    SCOPED_TRACE(id);
    EXPECT_EQ(expected, model.DictTypes.FindById(1)->DataTypeId);
    // Type 1 exists in the definition, so it is kept.
    EXPECT_EQ(1, model.DictTypes.FindById(2)->DataTypeId);
    EXPECT_EQ(expected, model.Attributes.FindById(1)->DataTypeId);
    // An attribute with a dictionary type keeps its own data type unrepaired.
    EXPECT_EQ(9, model.Attributes.FindById(2)->DataTypeId);  // has a user-defined type
  }
}

TEST(XmlModelReader, UnknownElementsAreSkippedAndBlocksReadInAnyOrder) {
  // An unknown property comes before a known one, and an unknown block holds an ENTITY. TEXTES
  // holds an ENTITY as well, and the DFD nests a process and a data flow.
  std::string text = ModelFile(
      "<NEWPROPERTY>1</NEWPROPERTY><ZOOM>80</ZOOM>",
      Lines({"<FUTURE><ENTITY><ID>9</ID></ENTITY></FUTURE>",
             "<TEXTES><FREETEXT><ID>4</ID><TEXT><![CDATA[a\r\nb\r\n]]></TEXT><SHAPE>2</SHAPE>"
             "</FREETEXT><ENTITY><ID>5</ID></ENTITY></TEXTES>",
             "<DICTTYPES><DICTTYPE><ID>3</ID></DICTTYPE></DICTTYPES>"}),
      Lines({"<PROCESS><ID>1</ID><PROCESS><ID>2</ID><PROCESSID>1</PROCESSID>",
             "<DATAFLOW><ID>1</ID><WIDTH>3</WIDTH></DATAFLOW></PROCESS></PROCESS>"}));
  TModel model;
  LoadXmlModelText(model, text);
  EXPECT_EQ(80, model.Display.Zoom);
  // Entities inside an unknown block, or inside another kind's block, are not read.
  EXPECT_EQ(0, model.Entities.Count());
  ASSERT_EQ(1, model.FreeTexts.Count());
  // Free text is split at CR LF, and the final line ending adds no empty line.
  EXPECT_EQ((TStrings{"a", "b"}), model.FreeTexts[0]->Text);
  EXPECT_EQ(1, model.DictTypes.Count());
  EXPECT_EQ(2, model.Processes.Count());
  EXPECT_EQ(1, model.DataFlows.Count());
  EXPECT_EQ(4, model.FreeTexts.LastId);
}

TEST(XmlModelReader, ModelVariablesAreParsedWhateverTheirNumber) {
  std::string lines;
  constexpr int kCount = 50000;
  // 50000 variables, to show that parsing does not slow down or fail on many lines.
  for (int i = 0; i < kCount; ++i)
    lines += "V" + std::to_string(i) + " " + std::to_string(i) + "\r\n";
  // "v1" matches V1 regardless of case. The count stays at 50000, and the entry keeps its first
  // spelling and its place (index 1, after V0).
  lines += "v1 last\r\n";  // the same name in another letter case replaces the value
  TModel model;
  LoadXmlModelText(model, ModelFile("<VARIABLES><![CDATA[" + lines + "]]></VARIABLES>", ""));
  EXPECT_EQ(kCount, model.UserVariables.Count());
  EXPECT_EQ("last", model.UserVariables.GetString("V1"));
  EXPECT_EQ("V1", model.UserVariables.Item(1).Name);
  EXPECT_EQ(std::to_string(kCount - 1),
            model.UserVariables.GetString("v" + std::to_string(kCount - 1)));
}

TEST(XmlModelReader, TheFormatReaderLeavesTheRepairsToTheLoadFlow) {
  std::string text =
      ModelFile("<FILEVERSION>2.08</FILEVERSION>",
                Lines({"<ENTITIES><ENTITY><ID>1</ID><ATTRIBUTES>",
                       "<ATTRIBUTE><ID>4</ID><ENTITYID>1</ENTITYID><PK>1</PK></ATTRIBUTE>",
                       "</ATTRIBUTES></ENTITY></ENTITIES>"}));
  TModel read;
  ReadXmlModel(read, text);
  // The plain reader runs no version repairs, even for a 2.08 file.
  EXPECT_FALSE(read.Attributes[0]->ForcedPK);
  TModel loaded;
  bool bound = false;
  LoadXmlModelText(loaded, text, [&](TModel& m) {
    // The callback runs once the objects are read but before the repairs.
    bound = true;
    EXPECT_EQ(1, m.Attributes.Count());  // bound after reading, before the repairs
    EXPECT_FALSE(m.Attributes[0]->ForcedPK);
  });
  EXPECT_TRUE(bound);
  // After the repairs, the 2.08 key is forced, and the last identifier is the one read.
  EXPECT_TRUE(loaded.Attributes[0]->ForcedPK);
  EXPECT_EQ(4, loaded.Attributes.LastId);
}

TEST(XmlModelFile, WrittenToAFileAndReadBackByExtension) {
  // Named by process so concurrent runs do not collide; removed at the end.
  fs::path folder = fs::temp_directory_path() / ("veltrand_xmlmodel_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::string file = (folder / "shop.qex").string();
  TModel original;
  BuildFullModel(original);
  const std::string text = WriteXmlModel(original);
  // Without a backup, the folder holds only the written file.
  ReplaceFile(file, text, false);
  EXPECT_EQ(text, ReadDataFile(file));
  TModel loaded;
  ReadModelFile(loaded, file);
  // ReadModelFile does not repair, so the repairs run here as LoadXmlModelText would run them.
  RepairAfterRead(loaded);
  DropWhatXmlDoesNotKeep(original);
  ExpectSameObjects(original, loaded);
  fs::remove_all(folder);
}

struct TFailureCase {
  const char* Label;
  const char* Text;
  // The expected message may be only the start of what() when the rest depends on the input.
  const char* Message;  // what() of the error, or its start
};

class XmlModelReaderFailures : public testing::TestWithParam<TFailureCase> {};

TEST_P(XmlModelReaderFailures, EndWithAClearMessage) {
  TModel model;
  try {
    LoadXmlModelText(model, GetParam().Text);
    FAIL() << "no error";
  } catch (const std::exception& e) {
    // Position 0 means the message starts with the expected text.
    EXPECT_EQ(0u, std::string(e.what()).find(GetParam().Message)) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, XmlModelReaderFailures,
    testing::Values(
        TFailureCase{"Empty", "", "This is not a model file: its top element is not MODEL."},
        TFailureCase{"OtherRoot", "<?xml version=\"1.0\"?>\r\n<GALLERY></GALLERY>\r\n",
                     "This is not a model file: its top element is not MODEL."},
        TFailureCase{"Truncated", "<MODEL>\r\n<PROPERTIES><ZOOM>1", "Abnormally terminated"},
        TFailureCase{"Mismatched", "<MODEL><ERD></DFD></MODEL>",
                     "Invalid suffix, is DFD, should be ERD"},
        TFailureCase{"NotAnInteger",
                     "<MODEL><ERD><ENTITIES><ENTITY><ID>x1</ID></ENTITY></ENTITIES></ERD></MODEL>",
                     "\"x1\" is not a valid integer"}),
    [](const testing::TestParamInfo<TFailureCase>& p) { return p.param.Label; });

// Inputs the fuzzer found troublesome, kept so they stay harmless: each one is either read
// or refused with one of the reader's errors, and what is read writes a stable text.
TEST(XmlModelReader, FuzzFindingsAreReadOrRefused) {
  // Only files whose names start with "xml_model" are used; rfind at position 0 is a prefix test.
  fs::path folder = fs::path(VELTRAND_TEST_DATA_DIR) / "fuzz";
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("xml_model", 0) != 0) continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    TModel model;
    try {
      // Refusals by the parser, the model reader or the converter are accepted. Any other
      // exception escapes and fails the test.
      LoadXmlModelText(model, ReadDataFile(entry.path()));
      // Objects without their owner are lost once; then the text stays the same.
      TModel second;
      LoadXmlModelText(second, WriteXmlModel(model));
      std::string text = WriteXmlModel(second);
      TModel third;
      LoadXmlModelText(third, text);
      // The second write may lose objects that have no owner. From then on, each load and write
      // must give the same text.
      EXPECT_EQ(text, WriteXmlModel(third));
    } catch (const EXmlParserError&) {
    } catch (const EXmlModelError&) {
    } catch (const EConvertError&) {
    }
  }
  // Makes sure the folder held any inputs, so the test cannot pass without reading one.
  EXPECT_GT(files, 0);
}

}  // namespace
