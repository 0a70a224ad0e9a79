/*
 * Fills one model with objects of many kinds and then compares a second model against it, list by
 * list. BuildFullModel sets the model's properties and title stamp first. It then adds submodels,
 * a user-defined type, entities with attributes, relationships, indexes, alternate keys and the
 * remaining kinds, and later objects point at earlier ones through their ID fields. SynchronizeAll
 * runs once, after the last relationship is created and before any index or alternate key is
 * added. ExpectSameObjects pairs the two models' lists by their position in AllLists and pairs the
 * objects inside each list by ID, so the order of objects within a list does not matter.
 */
#pragma once
// A model that holds every kind of object with every stored field set away from its default,
// for the round-trip tests of the model files (XML and binary), and a comparison of two
// models list by list. The foreign keys come from real relationships and synchronisation.
//
//   TModel model;
//   BuildFullModel(model);
//   ... save and read back into `loaded` ...
//   ExpectSameObjects(model, loaded);
//
// Fields that only one file form carries are filled as well; a test of the other form clears
// them on the original before comparing (see the XML model file tests).

#include <gtest/gtest.h>

#include <string>

#include "core/ModelEntities.h"
#include "core/ModelKeys.h"
#include "core/Relationships.h"
#include "core/Synchronize.h"
#include "core/model.h"

