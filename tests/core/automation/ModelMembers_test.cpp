// Behaviour of the model's script members and of the members of model objects.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/model.h"
#include "support/FakeModelDefinition.h"
#include "support/RecordingModelListener.h"

namespace {

// Result of one dispatch call: the HRESULT, the returned value and the exception text.
struct Call {
  HRESULT Hr = S_OK;
  Variant Value;
  ExcepInfo Excep;
};

// Reads a property by name, with no arguments.
Call Get(TKVAO& o, const std::string& name) {
  Call c;
  c.Hr = o.CallByName(name, DISPATCH_PROPERTYGET, {}, &c.Value, &c.Excep);
  return c;
}
// Writes a property; no result pointer is passed, since a put returns nothing.
Call Put(TKVAO& o, const std::string& name, Variant value) {
  Call c;
  c.Hr = o.CallByName(name, DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr, &c.Excep);
  return c;
}
// Calls a member as a method, asking for its result.
Call Method(TKVAO& o, const std::string& name, std::vector<Variant> args = {}) {
  Call c;
  c.Hr = o.CallByName(name, DISPATCH_METHOD, std::move(args), &c.Value, &c.Excep);
  return c;
}
// The object a call returned.
TKVAO* ObjectOf(const Call& c) {
  // dynamic_cast gives null for a value that is not a TKVAO, so comparing it with an expected
  // pointer fails the test instead of crashing.
  return dynamic_cast<TKVAO*>(c.Value.AsDispatch());
}

// A script error comes back as DISP_E_EXCEPTION, with the message in Description and the member's
// name in upper case in Source.
void ExpectError(const Call& c, const std::string& message, const std::string& source) {
  EXPECT_EQ(DISP_E_EXCEPTION, c.Hr);
  EXPECT_EQ(message, c.Excep.Description);
  EXPECT_EQ(source, c.Excep.Source);
}

// ---- item access by position and by identifier ------------------------------------------

struct CollectionCase {
  // Script name of the property that counts the list.
  const char* Count;
  // Script name of the function that returns an item by its position.
  const char* Items;
  const char* ById;  // empty when the collection has no access by identifier
  // Appends one item to the model list behind this collection.
  std::function<TBase*(TModel&)> Add;
};

std::ostream& operator<<(std::ostream& os, const CollectionCase& c) {
  return os << c.Items;
}

// Parameterised over kCollections, one test per collection.
class ModelCollectionTest : public ::testing::TestWithParam<CollectionCase> {};

TEST_P(ModelCollectionTest, PositionsAndIdentifiers) {
  const CollectionCase& c = GetParam();
  TModel model;
  std::string items = c.Items;
  // Error sources give the member name in upper case, so the expected source is built the same
  // way.
  for (auto& ch : items) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));

  // On an empty list the upper bound is count minus one, so the range reads 0..-1.
  ExpectError(Method(model, c.Items, {Variant::Int(0)}), "Index 0 out of range 0..-1", items);
  TBase* first = c.Add(model);
  TBase* second = c.Add(model);
  // Count and position must agree with the order the items were added.
  EXPECT_EQ(2, Get(model, c.Count).Value.AsInt());
  EXPECT_EQ(first, ObjectOf(Method(model, c.Items, {Variant::Int(0)})));
  EXPECT_EQ(second, ObjectOf(Method(model, c.Items, {Variant::Int(1)})));
  ExpectError(Method(model, c.Items, {Variant::Int(2)}), "Index 2 out of range 0..1", items);
  // A negative position is refused like one past the end.
  ExpectError(Method(model, c.Items, {Variant::Int(-1)}), "Index -1 out of range 0..1", items);

  // Tests the first character, so an empty ById skips the identifier checks.
  if (*c.ById) {
    std::string byId = c.ById;
    for (auto& ch : byId) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(second, ObjectOf(Method(model, c.ById, {Variant::Int(second->ID)})));
    // Any identifier with no item, here 0 and 77, is reported as "Id n out of range.".
    ExpectError(Method(model, c.ById, {Variant::Int(0)}), "Id 0 out of range.", byId);
    ExpectError(Method(model, c.ById, {Variant::Int(77)}), "Id 77 out of range.", byId);
  }
}

const CollectionCase kCollections[] = {
    {"CountEntities", "Entities", "GetEntity", [](TModel& m) { return m.Entities.AddNew(); }},
    {"CountAttributes", "Attributes", "GetAttribute",
     [](TModel& m) { return m.Attributes.AddNew(); }},
    {"CountDictTypes", "DictTypes", "GetDictType", [](TModel& m) { return m.DictTypes.AddNew(); }},
    {"CountRelations", "Relations", "GetRelation", [](TModel& m) { return m.Relations.AddNew(); }},
    {"CountIndexes", "Indexes", "GetIndex", [](TModel& m) { return m.Indexes.AddNew(); }},
    {"CountIndexItems", "IndexItems", "GetIndexItem",
     [](TModel& m) { return m.IndexItems.AddNew(); }},
    {"CountTextObjects", "TextObjects", "", [](TModel& m) { return m.TextObjects.AddNew(); }},
    {"CountModelTemplates", "ModelTemplates", "GetModelTemplate",
     [](TModel& m) { return m.Templates.AddNew(); }},
    {"CountAlterKeys", "AlterKeys", "GetAlterKey", [](TModel& m) { return m.AlterKeys.AddNew(); }},
    {"CountAlterKeyItems", "AlterKeyItems", "GetAlterKeyItem",
     [](TModel& m) { return m.AlterKeyItems.AddNew(); }},
    {"CountUserRoles", "UserRoles", "GetUserRole", [](TModel& m) { return m.UserRoles.AddNew(); }},
    {"CountUserPermiss", "UserPermiss", "GetUserPermiss",
     [](TModel& m) { return m.UserPermissions.AddNew(); }},
    {"CountUsers", "Users", "GetUser", [](TModel& m) { return m.Users.AddNew(); }},
    {"CountUserRoleUsers", "UserRoleUsers", "GetUserRoleUser",
     [](TModel& m) { return m.UserRoleUsers.AddNew(); }},
    {"CountProcesses", "Processes", "GetProcess", [](TModel& m) { return m.Processes.AddNew(); }},
    {"CountDataStores", "DataStores", "GetDataStore",
     [](TModel& m) { return m.DataStores.AddNew(); }},
    {"CountTerminators", "Terminators", "GetTerminator",
     [](TModel& m) { return m.Terminators.AddNew(); }},
    {"CountDataFlows", "DataFlows", "GetDataFlow", [](TModel& m) { return m.DataFlows.AddNew(); }},
    {"CountSubmodels", "Submodels", "", [](TModel& m) { return m.Submodels.AddNew(); }},
    {"CountToDoItems", "ToDoItems", "", [](TModel& m) { return m.ToDoItems.AddNew(); }},
    {"CountTriggers", "Triggers", "GetTrigger", [](TModel& m) { return m.Triggers.AddNew(); }},
};

