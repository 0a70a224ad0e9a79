// A whole run over a small shop model with the plain SQL templates of
// tests/data/gen/plain gives exactly tests/data/gen/shop.sql.
//   CUSTOMER (CUST_ID pk, NAME not null, EMAIL unique, CREATED default; key AK_CUSTOMER_EMAIL)
//   ORDERS   (ORD_ID pk, CUST_ID fk, TOTAL not null default check, NOTE of type D_NOTE;
//             index IX_ORDERS_TOTAL descending)
//   ORDER_LINE (ORD_ID pk fk, LINE_NO pk, QTY; unique index UX_LINE)
//   R_CUSTOMER_ORDERS non-identifying, delete set null (by trigger), update cascade;
//   R_ORDERS_LINE identifying, delete cascade, update restrict by the relationship's choice.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/model.h"
#include "gen/GenerationRun.h"
#include "support/FakeModelDefinition.h"
#include "support/ScriptedUserInteraction.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CRLF line ends, so the golden comparison is byte for byte.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class GoldenScriptTest : public ::testing::Test {
 protected:
  // Every file in the plain template folder becomes a database-level template named by its file
  // stem. The folder name holds only the process id, so the folder is emptied first in case an
  // earlier run left it behind.
  GoldenScriptTest() {
    Folder = fs::temp_directory_path() / ("veltrand_golden_" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    for (const auto& file :
         fs::directory_iterator(fs::path(VELTRAND_TEST_DATA_DIR) / "gen" / "plain")) {
      TTemplate* t = Definition.LevelTemplates[tlDatabase].AddNew();
      t->Name = file.path().stem().string();
      t->Level = tlDatabase;
      t->Value = SplitLines(ReadFile(file.path()));
    }
    BuildModel();
  }
  ~GoldenScriptTest() override {
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }

  // Primary-key columns are always made not null, whatever notNull says.
  TAttribute* Column(TEntity* e, const std::string& name, std::int32_t type, bool pk,
                     bool notNull) {
    TAttribute* a = Model.Attributes.AddNew();
    a->EntityId = e->ID;
    a->Name = name;
    a->ColName = name;
    a->DataTypeId = type;
    a->SetPK(pk);
    a->NotNull = pk || notNull;
    return a;
  }
  TEntity* Entity(const std::string& name) {
    TEntity* e = Model.Entities.AddNew();
    e->Name = name;
    e->TableName = name;
    e->PKConstraint = "pk %tablename%";
    return e;
  }

  void BuildModel() {
    Model.Definition = &Definition;
    Model.Stamp.ModelName = "Shop";
    Model.Stamp.Version = "1.0";
    // The numeric type ids passed to Column below are used in the order of these AddType calls: 1
    // Integer, 2 Varchar, 3 Decimal, 4 Date.
    Definition.AddType("Integer", "INTEGER");
    Definition.AddType("Varchar", "VARCHAR", true);
    Definition.AddType("Decimal", "DECIMAL", true, true);
    Definition.AddType("Date", "DATE");

    // D_NOTE is a Varchar of length 200 with an empty-string default; the NOTE column takes its
    // type from it.
    TDictType* note = Model.DictTypes.AddNew();
    note->Name = "D_NOTE";
    note->DataTypeId = 2;
    note->Length = 200;
    note->Default = "''";

    TEntity* customer = Entity("CUSTOMER");
    TAttribute* custId = Column(customer, "CUST_ID", 1, true, true);
    Column(customer, "NAME", 2, false, true)->Length = 60;
    TAttribute* email = Column(customer, "EMAIL", 2, false, false);
    email->Length = 120;
    email->Unique = true;
    Column(customer, "CREATED", 4, false, false)->Default = "CURRENT_DATE";
    // The alternate key ties EMAIL to CUSTOMER through a single key item.
    TAlterKey* ak = Model.AlterKeys.AddNew();
    ak->EntityId = customer->ID;
    ak->Name = "AK1";
    ak->AlterKeyName = "ak customer email";
    TAlterKeyItem* akItem = Model.AlterKeyItems.AddNew();
    akItem->AlterKeyId = ak->ID;
    akItem->AttributeId = email->ID;

    TEntity* orders = Entity("ORDERS");
    TAttribute* ordId = Column(orders, "ORD_ID", 1, true, true);
    TAttribute* ordCust = Column(orders, "CUST_ID", 1, false, false);
    TAttribute* total = Column(orders, "TOTAL", 3, false, true);
    total->Length = 10;
    total->Decimal = 2;
    total->Default = "0";
    // The check refers to its own column through %colname% rather than by name.
    total->Check = "%colname% >= 0";
    Column(orders, "NOTE", 2, false, false)->DictTypeId = note->ID;
    TIndex* ix = Model.Indexes.AddNew();
    ix->Name = "IX_ORDERS_TOTAL";
    ix->EntityId = orders->ID;
    TIndex_Item* ixItem = Model.IndexItems.AddNew();
    ixItem->IndexId = ix->ID;
    ixItem->AttributeId = total->ID;
    ixItem->Descending = true;

    TEntity* line = Entity("ORDER_LINE");
    TAttribute* lineOrd = Column(line, "ORD_ID", 1, true, true);
    TAttribute* lineNo = Column(line, "LINE_NO", 1, true, true);
    Column(line, "QTY", 1, false, true)->Default = "1";
    TIndex* ux = Model.Indexes.AddNew();
    ux->Name = "UX_LINE";
    ux->EntityId = line->ID;
    ux->Unique = true;
    // UX_LINE covers both key columns, ORD_ID first.
    for (TAttribute* a : {lineOrd, lineNo}) {
      TIndex_Item* item = Model.IndexItems.AddNew();
      item->IndexId = ux->ID;
      item->AttributeId = a->ID;
    }

    TRelace* r1 = Model.Relations.AddNew();
    r1->Name = "R_CUSTOMER_ORDERS";
    r1->ParentEntityId = customer->ID;
    r1->ChildEntityId = orders->ID;
    r1->Type = rtNonIdentifying;
    r1->FKConstraint = "fk %parenttablename% %childtablename%";
    r1->ParentDeleteIntegrity = irSetNull;
    r1->ParentUpdateIntegrity = irCascade;
    // The foreign key column points both at the parent's key attribute and at the relationship it
    // comes from.
    ordCust->AttrFkId = custId->ID;
    ordCust->RelationFkId = r1->ID;

    TRelace* r2 = Model.Relations.AddNew();
    r2->Name = "R_ORDERS_LINE";
    r2->ParentEntityId = orders->ID;
    r2->ChildEntityId = line->ID;
    r2->Type = rtIdentifying;
    r2->FKConstraint = "fk %relname%";
    r2->ParentDeleteIntegrity = irCascade;
    r2->ParentUpdateIntegrity = irRestrict;
    r2->DriParUpdRestrict = 2;
    lineOrd->AttrFkId = ordId->ID;
    lineOrd->RelationFkId = r2->ID;
  }

  TScriptedUserInteraction Ui;
  fs::path Folder;
  TModel Model;
  TFakeModelDefinition Definition;
};

