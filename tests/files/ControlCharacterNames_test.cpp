// Names holding control characters (a NUL byte among them) read the same from the XML
// and the binary form: the repairs after reading cut a name at its first NUL, as the
// binary form stores it, and drop its other control characters, and say which objects
// they changed.

#include <gtest/gtest.h>

#include "core/ModelRepairs.h"
#include "core/model.h"
#include "files/BinaryModelFile.h"
#include "files/XmlModelFile.h"
#include "support/ScriptedUserInteraction.h"

namespace {

using namespace std::string_literals;

class ControlCharacterNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TEntity* e = m_Original.Entities.AddNew();
    e->Name = "ent\0ity"s;
    e->TableName = "t\x01x\tz\x7f"s;
    e->PKConstraint = "pk_\x1b[0m"s;
    TEntity* plain = m_Original.Entities.AddNew();
    plain->Name = "plain";
    plain->TableName = "plain";
    TAttribute* a = m_Original.Attributes.AddNew();
    a->EntityId = e->ID;
    a->Name = "col";
    a->ColName = "co\r\nl"s;
    a->CheckConstraint = "ck\0; DROP TABLE x"s;
    TIndex* i = m_Original.Indexes.AddNew();
    i->EntityId = e->ID;
    i->Name = "ix\0"s;
    TRelace* r = m_Original.Relations.AddNew();
    r->Name = "rel";
    r->ParentEntityId = plain->ID;
    r->ChildEntityId = e->ID;
    r->Type = rtNonIdentifying;
    r->FKConstraint = "fk\x02"s;
    TDictType* d = m_Original.DictTypes.AddNew();
    d->Name = "money";
    d->DictName = "mo\x05ney"s;
    TUser* u = m_Original.Users.AddNew();
    u->Name = "u";
    u->UserName = "\x01"s;
  }

  // Reads the model from the bytes of one form, then repairs it.
  template <class Read>
  void ReadAndRepair(TModel& model, Read read) {
    TScriptedUserInteraction ui;
    read(model);
    RepairAfterRead(model);
    // Which objects a form needs to repair depends on what it stored (the binary form
    // already cut at NUL); the first ones hold control characters in both.
    ASSERT_EQ(1u, ui.Messages.size());
    EXPECT_EQ(0u, ui.Messages[0].Text.rfind("Control characters were removed from the names of:\r"
                                            "entity \"ent\"\rattribute \"col\"\r",
                                            0))
        << ui.Messages[0].Text;
  }

  TModel m_Original;
};

TEST_F(ControlCharacterNamesTest, BothFormsGiveTheSameRepairedNames) {
  TModel fromXml;
  TModel fromBinary;
  const std::string xml = WriteXmlModel(m_Original);
  const std::string binary = WriteBinaryModel(m_Original);
  ReadAndRepair(fromXml, [&](TModel& m) { ReadXmlModel(m, xml); });
  ReadAndRepair(fromBinary, [&](TModel& m) { ReadBinaryModel(m, binary); });
  for (const TModel* m : {&fromXml, &fromBinary}) {
    ASSERT_EQ(2, m->Entities.Count());
    ASSERT_EQ(1, m->Attributes.Count());
    ASSERT_EQ(1, m->Indexes.Count());
    ASSERT_EQ(1, m->Relations.Count());
    ASSERT_EQ(1, m->DictTypes.Count());
    ASSERT_EQ(1, m->Users.Count());
    EXPECT_EQ("ent", m->Entities[0]->Name);
    EXPECT_EQ("tx\tz", m->Entities[0]->TableName);  // a tab is a blank
    EXPECT_EQ("pk_[0m", m->Entities[0]->PKConstraint);
    EXPECT_EQ("plain", m->Entities[1]->TableName);
    EXPECT_EQ("col", m->Attributes[0]->ColName);
    EXPECT_EQ("ck", m->Attributes[0]->CheckConstraint);
    EXPECT_EQ("ix", m->Indexes[0]->Name);
    EXPECT_EQ("fk", m->Relations[0]->FKConstraint);
    EXPECT_EQ("money", m->DictTypes[0]->DictName);
    EXPECT_EQ("", m->Users[0]->UserName);
  }
}

TEST_F(ControlCharacterNamesTest, SoundNamesAreLeftAloneWithoutAWord) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  e->Name = "Kunde \"ü\"; -- x";
  e->TableName = e->Name;
  TScriptedUserInteraction ui;
  EXPECT_TRUE(RepairControlCharactersInNames(model).empty());
  RepairAfterRead(model);
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ("Kunde \"ü\"; -- x", e->TableName);
}

}  // namespace