INSTANTIATE_TEST_SUITE_P(EveryList, ModelCollectionTest, ::testing::ValuesIn(kCollections),
                         [](const auto& p) { return std::string(p.param.Items); });

// Data types, text object types and the system and database templates come from model.Definition;
// with none set, the counts are 0 and GetDataType reports the identifier as out of range.
TEST(ModelDefinitionCollections, DataTypesTextObjectTypesAndTemplatesComeFromTheDefinition) {
  TModel model;
  EXPECT_EQ(0, Get(model, "CountDataTypes").Value.AsInt());
  EXPECT_EQ(0, Get(model, "CountSystemTemplates").Value.AsInt());
  ExpectError(Method(model, "GetDataType", {Variant::Int(1)}), "Id 1 out of range.", "GETDATATYPE");

  TFakeModelDefinition def;
  def.AddType("Integer", "INT");
  TDataType* text = def.AddType("Text", "VARCHAR", true);
  def.LevelTemplates[tlUserSystem].AddNew();
  def.LevelTemplates[tlDatabase].AddNew();
  // One user system template and two database templates, so CountSystemTemplates stays 0 while
  // CountUdfSystemTemplates is 1 and CountDatabaseTemplates is 2.
  TTemplate* dbSecond = def.LevelTemplates[tlDatabase].AddNew();
  model.Definition = &def;
  EXPECT_EQ(2, Get(model, "CountDataTypes").Value.AsInt());
  // DataTypes is positional, so index 1 is the second type added, Text.
  EXPECT_EQ(text, ObjectOf(Method(model, "DataTypes", {Variant::Int(1)})));
  EXPECT_EQ(text, ObjectOf(Method(model, "GetDataType", {Variant::Int(text->ID)})));
  EXPECT_EQ(0, Get(model, "CountSystemTemplates").Value.AsInt());
  EXPECT_EQ(1, Get(model, "CountUdfSystemTemplates").Value.AsInt());
  EXPECT_EQ(2, Get(model, "CountDatabaseTemplates").Value.AsInt());
  // No template was added at the user database level, so CountUdfDatabaseTemplates stays 0.
  EXPECT_EQ(0, Get(model, "CountUdfDatabaseTemplates").Value.AsInt());
  EXPECT_EQ(dbSecond, ObjectOf(Method(model, "DatabaseTemplates", {Variant::Int(1)})));
  // The fake definition offers no text object types.
  ExpectError(Method(model, "TextObjectTypes", {Variant::Int(0)}), "Index 0 out of range 0..-1",
              "TEXTOBJECTTYPES");
  // DataTypeName answers the second name given to AddType, VARCHAR, not Text.
  EXPECT_EQ("VARCHAR", Get(*text, "DataTypeName").Value.AsString());
}

// ---- filtered triggers, procedures and views --------------------------------------------

TEST(ModelTriggerKinds, PositionsAndCountsSeeOnlyTheirKind) {
  // Triggers, procedures and views share one list, so the positional members have to skip the
  // items of other kinds.
  TModel model;
  std::vector<TTrigger*> made;
  for (std::uint8_t kind : {ttView, ttTrigger, ttProcedure, ttView, ttTrigger, ttView}) {
    made.push_back(model.Triggers.AddNew());
    made.back()->Type = kind;
  }
  EXPECT_EQ(2, Get(model, "CountTriggers").Value.AsInt());
  EXPECT_EQ(1, Get(model, "CountProcedures").Value.AsInt());
  EXPECT_EQ(3, Get(model, "CountViews").Value.AsInt());
  // Triggers(0) is made[1], the first item of kind ttTrigger, and Triggers(1) is made[4], the
  // second.
  EXPECT_EQ(made[1], ObjectOf(Method(model, "Triggers", {Variant::Int(0)})));
  EXPECT_EQ(made[4], ObjectOf(Method(model, "Triggers", {Variant::Int(1)})));
  EXPECT_EQ(made[2], ObjectOf(Method(model, "Procedures", {Variant::Int(0)})));
  EXPECT_EQ(made[3], ObjectOf(Method(model, "Views", {Variant::Int(1)})));
  EXPECT_EQ(made[5], ObjectOf(Method(model, "Views", {Variant::Int(2)})));
  // The range names the filtered count, not the list's.
  ExpectError(Method(model, "Procedures", {Variant::Int(1)}), "Index 1 out of range 0..0",
              "PROCEDURES");
  ExpectError(Method(model, "Triggers", {Variant::Int(2)}), "Index 2 out of range 0..1",
              "TRIGGERS");
  // Access by identifier does not filter.
  EXPECT_EQ(made[0], ObjectOf(Method(model, "GetTrigger", {Variant::Int(made[0]->ID)})));
}

// ---- creation members -------------------------------------------------------------------

TEST(ModelCreation, TriggerKindsTextObjectsAndUserTypes) {
  TModel model;
  struct {
    const char* Member;
    std::uint8_t Kind;
  } kinds[] = {{"AddTrigger", ttTrigger}, {"AddProcedure", ttProcedure}, {"AddView", ttView}};
  // Each Add member appends to model.Triggers, sets the kind that matches its name and returns the
  // new object.
  for (const auto& k : kinds) {
    Call c = Method(model, k.Member);
    ASSERT_EQ(S_OK, c.Hr) << k.Member;
    auto* t = dynamic_cast<TTrigger*>(ObjectOf(c));
    ASSERT_NE(nullptr, t) << k.Member;
    EXPECT_EQ(k.Kind, t->Type) << k.Member;
    EXPECT_EQ(t, model.Triggers[model.Triggers.Count() - 1]);
  }
  EXPECT_EQ(3, model.Triggers.Count());
  EXPECT_EQ(1, Get(model, "CountProcedures").Value.AsInt());
  // Identifiers run from 1 in creation order, so the third trigger has ID 3.
  EXPECT_EQ(3, model.Triggers[2]->ID);

  auto* text =
      dynamic_cast<TTextObject*>(ObjectOf(Method(model, "AddTextObject", {Variant::Int(7)})));
  ASSERT_NE(nullptr, text);
  EXPECT_EQ(7, text->Type);
  EXPECT_EQ(1, model.TextObjects.Count());
  // AddTextObject takes an integer; a string holding a number is refused, not converted.
  ExpectError(Method(model, "AddTextObject", {Variant::String("7")}),
              "Invalid type or number of arguments", "ADDTEXTOBJECT");

  auto* dict = dynamic_cast<TDictType*>(ObjectOf(Method(model, "AddDictType")));
  ASSERT_NE(nullptr, dict);
  // The first dictionary type in a model gets identifier 1.
  EXPECT_EQ(dict, model.DictTypes.FindById(1));
}

