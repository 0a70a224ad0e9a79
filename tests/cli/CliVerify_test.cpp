// veltrand-cli verify as a process: the shop examples are clean, a model with known faults
// prints each expected line and fails, warnings only on request; generate asks about a
// faulty model, answers No and writes nothing unless --force.
#include <filesystem>
#include <string>

#include "app/config/ModelStorage.h"
#include "cli/CliFixture.h"
#include "core/Attribute.h"
#include "core/Entity.h"
#include "core/ModelEntities.h"
#include "core/model.h"
#include "support/ShippedDefinitions.h"

namespace fs = std::filesystem;

namespace {

fs::path Example(const std::string& name) {
  return fs::path(VELTRAND_PROGRAM_FOLDER) / "examples" / name;
}

TEST_F(CliTest, VerifyFindsTheShopExamplesClean) {
  for (const char* example : {"shop.qex", "shop-mariadb.qex", "shop-sqlite.qex"}) {
    SCOPED_TRACE(example);
    fs::copy_file(Example(example), Work() / example);
    auto r = CliIn(std::string("verify ") + example);
    EXPECT_EQ(0, r.ExitCode) << r.Err;
    EXPECT_EQ("", r.Out);
    EXPECT_EQ("", r.Err);
    // The table "order" is a key word of every shipped database.
    r = CliIn(std::string("verify ") + example + " --warnings --hints");
    EXPECT_EQ(0, r.ExitCode) << r.Err;
    EXPECT_EQ("Warnings - Table name \"order\" is a key word\n", r.Out);
  }
}

// The PostgreSQL shop with an empty entity, a table name taken twice, a key column that
// may be null and a column name longer than PostgreSQL's 63 bytes.
class CliVerifyFaultsTest : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    TShippedDefinitions shipped;
    auto model = shipped.Load(Example("shop.qex"));
    TEntity* first = model->Entities[0];
    First = first->Name;
    FirstTable = first->TableName;
    TEntity* note = AddEntity(*model);
    note->Name = note->TableName = "note";
    TEntity* copy = AddEntity(*model);
    copy->Name = "copy";
    copy->TableName = FirstTable;
    TAttribute* id = AddAttributeFor(*model, *copy);
    id->Name = "id";
    id->ColName = std::string(70, 'x');
    id->DataTypeId = model->Attributes[0]->DataTypeId;
    id->SetPK(true);
    id->NotNull = false;
    model->BackupFiles = false;
    ASSERT_TRUE(SaveModel(*model, (Work() / "faulty.qel").string(), shipped.Global()));
  }
  std::string First;
  std::string FirstTable;
};

TEST_F(CliVerifyFaultsTest, VerifyPrintsEachFaultAndFails) {
  auto r = CliIn("verify faulty.qel");
  EXPECT_EQ(1, r.ExitCode) << r.Err;
  EXPECT_EQ("Errors - Identical table name \"" + FirstTable + "\" of entities \"" + First +
                "\" and \"copy\"\n"
                "Errors - Entity \"note\" is empty\n"
                "Errors - Key attribute \"id\" in entity \"copy\" is not set to NOT NULL.\n"
                "Errors - Column name \"" +
                std::string(70, 'x') + "\" in entity \"copy\" is longer than 63 bytes\n",
            r.Out);
  EXPECT_EQ("", r.Err);
  // With warnings the missing key of "note" is reported after the error of the same rule
  // group, and the key word as in the clean example.
  r = CliIn("verify faulty.qel --warnings");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(Contains(r.Out,
                       "Warnings - No primary key in entity \"note\"\n"
                       "Errors - Entity \"note\" is empty\n"))
      << r.Out;
  EXPECT_TRUE(Contains(r.Out, "Warnings - Table name \"order\" is a key word\n")) << r.Out;
}

TEST_F(CliVerifyFaultsTest, GenerateAsksAndRefusesWithoutForce) {
  auto r = CliIn("generate faulty.qel -o out.sql");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(Contains(r.Err, "Errors - Entity \"note\" is empty")) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "Project contains errors. Generate anyway ?")) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "answered: No")) << r.Err;
  EXPECT_FALSE(fs::exists(Work() / "out.sql"));

  r = CliIn("generate faulty.qel -o out.sql --force");
  EXPECT_EQ(0, r.ExitCode) << r.Err;
  EXPECT_TRUE(Contains(r.Err, "generating anyway (--force)")) << r.Err;
  EXPECT_FALSE(Contains(r.Err, "Project contains errors")) << r.Err;
  EXPECT_TRUE(fs::exists(Work() / "out.sql"));
}

TEST_F(CliVerifyFaultsTest, UsageAndUnknownTemplate) {
  EXPECT_EQ(2, CliIn("verify").ExitCode);
  EXPECT_EQ(2, CliIn("verify faulty.qel --template").ExitCode);
  auto r = CliIn("verify faulty.qel --template Nothing");
  EXPECT_EQ(1, r.ExitCode);
  EXPECT_TRUE(Contains(r.Err, "no script template \"Nothing\"")) << r.Err;
  EXPECT_EQ("", r.Out);
}

}  // namespace