// The run starts from the model's defaults with every entity checked. It then switches on tables,
// drops, keys, indexes, alternate keys and referential integrity, with keys and foreign keys as
// constraints. The parent delete set null choice is off for the run.
TEST_F(GoldenScriptTest, ShopModelGivesTheExpectedScript) {
  TGenerationRun run(Model);
  run.Options = GenerationOptionsFromModel(Model);  // every entity checked
  TGenerationSwitches& s = run.Options.Switches;
  s.TableGener = s.DropTableGener = s.PKGener = s.IndexGener = s.DropIndexGener = true;
  s.AlterKeysGener = s.RefIntegGener = s.PKAsConstraint = s.FKAsConstraint = true;
  run.Options.Integrity = TIntegrityChoices();
  run.Options.Integrity.ParDelSetNull = false;
  run.Options.FileName = (Folder / "shop.sql").string();
  const TGenerationResult r = run.Run();
  // On failure the error message is printed with the assertion.
  ASSERT_EQ(TGenerationOutcome::Saved, r.Outcome) << r.ErrorMessage;
  const std::string expected = ReadFile(fs::path(VELTRAND_TEST_DATA_DIR) / "gen" / "shop.sql");
  const std::string actual = ReadFile(Folder / "shop.sql");
  // This is a byte comparison: any change in templates, generation or line ends shows up as a
  // difference from shop.sql.
  EXPECT_EQ(expected, actual);
}

}  // namespace