TEST(ModelCreation, AddAttributeBelongsToTheEntityWithTheDefaultType) {
  TModel model;
  TFakeModelDefinition def;
  def.AddType("Integer", "INT");
  // DefaultType is the second type added, so the check on DataTypeId below cannot pass by picking
  // the first type.
  def.DefaultType = def.AddType("Text", "VARCHAR", true)->ID;
  model.Definition = &def;
  TEntity* other = model.Entities.AddNew();
  TEntity* e = model.Entities.AddNew();
  auto* a = dynamic_cast<TAttribute*>(ObjectOf(Method(*e, "AddAttribute")));
  ASSERT_NE(nullptr, a);
  // AddAttribute links the attribute to the entity it was called on.
  EXPECT_EQ(e->ID, a->EntityId);
  EXPECT_EQ(def.DefaultType, a->DataTypeId);
  EXPECT_EQ(1, Get(*e, "CountAttributes").Value.AsInt());
  // The other entity, added first, lists none of it.
  EXPECT_EQ(0, Get(*other, "CountAttributes").Value.AsInt());
  EXPECT_EQ(a, ObjectOf(Method(*e, "Attributes", {Variant::Int(0)})));
}

// ---- collections of objects -------------------------------------------------------------

TEST(ObjectCollections, EachObjectListsItsOwnItems) {
  TModel model;
  TEntity* a = model.Entities.AddNew();
  TEntity* b = model.Entities.AddNew();
  TRelace* ab = model.Relations.AddNew();
  ab->ParentEntityId = a->ID;
  ab->ChildEntityId = b->ID;
  TRelace* bb = model.Relations.AddNew();
  bb->ParentEntityId = bb->ChildEntityId = b->ID;
  TIndex* ia = model.Indexes.AddNew();
  ia->EntityId = a->ID;
  TIndex* ib = model.Indexes.AddNew();
  ib->EntityId = b->ID;
  TIndex_Item* item = model.IndexItems.AddNew();
  item->IndexId = ib->ID;
  TAlterKey* key = model.AlterKeys.AddNew();
  key->EntityId = b->ID;
  // This item points at an identifier with no key, so it must not appear under key.
  model.AlterKeyItems.AddNew()->AlterKeyId = key->ID + 1;
  TAlterKeyItem* keyItem = model.AlterKeyItems.AddNew();
  keyItem->AlterKeyId = key->ID;
  TTrigger* trig = model.Triggers.AddNew();
  trig->EntityId = b->ID;
  TTrigger* view = model.Triggers.AddNew();
  view->Type = ttView;
  view->EntityId = b->ID;  // only triggers count for an entity
  TToDoItem* forEntity = model.ToDoItems.AddNew();
  forEntity->ParentObjectType = 2;
  forEntity->ParentObjectId = b->ID;
  TToDoItem* forRelation = model.ToDoItems.AddNew();
  forRelation->ParentObjectType = 5;
  forRelation->ParentObjectId = b->ID;  // same identifier, other kind of parent

  // a is parent only of ab; b is child of ab and both ends of bb, yet bb counts once, giving 2.
  EXPECT_EQ(1, Get(*a, "CountRelations").Value.AsInt());
  EXPECT_EQ(2, Get(*b, "CountRelations").Value.AsInt());
  // An entity's relations keep list order, so bb is second for b.
  EXPECT_EQ(bb, ObjectOf(Method(*b, "Relations", {Variant::Int(1)})));
  EXPECT_EQ(ib, ObjectOf(Method(*b, "Indexes", {Variant::Int(0)})));
  EXPECT_EQ(1, Get(*b, "CountAlterKeys").Value.AsInt());
  EXPECT_EQ(1, Get(*b, "CountTriggers").Value.AsInt());
  EXPECT_EQ(trig, ObjectOf(Method(*b, "Triggers", {Variant::Int(0)})));
  EXPECT_EQ(forEntity, ObjectOf(Method(*b, "ToDoItems", {Variant::Int(0)})));
  ExpectError(Method(*b, "ToDoItems", {Variant::Int(1)}), "Index 1 out of range 0..0", "TODOITEMS");
  EXPECT_EQ(0, Get(*ab, "CountToDoItems").Value.AsInt());
  EXPECT_EQ(0, Get(*ia, "CountIndexItems").Value.AsInt());
  // ib has the only index item, and ia counts none.
  EXPECT_EQ(item, ObjectOf(Method(*ib, "IndexItems", {Variant::Int(0)})));
  EXPECT_EQ(1, Get(*key, "CountAlterKeyItems").Value.AsInt());
  EXPECT_EQ(keyItem, ObjectOf(Method(*key, "AlterKeyItems", {Variant::Int(0)})));
}

TEST(ObjectCollections, SubmodelsListWhatIsPlacedInThem) {
  TModel model;
  TEntity* a = model.Entities.AddNew();
  TEntity* b = model.Entities.AddNew();
  TRelace* r = model.Relations.AddNew();
  TSubmodel* sub = model.Submodels.AddNew();
  // Records a placement of an object in a submodel; a submodel's lists are built from these
  // records.
  auto place = [&](std::int32_t submodel, std::int32_t id, std::uint8_t type) {
    Tsubmod_item* p = model.SubmodItems.AddNew();
    p->SubmodelId = submodel;
    p->ObjectId = id;
    p->ObjectType = type;
    return p;
  };
  place(sub->ID, b->ID, otEntity);
  place(sub->ID, 99, otEntity);  // a placement whose entity is gone
  place(sub->ID + 1, a->ID, otEntity);
  place(sub->ID, r->ID, otRelationship);
  // Of the three entity placements only b's counts: 99 names no entity and a's is in another
  // submodel.
  EXPECT_EQ(1, Get(*sub, "CountEntities").Value.AsInt());
  EXPECT_EQ(b, ObjectOf(Method(*sub, "Entities", {Variant::Int(0)})));
  EXPECT_EQ(1, Get(*sub, "CountRelations").Value.AsInt());
  EXPECT_EQ(r, ObjectOf(Method(*sub, "Relations", {Variant::Int(0)})));
  EXPECT_EQ(b, ObjectOf(Method(*sub, "GetEntity", {Variant::Int(b->ID)})));
  // GetEntity on a submodel finds only the entities placed in it, so a is refused, and the message
  // gives its identifier, 1.
  ExpectError(Method(*sub, "GetEntity", {Variant::Int(a->ID)}), "Id 1 out of range.", "GETENTITY");
}