// A date-time that files keep exactly: whole seconds.
inline TDateTime FullModelDate(int day, int hour, int minute, int second) {
  // The time part is a fraction of a day. For example, FullModelDate(44000, 9, 5, 7) gives 44000 +
  // 32707 / 86400, about 44000.37855. The divisor is written 86400.0 so that the division is done
  // in floating point; integer division would drop the time and leave only the day.
  return day + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// The order of creation matters, because many objects copy the ID of an object made earlier
// (customer->ID, email->ID, money->ID, handle->ID). Moving a creation below its first use would
// store an ID that has not been read yet.
inline void BuildFullModel(TModel& m) {
  // Properties, each away from its default.
  m.FileVersion = "2.15";
  m.DatabaseId = 17;
  m.ScriptBefore = {"-- before", "SET x = 1;"};
  m.ScriptAfter = {"-- after"};
  m.Display.Font = TFont{"Courier New", 11, 238, 0, fsBold | fsUnderline};
  m.Display.Zoom = 75;
  m.Display.Color = 0xC0FFEE;
  m.Display.Shadow = true;
  m.Display.FullRoleName = true;
  m.Display.DisplayLevel = 2;
  m.Display.PhysicalView = true;
  m.Display.AlignInColumns = false;
  m.Display.DisplayIndexes = true;
  m.Display.DisplayRelationNames = false;
  m.Display.SyntaxHighlighting = false;
  m.Display.DisplayUserType = false;
  m.Display.StraightRelationLines = false;
  m.Display.DisplayGrid = true;
  m.Display.SnapToGrid = true;
  m.Display.GridSizeX = 13;
  m.Display.GridSizeY = 17;
  m.Display.DisplayPKIndicator = false;
  m.Display.DisplayFKIndicator = false;
  m.RuleTableName = "t_%entname%";
  m.RuleColName = "c_%atrname%";
  m.RuleDictName = "d_%dictname%";
  m.RulePKConstraintName = "pk_%tablename%_x";
  m.RuleRelName = "r_%relname%";
  m.DefaultPhRelName = "fk_%parent%_%child%";
  m.DriParUpdRestrict = true;
  m.DriParUpdSetNull = true;
  m.DriParDelRestrict = true;
  m.DriParDelSetNull = true;
  m.DriChildInsRestrict = true;
  m.DropTablesGener = true;
  m.IndexesGener = true;
  m.DropDomainsGener = true;
  m.DictAsDomainsGener = true;
  m.DropIndexesGener = true;
  m.TriggersUserGener = true;
  m.ScriptBeforeGener = true;
  m.PKAsConstraintGener = true;
  m.AlterKeyGener = true;
  m.ViewsGener = true;
  m.ScriptFileName = "/tmp/out & more.sql";
  m.DocFileName = "report.html";
  m.Synchronization = 2;
  m.SynchParciality = false;
  m.DefaultIndependentEntityColor = 0x00FFFF;
  m.DefaultDependentEntityColor = 0xFF00FF;
  m.DefaultIdentifyingRelationColor = 0x0000FF;
  m.DefaultNonIdentifyingRelationColor = 0x80000005;  // a system colour: high bit set
  m.IdSubmod = 1;
  m.UserVariables.SetString("Owner", "dba");
  m.UserVariables.SetInteger("Level", 3);
  // Every UserVariables block in this function ends with Store before the next object is set up,
  // and ExpectSameObjects compares the StoredLines of each object's variables.
  m.UserVariables.Store();
  // Binary-only properties.
  m.VerifyHints = true;
  m.VerifyDfd = false;
  m.DesignerFlag = false;
  m.DesignerValue = 321;

  TRazitko& s = m.Stamp;
  // The project name, model name and author contain "<", "&" and both kinds of quote, so the XML
  // form must escape these characters and restore them on reading.
  s.ProjectName = "Shop <main>";
  s.ModelName = "Orders & Customers";
  s.Author = "Ann \"A\" O'Neil";
  s.Company = "Morvane";
  s.Version = "1.2";
  s.Created = FullModelDate(44000, 9, 5, 7);
  // 23:59:59 is 86399 seconds, the last whole second before the next day. This checks that a value
  // just under a day boundary is not rounded up into the next day.
  s.Modified = FullModelDate(45000, 23, 59, 59);
  // The empty middle line checks that empty lines survive a round trip. "]]>" is the sequence that
  // ends an XML CDATA section, so the writer must not pass it through unescaped.
  s.Description = {"First line", "", "third ]]> line"};
  s.Storage = {"TABLESPACE main"};

  // Submodels: the main one (ID 0) and one more.
  TSubmodel* main = m.Submodels.Append(std::make_unique<TSubmodel>(&m));
  main->ID = 0;
  main->Name = "Main model";
  TSubmodel* sub = m.Submodels.AddNew();
  sub->Name = "Sales";
  TDisplaySettings& v = sub->Display;
  v.Zoom = 150;
  v.DisplayLevel = 1;
  // Chained assignment sets all four flags to true in one statement.
  v.DisplayGrid = v.SnapToGrid = v.Shadow = v.FullRoleName = true;
  v.GridSizeX = 7;
  v.GridSizeY = 9;
  v.AlignInColumns = false;
  v.PhysicalView = v.DisplayIndexes = true;
  v.DisplayRelationNames = v.SyntaxHighlighting = v.DisplayUserType = false;
  v.StraightRelationLines = false;
  v.Color = 0xEEEEEE;
  v.DisplayPKIndicator = v.DisplayFKIndicator = false;
  v.Font = TFont{"Helvetica", 12, 0, 0, fsItalic | fsStrikeOut};

  // A user-defined type.
  TDictType* money = m.DictTypes.AddNew();
  money->Name = "Money";
  money->DictName = "d_money";
  money->DataTypeId = 4;
  money->Length = 12;
  money->Decimal = 2;
  money->Default = "0";
  money->Check = "VALUE >= 0";
  money->Def = "def one";
  // An embedded "\r\n" checks that a line break inside a single string field is kept exactly.
  money->Def2 = "def\r\ntwo";
  money->UserDataType = "NUMERIC(12,2) <money>";
  money->Description = "Amounts";
  money->Notes = "in euro";
  money->UserVariables.SetString("Unit", "EUR");
  money->UserVariables.Store();
  // Binary-only fields of user-defined types.
  money->IdCheck = 2;
  money->IdDefault = 3;
  money->Def3 = "def three";

  // Entities with keys, relationships (identifying, non-identifying, recursive).
  auto entity = [&](const std::string& name) {
    TEntity* e = AddEntity(m);
    e->Name = name;
    e->TableName = "t_" + name;
    return e;
  };
  // NotNull follows the key flag, and every attribute gets data type 4, the same as money's
  // DataTypeId.
  auto attribute = [&](TEntity& e, const std::string& name, bool pk) {
    TAttribute* a = AddAttributeFor(m, e);
    a->Name = name;
    a->ColName = name;
    a->SetPK(pk);
    a->NotNull = pk;
    a->DataTypeId = 4;
    return a;
  };
  TEntity* customer = entity("Customer");
  customer->Position = {100, 200};
  customer->Generate = false;
  customer->UserTrigger = {"-- trigger text"};
  customer->Storage = {"TABLESPACE users"};
  customer->Color = 0x123456;
  customer->Correction = {40, 30};
  customer->PKConstraint = "pk_customer";
  customer->Description = {"People who buy", "and pay"};
  customer->Notes = {"note"};
  customer->UserVariables.SetBoolean("Audit", true);
  customer->UserVariables.Store();
  attribute(*customer, "CustomerId", true);
  TAttribute* email = attribute(*customer, "Email", false);
  email->ForcedPK = false;
  // Linking the attribute to the user-defined type by ID means a reader must restore this cross
  // reference, not just the attribute's own values.
  email->DictTypeId = money->ID;
  email->Length = 80;
  email->Decimal = 1;
  email->Unique = true;
  email->UniqueConstraint = "uq_email";
  email->RoleName = "Mail";
  email->Default = "'none'";
  email->OverrideDefault = true;
  email->DefaultConstraint = "df_email";
  email->Check = "Email LIKE '%@%'";
  email->OverrideCheck = true;
  email->CheckConstraint = "ck_email";
  email->Def = "d1";
  email->Def2 = "d2";
  email->UserDataType = "VARCHAR(80)";
  email->UserDef = "ud";
  email->Description = "Where we write";
  email->Notes = "n\r\nn";
  email->UserVariables.SetString("Mask", "a@b");
  email->UserVariables.Store();
  // Binary-only fields of attributes.
  email->IdDefault = 5;
  email->IdCheck = 6;
  email->Def3 = "d3";
  email->Flag1 = email->Flag3 = true;
  TAttribute* forced = attribute(*customer, "Region", false);
  // Region is not a primary key but is forced into the key through SetForcedPK. Email, by
  // contrast, sets ForcedPK to false directly.
  forced->SetForcedPK(true);

  TEntity* order = entity("Order");
  attribute(*order, "OrderId", true);
  attribute(*order, "Total", false);
  TEntity* line = entity("OrderLine");
  attribute(*line, "LineNo", true);
  TEntity* employee = entity("Employee");
  attribute(*employee, "EmployeeId", true);

  TRelace* places = CreateRelationship(m, customer->ID, order->ID, rtNonIdentifying);
  places->FKConstraint = "fk_places";
  places->PartialityParent = 1;
  places->PartialityChild = 1;
  places->CardinalityN = 5;
  places->Correction = {3, -4};
  places->ParentUpdateIntegrity = irCascade;
  places->ParentDeleteIntegrity = irSetNull;
  places->ParentInsertIntegrity = irRestrict;
  places->ChildUpdateIntegrity = irRestrict;
  places->ChildDeleteIntegrity = irSetDefault;
  places->ChildInsertIntegrity = irRestrict;
  // The Dri fields alternate between 1 and 2, so that swapping two of them in a file would change
  // the result.
  places->DriParUpdRestrict = 1;
  places->DriParUpdCascade = 2;
  places->DriParUpdSetNull = 1;
  places->DriParUpdSetDefault = 2;
  places->DriParDelRestrict = 1;
  places->DriParDelCascade = 2;
  places->DriParDelSetNull = 1;
  places->DriParDelSetDefault = 2;
  places->DriChildInsRestrict = 1;
  places->DriChildUpdRestrict = 2;
  places->Color = 0x00AA00;
  places->Points = {{10, 20}, {30, 40}};
  places->Generate = false;
  places->Description = "Customer places orders";
  places->Notes = "many";
  places->UserVariables.SetString("Kind", "sales");
  places->UserVariables.Store();
  places->FurtherText = "binary only";
  // The identifying relationship from order to line also sets KeyType explicitly to ktPrimaryKey.
  TRelace* contains = CreateRelationship(m, order->ID, line->ID, rtIdentifying);
  contains->KeyType = ktPrimaryKey;
  // A second relationship into the same column gives the column a further source.
  TRelace* manages = CreateRelationship(m, employee->ID, employee->ID, rtNonIdentifying);
  manages->Points = {{5, 5}};  // recursive: its bend points are dropped after reading
  // This call runs after all three relationships exist. The index item and the alternate key item
  // below refer to email, which was created before this point.
  SynchronizeAll(m);

  TIndex* byMail = AddIndex(m, *customer);
  byMail->Name = "ix_mail";
  byMail->Unique = byMail->Clustered = byMail->Descending = byMail->CaseSensitive = true;
  byMail->Expression = "lower(Email)";
  byMail->Filter = "Email IS NOT NULL";
  byMail->Storage = {"WITH FILLFACTOR 80"};
  byMail->Description = "fast lookups";
  byMail->Notes = "index note";
  byMail->UserVariables.SetString("Hint", "h");
  byMail->UserVariables.Store();
  // The second index sets only its name and Standard = false, so this one flag is what
  // distinguishes it from a default index.
  TIndex* expression = AddIndex(m, *order);
  expression->Name = "ix_expr";
  expression->Standard = false;
  TIndex_Item* mailItem = m.IndexItems.AddNew();
  mailItem->Name = "mail item";
  // The index item is tied to its index and its column only by ID, with Ordinal and Descending set
  // away from their zero and false values.
  mailItem->IndexId = byMail->ID;
  mailItem->AttributeId = email->ID;
  mailItem->Ordinal = 1;
  mailItem->Descending = true;

  TAlterKey* key = AddAlterKey(m, *customer);
  key->Name = "ak_mail";
  key->AlterKeyName = "uq_ak_mail";
  key->Ordinal = 2;
  key->Description = "alternate";
  key->Notes = "ak note";
  key->UserVariables.SetString("Ak", "1");
  key->UserVariables.Store();
  TAlterKeyItem* keyItem = m.AlterKeyItems.AddNew();
  keyItem->Name = "ak item";
  keyItem->AlterKeyId = key->ID;
  keyItem->AttributeId = email->ID;
  keyItem->Ordinal = 3;
  keyItem->Descending = true;

  // Triggers: one of an entity, a view and a procedure of the model.
  TTrigger* audit = m.Triggers.AddNew();
  audit->Name = "tr_audit";
  audit->EntityId = customer->ID;
  audit->Source = {"BEGIN", "  INSERT INTO log VALUES (1);", "END"};
  audit->Enabled = false;
  TTrigger* view = m.Triggers.AddNew();
  view->Name = "v_orders";
  view->Type = ttView;
  view->Source = {"SELECT * FROM t_Order"};
  TTrigger* proc = m.Triggers.AddNew();
  proc->Name = "p_clean";
  proc->Type = ttProcedure;
  proc->Source = {"DELETE FROM log;"};

  TTextObject* text = m.TextObjects.AddNew();
  text->Name = "seq_orders";
  text->Type = 3;
  text->Enabled = false;
  text->Source = {"CREATE SEQUENCE s;"};

  TFreetext* note = m.FreeTexts.AddNew();
  note->Name = "note1";
  note->Pos = {500, 600};
  note->Text = {"Remember", "the <keys> & values"};
  note->DisplayFlag1 = false;  // binary only
  TRazitko_item* stamp = m.Stamps.AddNew();
  stamp->Name = "stamp1";
  stamp->Pos = {700, 800};

  // Placements in the second submodel.
  auto place = [&](std::uint8_t type, std::int32_t id) {
    Tsubmod_item* item = m.SubmodItems.AddNew();
    item->SubmodelId = sub->ID;
    item->ObjectType = type;
    item->ObjectId = id;
    item->Position = {11, 22};
    item->Color = 0x010203;
    item->LabelPosition = {5, 6};
    item->Correction = {7, 8};
    return item;
  };
  // Both entities of each placed relationship are placed, as the submodel check wants.
  place(otEntity, customer->ID);
  place(otEntity, order->ID);
  place(otEntity, line->ID);
  place(otStamp, stamp->ID);
  place(otFreeText, note->ID);
  place(otRelationship, places->ID)->Points = {{1, 2}, {3, 4}};
  place(otRelationship, contains->ID)->LineFlag = false;  // binary only

  // Users, roles, memberships and permissions.
  TUser* ann = m.Users.AddNew();
  ann->Name = "ann";
  ann->UserName = "ann_db";
  ann->Generate = false;
  ann->Description = "developer";
  ann->Notes = "since 2020";
  TUserRole* readers = m.UserRoles.AddNew();
  readers->Name = "readers";
  readers->UserRoleName = "r_readers";
  readers->Generate = false;
  readers->Description = "read only";
  readers->Notes = "role note";
  TUserRoleUser* member = m.UserRoleUsers.AddNew();
  member->RoleId = readers->ID;
  member->UserId = ann->ID;
  // The grant links the customer entity to the readers role through ObjectId and OwnerId.
  TUserPermiss* grant = m.UserPermissions.AddNew();
  grant->ObjectId = customer->ID;
  grant->OwnerId = readers->ID;
  grant->ObjectType = 0;
  grant->OwnerType = 1;
  grant->Select = grant->Update = grant->Execute = true;

  // The data-flow diagram: a process with a lower level holding a nested process, a
  // terminator, a store and flows, and a reference on the top level.
  TProcess* handle = m.Processes.AddNew();
  handle->Name = "Handle order";
  handle->Position = {50, 60};
  handle->Correction = {90, 70};
  handle->Description = {"Takes orders"};
  handle->Notes = {"p note"};
  handle->Specification = {"step 1", "step 2"};
  handle->ProcessNo = 1;
  handle->Color = 0xABCDEF;
  TProcess* check = m.Processes.AddNew();
  check->Name = "Check stock";
  // check lies on handle's lower level through ProcessId and is the only process marked
  // LowestLevel.
  check->ProcessId = handle->ID;
  check->LowestLevel = true;
  check->ProcessNo = 2;
  // reference repeats handle's name. Its ParentId points at handle and its ProcessId points at
  // check.
  TProcess* reference = m.Processes.AddNew();
  reference->Name = "Handle order";
  reference->ProcessId = check->ID;
  reference->ParentId = handle->ID;
  TTerminator* client = m.Terminators.AddNew();
  client->Name = "Client";
  client->Description = "outside";
  client->Notes = "t note";
  client->Position = {1, 2};
  client->Correction = {3, 4};
  client->Color = 0x111111;
  // inner has no name of its own. It points at client through ParentId and lies on handle's level
  // through ProcessId.
  TTerminator* inner = m.Terminators.AddNew();
  inner->ProcessId = handle->ID;
  inner->ParentId = client->ID;
  TDataStore* orders = m.DataStores.AddNew();
  orders->Name = "Orders";
  orders->ProcessId = handle->ID;
  orders->EntityId = order->ID;
  orders->Description = "store";
  orders->Notes = "s note";
  orders->Position = {9, 8};
  orders->Correction = {7, 6};
  orders->Color = 0x222222;
  orders->DisplayFlag = true;  // binary only
  TDataFlow* request = m.DataFlows.AddNew();
  request->Name = "request";
  request->FromId = client->ID;
  request->FromObjType = dfoTerminator;
  request->ToId = handle->ID;
  request->ToObjType = dfoProcess;
  request->Type = 1;
  request->Description = "flow";
  request->Notes = "f note";
  request->FromPosition = {1, 1};
  request->ToPosition = {2, 2};
  request->Correction = {3, 3};
  request->Color = 0x333333;
  request->Points = {{4, 4}, {5, 5}};
  // The second flow lies on handle's level and joins two objects of different kinds there: the
  // nested process and the store.
  TDataFlow* lookup = m.DataFlows.AddNew();
  lookup->Name = "lookup";
  lookup->ProcessId = handle->ID;
  lookup->FromId = check->ID;
  lookup->FromObjType = dfoProcess;
  lookup->ToId = orders->ID;
  lookup->ToObjType = dfoDataStore;

  // Kinds that only the binary file carries.
  TTemplate* tmpl = m.Templates.AddNew();
  tmpl->Name = "Template1";
  TCheckDict* checkItem = m.CheckDict.AddNew();
  checkItem->Name = "positive";
  checkItem->Text1 = "VALUE > 0";
  TDefaultDict* defaultItem = m.DefaultDict.AddNew();
  defaultItem->Name = "zero";
  defaultItem->Text1 = "0";
  TUserEdit* editor = m.UserEdits.AddNew();
  editor->Name = "Owner";
  TToDoItem* todo = m.ToDoItems.AddNew();
  todo->Text = {"review keys"};
  todo->Date = FullModelDate(45001, 8, 0, 0);
  todo->Owner = "ann";
}

// Every list of `actual` holds objects equal by SameAs to those of `expected`, found by
// identifier (the files group objects by their owner, so list order may differ), with the
// same GUIDs and user variables, and every list has the same LastId.
inline void ExpectSameObjects(TModel& expected, TModel& actual) {
  auto e = expected.AllLists();
  auto a = actual.AllLists();
  // Lists are paired by index, so both models must list their kinds in the same order; a size
  // mismatch stops the comparison.
  ASSERT_EQ(e.size(), a.size());
  for (std::size_t l = 0; l < e.size(); ++l) {
    // The list class name and the object's ID and name end up in every failure message inside
    // these loops.
    SCOPED_TRACE(e[l]->ListClassName());
    // LastId is compared even when the objects match, so a reader that recomputes the counter
    // differently is still caught.
    EXPECT_EQ(e[l]->LastId, a[l]->LastId);
    // Equal counts, together with every expected ID being found below, leave no room for an extra
    // object in actual, provided IDs within a list are distinct.
    ASSERT_EQ(e[l]->Count(), a[l]->Count());
    for (const auto& item : *e[l]) {
      SCOPED_TRACE(::testing::Message() << "ID " << item->ID << " " << item->Name);
      TBase* other = a[l]->FindById(item->ID);
      // ASSERT_NE returns from the function on failure, so SameAs is never called through a null
      // pointer.
      ASSERT_NE(nullptr, other);
      EXPECT_TRUE(item->SameAs(*other));
      // The GUID and the stored variable lines are each compared in a separate check.
      EXPECT_EQ(item->GUID, other->GUID);
      EXPECT_EQ(item->UserVariables.StoredLines(), other->UserVariables.StoredLines());
    }
  }
}