TEST(ObjectCollections, ProcessesListTheObjectsOfTheirLevel) {
  TModel model;
  TProcess* top = model.Processes.AddNew();
  TProcess* inner = model.Processes.AddNew();
  // inner's ProcessId names top, which makes it one of top's processes.
  inner->ProcessId = top->ID;
  model.DataStores.AddNew()->ProcessId = top->ID;
  // A data store with no process set is not in top's list.
  model.DataStores.AddNew();
  model.Terminators.AddNew()->ProcessId = inner->ID;
  TDataFlow* flow = model.DataFlows.AddNew();
  flow->ProcessId = top->ID;
  EXPECT_EQ(1, Get(*top, "CountProcesses").Value.AsInt());
  EXPECT_EQ(inner, ObjectOf(Method(*top, "Processes", {Variant::Int(0)})));
  EXPECT_EQ(1, Get(*top, "CountDataStores").Value.AsInt());
  // The terminator belongs to inner, so top counts none: only the direct children of a process are
  // listed.
  EXPECT_EQ(0, Get(*top, "CountTerminators").Value.AsInt());
  EXPECT_EQ(1, Get(*inner, "CountTerminators").Value.AsInt());
  EXPECT_EQ(flow, ObjectOf(Method(*top, "DataFlows", {Variant::Int(0)})));
  top->ProcessNo = 3;
  inner->ProcessNo = 2;
  // ProcessNo joins the numbers along the parent chain, so inner's 2 under top's 3 reads "3.2".
  EXPECT_EQ("3.2", Get(*inner, "ProcessNo").Value.AsString());
  EXPECT_EQ("3", Get(*top, "ProcessNo").Value.AsString());
  // The common Name comes first, so a data-flow object's name is written like any other.
  ASSERT_EQ(S_OK, Put(model, "ReadOnly", Variant::Bool(false)).Hr);
  EXPECT_EQ(S_OK, Put(*top, "Name", Variant::String("Orders")).Hr);
  EXPECT_EQ("Orders", top->Name);
  // Description of a process stays read-only with the switch off and is refused as "Readonly
  // property".
  EXPECT_EQ("Readonly property", Put(*top, "Description", Variant::String("x")).Excep.Description);
}

// ---- the read-only switch ---------------------------------------------------------------

struct ProtectedCase {
  // Label for the parameter name and printed output.
  const char* Kind;
  const char* Property;
  // The value to put; it must differ from the new object's field, or the change check fails.
  Variant Value;
  // Makes the object under test in the given model.
  std::function<TBase*(TModel&)> Make;
  // The field as text, to see whether it changed.
  std::function<std::string(TBase&)> Read;
};

std::ostream& operator<<(std::ostream& os, const ProtectedCase& c) {
  return os << c.Kind << "." << c.Property;
}

// Adapts a reader for one concrete type to the TBase signature; the static_cast is sound only if
// Make built that type.
template <class T, class F>
std::function<std::string(TBase&)> Field(F f) {
  return [f](TBase& o) { return f(static_cast<T&>(o)); };
}
// Integer and bool fields are compared as text, and long long holds each field type used here.
std::string Str(long long v) {
  return std::to_string(v);
}

class ProtectedSetterTest : public ::testing::TestWithParam<ProtectedCase> {};

TEST_P(ProtectedSetterTest, RaisesWhileReadOnlyAndStoresOtherwise) {
  const ProtectedCase& c = GetParam();
  TModel model;
  TBase* o = c.Make(model);
  std::string before = c.Read(*o);
  std::string source = c.Property;
  for (auto& ch : source) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));

  // A new model starts read-only, so the first put must fail and leave the field as it was.
  ASSERT_TRUE(Get(model, "ReadOnly").Value.AsBool());
  ExpectError(Put(*o, c.Property, c.Value), "Readonly property", source);
  EXPECT_EQ(before, c.Read(*o));

  ASSERT_EQ(S_OK, Put(model, "ReadOnly", Variant::Bool(false)).Hr);
  EXPECT_EQ(S_OK, Put(*o, c.Property, c.Value).Hr);
  // Passing requires the field to have changed, so each value in kProtected must differ from the
  // new object's default.
  EXPECT_NE(before, c.Read(*o));
  Call back = Get(*o, c.Property);
  // Comparing both AsInt and AsString lets string, integer and boolean cases share one pair of
  // checks.
  EXPECT_EQ(c.Value.AsInt(), back.Value.AsInt());
  EXPECT_EQ(c.Value.AsString(), back.Value.AsString());
}

// The setters that obey the model's ReadOnly switch: names, table names, key flags and the
// identifiers that link objects.
const ProtectedCase kProtected[] = {
    {"Entity", "Name", Variant::String("Customer"), [](TModel& m) { return m.Entities.AddNew(); },
     [](TBase& o) { return o.Name; }},
    {"Entity", "TableName", Variant::String("CUSTOMER"),
     [](TModel& m) { return m.Entities.AddNew(); },
     Field<TEntity>([](TEntity& e) { return e.TableName; })},
    {"Attribute", "PK", Variant::Bool(true), [](TModel& m) { return m.Attributes.AddNew(); },
     Field<TAttribute>([](TAttribute& a) { return Str(a.PK); })},
    {"Attribute", "EntityId", Variant::Int(4), [](TModel& m) { return m.Attributes.AddNew(); },
     Field<TAttribute>([](TAttribute& a) { return Str(a.EntityId); })},
    {"Attribute", "DataTypeId", Variant::Int(5), [](TModel& m) { return m.Attributes.AddNew(); },
     Field<TAttribute>([](TAttribute& a) { return Str(a.DataTypeId); })},
    {"Attribute", "DictTypeId", Variant::Int(6), [](TModel& m) { return m.Attributes.AddNew(); },
     Field<TAttribute>([](TAttribute& a) { return Str(a.DictTypeId); })},
    {"Attribute", "Unique", Variant::Bool(true), [](TModel& m) { return m.Attributes.AddNew(); },
     Field<TAttribute>([](TAttribute& a) { return Str(a.Unique); })},
    {"DictType", "DataTypeId", Variant::Int(3), [](TModel& m) { return m.DictTypes.AddNew(); },
     Field<TDictType>([](TDictType& d) { return Str(d.DataTypeId); })},
    {"Index", "EntityId", Variant::Int(3), [](TModel& m) { return m.Indexes.AddNew(); },
     Field<TIndex>([](TIndex& i) { return Str(i.EntityId); })},
    {"Trigger", "EntityId", Variant::Int(3), [](TModel& m) { return m.Triggers.AddNew(); },
     Field<TTrigger>([](TTrigger& t) { return Str(t.EntityId); })},
    {"AlterKey", "EntityId", Variant::Int(3), [](TModel& m) { return m.AlterKeys.AddNew(); },
     Field<TAlterKey>([](TAlterKey& k) { return Str(k.EntityId); })},
    {"IndexItem", "IndexId", Variant::Int(3), [](TModel& m) { return m.IndexItems.AddNew(); },
     Field<TIndex_Item>([](TIndex_Item& i) { return Str(i.IndexId); })},
    {"IndexItem", "AttributeId", Variant::Int(3), [](TModel& m) { return m.IndexItems.AddNew(); },
     Field<TIndex_Item>([](TIndex_Item& i) { return Str(i.AttributeId); })},
    {"AlterKeyItem", "AlterKeyId", Variant::Int(3),
     [](TModel& m) { return m.AlterKeyItems.AddNew(); },
     Field<TAlterKeyItem>([](TAlterKeyItem& i) { return Str(i.AlterKeyId); })},
    {"AlterKeyItem", "AttributeId", Variant::Int(3),
     [](TModel& m) { return m.AlterKeyItems.AddNew(); },
     Field<TAlterKeyItem>([](TAlterKeyItem& i) { return Str(i.AttributeId); })},
    {"Relation", "ParentEntityId", Variant::Int(3), [](TModel& m) { return m.Relations.AddNew(); },
     Field<TRelace>([](TRelace& r) { return Str(r.ParentEntityId); })},
    {"Relation", "ChildEntityId", Variant::Int(3), [](TModel& m) { return m.Relations.AddNew(); },
     Field<TRelace>([](TRelace& r) { return Str(r.ChildEntityId); })},
    {"Relation", "Type", Variant::Int(2), [](TModel& m) { return m.Relations.AddNew(); },
     Field<TRelace>([](TRelace& r) { return Str(r.Type); })},
    {"Relation", "KeyType", Variant::Int(2), [](TModel& m) { return m.Relations.AddNew(); },
     Field<TRelace>([](TRelace& r) { return Str(r.KeyType); })},
    {"Relation", "AttributeKeyId", Variant::Int(3), [](TModel& m) { return m.Relations.AddNew(); },
     Field<TRelace>([](TRelace& r) { return Str(r.AttributeKeyId); })},
    {"Submodel", "Name", Variant::String("Sales"), [](TModel& m) { return m.Submodels.AddNew(); },
     [](TBase& o) { return o.Name; }},
};

// Names each test by kind and property, such as RelationKeyType.
INSTANTIATE_TEST_SUITE_P(EveryProtectedSetter, ProtectedSetterTest, ::testing::ValuesIn(kProtected),
                         [](const auto& p) {
                           return std::string(p.param.Kind) + p.param.Property;
                         });

// These setters write even while the model is read-only.
TEST(UnprotectedSetters, WriteWhileReadOnly) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  TAttribute* a = model.Attributes.AddNew();
  TRelace* r = model.Relations.AddNew();
  EXPECT_EQ(S_OK, Put(*e, "Description", Variant::String("line 1\r\nline 2")).Hr);
  // A put splits the text at CR LF into lines.
  EXPECT_EQ((TStrings{"line 1", "line 2"}), e->Description);
  // A read joins the lines with CR LF after each of them, the last included.
  EXPECT_EQ("line 1\r\nline 2\r\n", Get(*e, "Description").Value.AsString());
  EXPECT_EQ(S_OK, Put(*e, "Others", Variant::String("GRANT ALL")).Hr);
  // Others and UserTrigger read and write the same field, so a put to one shows in the other.
  EXPECT_EQ("GRANT ALL\r\n", Get(*e, "UserTrigger").Value.AsString());
  EXPECT_EQ(S_OK, Put(*a, "NotNull", Variant::Bool(true)).Hr);
  EXPECT_TRUE(a->NotNull);
  EXPECT_EQ(S_OK, Put(*r, "ParentDeleteIntegrity", Variant::Int(irCascade)).Hr);
  EXPECT_EQ(irCascade, r->ParentDeleteIntegrity);
  // The script name PARUPDRESTRICT writes the field DriParUpdRestrict.
  EXPECT_EQ(S_OK, Put(*r, "PARUPDRESTRICT", Variant::Int(1)).Hr);
  EXPECT_EQ(1, r->DriParUpdRestrict);
}

TEST(SettersStoreOnly, NoKeyRulesAndNoPropagation) {
  TModel model;
  ASSERT_EQ(S_OK, Put(model, "ReadOnly", Variant::Bool(false)).Hr);
  TEntity* parent = model.Entities.AddNew();
  TEntity* child = model.Entities.AddNew();
  TAttribute* key = model.Attributes.AddNew();
  key->EntityId = parent->ID;
  key->PK = key->ForcedPK = true;
  // A forced key member is cleared as asked; the model's own rule would keep it.
  EXPECT_EQ(S_OK, Put(*key, "PK", Variant::Bool(false)).Hr);
  EXPECT_FALSE(key->PK);
  EXPECT_TRUE(key->ForcedPK);
  // The key is set again before the relation steps below.
  EXPECT_EQ(S_OK, Put(*key, "PK", Variant::Bool(true)).Hr);
  TRelace* r = model.Relations.AddNew();
  EXPECT_EQ(S_OK, Put(*r, "ParentEntityId", Variant::Int(parent->ID)).Hr);
  EXPECT_EQ(S_OK, Put(*r, "ChildEntityId", Variant::Int(child->ID)).Hr);
  EXPECT_EQ(S_OK, Put(*r, "Type", Variant::Int(rtIdentifying)).Hr);
  // Setting both ends and an identifying type adds no foreign-key attribute to the child: the
  // setters only store.
  EXPECT_EQ(1, model.Attributes.Count());  // no foreign key appeared in the child
  EXPECT_EQ(S_OK, Put(*parent, "TableName", Variant::String("")).Hr);
  EXPECT_EQ("", parent->TableName);  // no validation
  // Clearing TableName leaves the entity's Name, which it got when it was made.
  EXPECT_EQ("Entity1", parent->Name);
}

// ---- the model's user variables as properties -------------------------------------------

TEST(ModelUserVariables, AnswerAsProperties) {
  TModel model;
  model.UserVariables.Lines = {"Owner dba", "Size 12"};
  std::vector<DISPID> ids;
  // GetIDsOfNames finds a user variable by name without regard to case; Size is the second
  // variable and gets 3004.
  EXPECT_EQ(S_OK, model.GetIDsOfNames({"size"}, ids));
  EXPECT_EQ(3004, ids[0]);
  // Only one name can be looked up per call; more than one gives E_NOTIMPL.
  EXPECT_EQ(E_NOTIMPL, model.GetIDsOfNames({"Owner", "Size"}, ids));
  // A name that is neither a declared member nor a variable is not found.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, model.GetIDsOfNames({"Nothing"}, ids));
  // Declared members come first.
  model.UserVariables.SetString("Author", "from a variable");
  model.Stamp.Author = "Ann";
  // Author is a declared member that reads the stamp, so the variable named Author is never
  // reached.
  EXPECT_EQ("Ann", Get(model, "Author").Value.AsString());

  // An undeclared name falls through to the user variables, again without regard to case.
  Call owner = Get(model, "OWNER");
  EXPECT_EQ(VT_BSTR, owner.Value.Type());
  EXPECT_EQ("dba", owner.Value.AsString());
  model.UserVariables.SetInteger("Count", 3);
  model.UserVariables.SetBoolean("Audit", false);
  Call count = Get(model, "count");
  EXPECT_EQ(VT_I4, count.Value.Type());
  EXPECT_EQ(3, count.Value.AsInt());

  // A put goes through the variable's setters: the value changes, its kind stays.
  EXPECT_EQ(S_OK, Put(model, "Audit", Variant::Bool(true)).Hr);
  Call audit = Get(model, "Audit");
  EXPECT_EQ(VT_BOOL, audit.Value.Type());
  EXPECT_TRUE(audit.Value.AsBool());
  // A short is taken as an integer value.
  EXPECT_EQ(S_OK, Put(model, "Count", Variant::Short(20)).Hr);
  EXPECT_EQ(20, model.UserVariables.GetInteger("Count"));
  EXPECT_EQ(S_OK, Put(model, "Owner", Variant::Bool(true)).Hr);
  // A boolean put on a string variable stores -1 as text.
  EXPECT_EQ("-1", model.UserVariables.GetString("Owner"));
  EXPECT_EQ(S_OK, Put(model, "Size", Variant::String("big")).Hr);
  // A value of any other type is ignored.
  EXPECT_EQ(S_OK, Put(model, "Size", Variant::Real(1.5)).Hr);
  EXPECT_EQ("big", model.UserVariables.GetString("Size"));
}

TEST(ModelUserVariables, CallsThatAreNeitherReadNorPut) {
  TModel model;
  model.UserVariables.Lines = {"Owner dba"};
  DispParams none;
  ExcepInfo excep;
  // A get with no result pointer is refused as Invalid syntax.
  EXPECT_EQ(DISP_E_EXCEPTION, model.Invoke(3003, DISPATCH_PROPERTYGET, none, nullptr, &excep));
  EXPECT_EQ("Invalid syntax", excep.Description);
  DispParams one = MakeArgs({Variant::String("x")});
  // A put combined with the method flag is refused too, and the value is left as it was.
  EXPECT_EQ(DISP_E_EXCEPTION,
            model.Invoke(3003, DISPATCH_PROPERTYPUT | DISPATCH_METHOD, one, nullptr, &excep));
  EXPECT_EQ("Invalid syntax", excep.Description);
  EXPECT_EQ("dba", model.UserVariables.GetString("Owner"));
  Variant r;
  // A plain method call on a variable returns its value, as a get does.
  EXPECT_EQ(S_OK, model.Invoke(3003, DISPATCH_METHOD, none, &r, &excep));
  EXPECT_EQ("dba", r.AsString());
  // A position without a variable.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, model.Invoke(3004, DISPATCH_PROPERTYGET, none, &r, &excep));
}

TEST(ModelUserVariables, DeclaredMembers) {
  TModel model;
  EXPECT_EQ(S_OK, model.CallByName("SetUserVariable", DISPATCH_METHOD,
                                   {Variant::String("Audit"), Variant::Bool(true)}, nullptr));
  EXPECT_EQ(1, Get(model, "CountUserVariables").Value.AsInt());
  EXPECT_EQ("Audit", Method(model, "UserVariableName", {Variant::Int(0)}).Value.AsString());
  Call type = Method(model, "UserVariableType", {Variant::Int(0)});
  // UserVariableType answers a single unsigned byte holding the type code.
  EXPECT_EQ(VT_UI1, type.Value.Type());
  EXPECT_EQ(vtBoolean, type.Value.AsInt());
  ExpectError(Method(model, "UserVariableType", {Variant::Int(1)}), "Index 1 out of range 0..0",
              "USERVARIABLETYPE");
}

// ---- byte and short results -------------------------------------------------------------

struct NarrowCase {
  // The property to read.
  const char* Property;
  // The variant type the read must return.
  VARTYPE Type;
  std::int32_t Expected;
  std::function<TBase*(TModel&)> Make;
};

// Small fields come back as one-byte variants, VT_I1 where the field is signed; a text object's
// Type is read as VT_I4.
TEST(NarrowResults, ByteAndShortVariants) {
  const NarrowCase cases[] = {
      {"Type", VT_UI1, 2,
       [](TModel& m) {
         auto* r = m.Relations.AddNew();
         r->Type = 2;
         return r;
       }},
      {"KeyType", VT_UI1, 1,
       [](TModel& m) {
         auto* r = m.Relations.AddNew();
         r->KeyType = 1;
         return r;
       }},
      {"PartialityChild", VT_UI1, 1,
       [](TModel& m) {
         auto* r = m.Relations.AddNew();
         r->PartialityChild = 1;
         return r;
       }},
      {"Type", VT_UI1, ttView,
       [](TModel& m) {
         auto* t = m.Triggers.AddNew();
         t->Type = ttView;
         return t;
       }},
      {"Level", VT_UI1, tlModel,
       [](TModel& m) {
         auto* t = m.Templates.AddNew();
         t->Level = tlModel;
         return t;
       }},
      {"Category", VT_UI1, 7,
       [](TModel& m) {
         auto* t = m.Templates.AddNew();
         t->Category = 7;
         return t;
       }},
      {"Zoom", VT_UI1, 150,
       [](TModel& m) {
         auto* s = m.Submodels.AddNew();
         // 150 fits an unsigned byte but not a signed one, so Zoom must be VT_UI1.
         s->Display.Zoom = 150;
         return s;
       }},
      {"DisplayLevel", VT_I1, 2,
       [](TModel& m) {
         auto* s = m.Submodels.AddNew();
         s->Display.DisplayLevel = 2;
         return s;
       }},
      {"ParentObjectType", VT_I1, -3,
       [](TModel& m) {
         auto* t = m.ToDoItems.AddNew();
         // A negative value shows that ParentObjectType is signed, and VT_I1 keeps the sign.
         t->ParentObjectType = -3;
         return t;
       }},
      {"Availability", VT_I1, ueEntity,
       [](TModel& m) {
         auto* e = m.UserEdits.AddNew();
         e->Level = ueEntity;
         return e;
       }},
      {"Type", VT_UI1, 1,
       [](TModel& m) {
         auto* d = m.DataFlows.AddNew();
         d->Type = 1;
         return d;
       }},
      {"ObjectType", VT_UI1, 2,
       [](TModel& m) {
         auto* p = m.UserPermissions.AddNew();
         p->ObjectType = 2;
         return p;
       }},
      {"Type", VT_I4, 9,
       [](TModel& m) {
         auto* t = m.TextObjects.AddNew();
         t->Type = 9;
         return t;
       }},
  };
  for (const auto& c : cases) {
    TModel model;
    Call r = Get(*c.Make(model), c.Property);
    ASSERT_EQ(S_OK, r.Hr) << c.Property;
    EXPECT_EQ(c.Type, r.Value.Type()) << c.Property;
    EXPECT_EQ(c.Expected, r.Value.AsInt()) << c.Property;
  }
}

// GetEntity refuses the VT_UI1 read from Type as an argument, though the number is the same.
TEST(NarrowResults, AByteIsNoIntegerArgument) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  TRelace* r = model.Relations.AddNew();
  r->Type = 1;
  Variant type = Get(*r, "Type").Value;
  ExpectError(Method(model, "GetEntity", {type}), "Invalid type or number of arguments",
              "GETENTITY");
  // The same number passed as an integer finds the entity.
  EXPECT_EQ(e, ObjectOf(Method(model, "GetEntity", {Variant::Int(type.AsInt())})));
}

// ---- model properties and designer members ----------------------------------------------

TEST(ModelProperties, StampTextsAndScripts) {
  TModel model;
  EXPECT_EQ(S_OK, Put(model, "ProjectName", Variant::String("Shop")).Hr);
  EXPECT_EQ("Shop", model.Stamp.ProjectName);
  // A date goes in as a VT_DATE double and is stored unchanged.
  EXPECT_EQ(S_OK, Put(model, "Created", Variant::Date(45000.5)).Hr);
  EXPECT_DOUBLE_EQ(45000.5, model.Stamp.Created);
  Call created = Get(model, "Created");
  EXPECT_EQ(VT_DATE, created.Value.Type());
  // A real where a date is expected is refused with an internal error.
  ExpectError(Put(model, "Modified", Variant::Real(1.0)),
              "Internal error: Argument is not of the expected type", "MODIFIED");
  EXPECT_EQ(S_OK, Put(model, "Notes", Variant::String("a\nb")).Hr);
  // Notes split at a lone LF as well and are stored in the stamp's Description.
  EXPECT_EQ((TStrings{"a", "b"}), model.Stamp.Description);
  EXPECT_EQ(S_OK, Put(model, "ScriptBefore", Variant::String("SET x;\r\nSET y;")).Hr);
  EXPECT_EQ((TStrings{"SET x;", "SET y;"}), model.ScriptBefore);
  EXPECT_EQ(S_OK, Put(model, "SQLScriptFileName", Variant::String("out.sql")).Hr);
  EXPECT_EQ("out.sql", model.ScriptFileName);
  model.DatabaseId = 12;
  EXPECT_EQ(12, Get(model, "DatabaseId").Value.AsInt());
  // DatabaseId can be read but not written by a script.
  ExpectError(Put(model, "DatabaseId", Variant::Int(3)), "Readonly property", "DATABASEID");
  Call vm = Get(model, "VMInfo");
  EXPECT_EQ(S_OK, vm.Hr);
  // VMInfo answers an empty variant here.
  EXPECT_TRUE(vm.Value.IsEmpty());
}

TEST(ModelDesignerMembers, CurrentSubmodelProcessAndRefresh) {
  TModel model;
  EXPECT_EQ(S_OK, Put(model, "CurrentSubmodelId", Variant::Int(4)).Hr);
  // The value is stored though the model has no submodel 4.
  EXPECT_EQ(4, model.IdSubmod);
  TProcess* open = model.Processes.AddNew();
  TProcess* lowest = model.Processes.AddNew();
  lowest->LowestLevel = true;
  EXPECT_EQ(S_OK, Put(model, "CurrentProcessId", Variant::Int(open->ID)).Hr);
  EXPECT_EQ(open->ID, Get(model, "CurrentProcessId").Value.AsInt());
  // 0, a lowest-level process and an identifier with no process are each ignored, and the current
  // process stays open.
  for (std::int32_t ignored : {0, lowest->ID, 99}) {
    EXPECT_EQ(S_OK, Put(model, "CurrentProcessId", Variant::Int(ignored)).Hr);
    EXPECT_EQ(open->ID, model.IdProcess) << ignored;
  }
  // Without a designer nothing happens.
  EXPECT_EQ(S_OK, model.CallByName("RefreshDesktop", DISPATCH_METHOD, {}, nullptr));
  std::vector<std::string> log;
  TRecordingModelListener designer("designer", log);
  // From here on, RefreshDesktop is passed to the listener, which logs each call as name:event.
  designer.Listen(model);
  Call asStatement;
  asStatement.Hr =
      model.CallByName("RefreshDesktop", DISPATCH_METHOD, {}, nullptr, &asStatement.Excep);
  EXPECT_EQ(S_OK, asStatement.Hr);
  EXPECT_EQ(std::vector<std::string>{"designer:RefreshDesktop"}, log);
  EXPECT_EQ(&model, designer.LastModel);
  // Called as a method that must return a result, RefreshDesktop fails before telling the
  // designer, so the log keeps one entry.
  ExpectError(Method(model, "RefreshDesktop"), "Procedure doesn't return result", "REFRESHDESKTOP");
  EXPECT_EQ(1u, log.size());
}

TEST(ModelDesignerMembers, EntityShapes) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  // Box holds left, top, right and bottom, so the width is 110 - 10 = 100 and the height 70 - 20 =
  // 50.
  e->Box = {10, 20, 110, 70};
  TSubmodel* sub = model.Submodels.AddNew();
  Tsubmod_item* p = model.SubmodItems.AddNew();
  p->SubmodelId = sub->ID;
  p->ObjectId = e->ID;
  p->Position = {300, 400};
  // Submodel 0 means the entity's own box, so the entity itself is returned.
  EXPECT_EQ(e, ObjectOf(Method(model, "GetEntityShape", {Variant::Int(0), Variant::Int(e->ID)})));
  EXPECT_EQ(100, Get(*e, "Width").Value.AsInt());
  EXPECT_EQ(50, Get(*e, "Height").Value.AsInt());
  EXPECT_EQ(70, Get(*e, "Bottom").Value.AsInt());
  TKVAO* shape =
      ObjectOf(Method(model, "GetEntityShape", {Variant::Int(sub->ID), Variant::Int(e->ID)}));
  // Inside a submodel the placement is returned instead of the entity.
  ASSERT_EQ(p, shape);
  EXPECT_EQ(300, Get(*shape, "Left").Value.AsInt());
  EXPECT_EQ(400, Get(*shape, "Top").Value.AsInt());
  // The placement keeps the entity's size and moves it to Position: Right is 300 + 100 and Bottom
  // 400 + 50.
  EXPECT_EQ(400, Get(*shape, "Right").Value.AsInt());
  EXPECT_EQ(450, Get(*shape, "Bottom").Value.AsInt());
  // An unknown entity, an unknown submodel and a pairing with an unknown entity each fail, naming
  // the identifier that was not found.
  ExpectError(Method(model, "GetEntityShape", {Variant::Int(0), Variant::Int(9)}),
              "Id 9 out of range.", "GETENTITYSHAPE");
  ExpectError(Method(model, "GetEntityShape", {Variant::Int(7), Variant::Int(e->ID)}),
              "Id 7 out of range.", "GETENTITYSHAPE");
  ExpectError(Method(model, "GetEntityShape", {Variant::Int(sub->ID), Variant::Int(5)}),
              "Id 5 out of range.", "GETENTITYSHAPE");
}

// ---- user editors -----------------------------------------------------------------------

TEST(UserEditorMembers, EachKindListsItsEditorsFromModelAndDefinition) {
  TModel model;
  TFakeModelDefinition def;
  model.Definition = &def;
  TUserEdit* own = model.UserEdits.AddNew();
  own->Level = ueEntity;
  own->Caption = "Owner";
  def.AddEditor("Audit", ueEntity, ueBoolean, "1");
  def.AddEditor("Tablespace", ueIndex, ueText, "");
  TUserEdit* forModel = def.AddEditor("Project", 0, ueText, "");
  def.AddEditor("Other", 12, ueText, "");
  TEntity* e = model.Entities.AddNew();
  TIndex* i = model.Indexes.AddNew();
  TTrigger* t = model.Triggers.AddNew();
  // The entity sees the model's own editor first, then the definition's Audit.
  EXPECT_EQ(2, Get(*e, "CountUserEditors").Value.AsInt());
  TKVAO* first = ObjectOf(Method(*e, "UserEditors", {Variant::Int(0)}));
  ASSERT_EQ(own, first);
  EXPECT_EQ("Owner", Get(*first, "Caption").Value.AsString());
  ExpectError(Method(*e, "UserEditors", {Variant::Int(2)}), "Index 2 out of range 0..1",
              "USEREDITORS");
  EXPECT_EQ(1, Get(*i, "CountUserEditors").Value.AsInt());
  // No editor has the trigger level, so the count is 0.
  EXPECT_EQ(0, Get(*t, "CountUserEditors").Value.AsInt());
  // The model's editors are those of no object kind.
  EXPECT_EQ(2, Get(model, "CountUserEditors").Value.AsInt());
  // Project comes before Other in the model's editors, with the model's own list first.
  EXPECT_EQ(forModel, ObjectOf(Method(model, "UserEditors", {Variant::Int(0)})));
}

TEST(PermissionMembers, RightsThatApplyToTheKindOfObject) {
  TModel model;
  TUserPermiss* p = model.UserPermissions.AddNew();
  struct {
    std::uint8_t Type;
    bool Select, Execute, Dri;
  } kinds[] = {
      {0, true, false, true}, {ttView, true, false, false}, {ttProcedure, false, true, false}};
  for (const auto& k : kinds) {
    p->ObjectType = k.Type;
    EXPECT_EQ(k.Select, Get(*p, "CanSelect").Value.AsBool()) << int(k.Type);
    EXPECT_EQ(k.Execute, Get(*p, "CanExecute").Value.AsBool()) << int(k.Type);
    EXPECT_EQ(k.Dri, Get(*p, "CanDRI").Value.AsBool()) << int(k.Type);
  }
  // Execute is written while the model is still read-only, so it does not obey the switch.
  EXPECT_EQ(S_OK, Put(*p, "Execute", Variant::Bool(true)).Hr);
  EXPECT_TRUE(p->Execute);
}

TEST(AttributeMembers, ForeignKeySourcesAndTypeText) {
  TModel model;
  TFakeModelDefinition def;
  TDataType* text = def.AddType("Text", "VARCHAR", true);
  model.Definition = &def;
  TAttribute* a = model.Attributes.AddNew();
  a->DataTypeId = text->ID;
  a->Length = 40;
  // Each source is a triple of attribute, relation and entity identifiers, as AttrFkId(1) = 6 and
  // RelationFkId(0) = 4 show.
  a->AddSource({3, 4, 5});
  a->AddSource({6, 7, 8});
  // Any source makes FK true.
  EXPECT_TRUE(Get(*a, "FK").Value.AsBool());
  EXPECT_EQ(2, Get(*a, "CountFk").Value.AsInt());
  EXPECT_EQ(2, Get(*a, "EntityFkCount").Value.AsInt());
  EXPECT_EQ(6, Method(*a, "AttrFkId", {Variant::Int(1)}).Value.AsInt());
  EXPECT_EQ(4, Method(*a, "RelationFkId", {Variant::Int(0)}).Value.AsInt());
  // Index 2 is one past the last of the two sources, and the message gives the largest index
  // allowed, 1.
  ExpectError(Method(*a, "EntityFkId", {Variant::Int(2)}),
              "Parameter of function EntityFkId is out of range, \rcurrent value is 2, maximal "
              "possible value is 1",
              "ENTITYFKID");
  // SQLDataType joins the type's SQL name with the attribute's Length.
  EXPECT_EQ("VARCHAR(40)", Get(*a, "SQLDataType").Value.AsString());
}

}  // namespace
