/*
 * Exercises the scripting side of model objects: GetIDsOfNames maps member names to dispatch IDs,
 * and CallMember drives Invoke as a property get, property put or method call, returning the
 * HRESULT, the result value and the exception details. The tests pin the numbering of fixed
 * members, the model-wide ReadOnly switch that guards writes, and user variables reached both
 * through methods and as named properties. They also cover the lighter objects that refuse low
 * member numbers, and copying and comparing with Assign and SameAs.
 */
#include "core/Base.h"

#include <gtest/gtest.h>

#include "core/model.h"
#include "support/AutomationCall.h"

// The member table starts at 1001, so InterfaceName and members keep the first two IDs and Name
// follows at 1003.
TEST(ModelObjectScripting, BaseMembersComeAfterInterfaceNameAndMembers) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  std::vector<DISPID> ids;
  e->GetIDsOfNames({"InterfaceName"}, ids);
  EXPECT_EQ(1001, ids[0]);
  e->GetIDsOfNames({"members"}, ids);
  EXPECT_EQ(1002, ids[0]);
  e->GetIDsOfNames({"Name"}, ids);
  EXPECT_EQ(1003, ids[0]);
  // InterfaceName reports a text fixed per object kind, so an entity and an index item answer
  // differently.
  EXPECT_EQ("IEntity", CallMember(*e, "InterfaceName", DISPATCH_PROPERTYGET, {}).Value.AsString());
  EXPECT_EQ("TIndex_Item",
            CallMember(*model.IndexItems.AddNew(), "InterfaceName", DISPATCH_PROPERTYGET, {})
                .Value.AsString());
}

TEST(ModelObjectScripting, NameIsProtectedByTheReadOnlySwitch) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  // A fresh model is read-only, so the put fails with DISP_E_EXCEPTION, the source is the member
  // name in upper case and the field keeps its value.
  auto r = CallMember(*e, "Name", DISPATCH_PROPERTYPUT, {Variant::String("Renamed")}, false);
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  EXPECT_EQ("Readonly property", r.Excep.Description);
  EXPECT_EQ("NAME", r.Excep.Source);
  EXPECT_EQ("Entity1", e->Name);

  // Clearing the model's ReadOnly opens Name to writes, while ID stays closed either way, as the
  // last put shows.
  EXPECT_EQ(S_OK,
            CallMember(model, "ReadOnly", DISPATCH_PROPERTYPUT, {Variant::Bool(false)}, false).Hr);
  EXPECT_EQ(S_OK,
            CallMember(*e, "Name", DISPATCH_PROPERTYPUT, {Variant::String("Renamed")}, false).Hr);
  EXPECT_EQ("Renamed", e->Name);
  EXPECT_EQ(1, CallMember(*e, "ID", DISPATCH_PROPERTYGET, {}).Value.AsInt());
  EXPECT_EQ("Readonly property",
            CallMember(*e, "ID", DISPATCH_PROPERTYPUT, {Variant::Int(3)}, false).Excep.Description);
}

TEST(ModelObjectScripting, UserVariableMembers) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  EXPECT_EQ(S_OK, CallMember(*e, "SetUserVariable", DISPATCH_METHOD,
                             {Variant::String("Owner"), Variant::String("dba")}, false)
                      .Hr);
  CallMember(*e, "SetUserVariable", DISPATCH_METHOD,
             {Variant::String("Audit"), Variant::Bool(true)}, false);
  CallMember(*e, "SetUserVariable", DISPATCH_METHOD, {Variant::String("Size"), Variant::Int(12)},
             false);
  EXPECT_EQ(3, CallMember(*e, "CountUserVariables", DISPATCH_PROPERTYGET, {}).Value.AsInt());
  // Indexes are zero-based in insertion order: 0 is Owner, 1 is Audit, 2 is Size.
  EXPECT_EQ(
      "Audit",
      CallMember(*e, "UserVariableName", DISPATCH_METHOD, {Variant::Int(1)}).Value.AsString());
  auto type = CallMember(*e, "UserVariableType", DISPATCH_METHOD, {Variant::Int(2)}).Value;
  // The integer kind comes back as a one-byte unsigned variant holding vtInteger.
  EXPECT_EQ(VT_UI1, type.Type());
  EXPECT_EQ(vtInteger, type.AsInt());
  // Only the first of the three GetUserVariable declarations is ever chosen: text.
  auto value = CallMember(*e, "GetUserVariable", DISPATCH_METHOD, {Variant::String("audit")}).Value;
  EXPECT_EQ(VT_BSTR, value.Type());
  // The lookup ignores case, and the stored true reads back as the text -1.
  EXPECT_EQ("-1", value.AsString());
  auto bad = CallMember(*e, "UserVariableName", DISPATCH_METHOD, {Variant::Int(3)});
  // With three variables the valid range is 0..2, and the source is the method name in upper case.
  EXPECT_EQ("Index 3 out of range 0..2", bad.Excep.Description);
  EXPECT_EQ("USERVARIABLENAME", bad.Excep.Source);
}

TEST(ModelObjectScripting, UserVariablesAnswerAsProperties) {
  TModel model;
  TEntity* e = model.Entities.AddNew();
  e->UserVariables.Lines = {"Owner dba", "Size 12"};
  std::vector<DISPID> ids;
  EXPECT_EQ(S_OK, e->GetIDsOfNames({"size"}, ids));
  // Each stored line splits into a name and a value; Size, the second variable, answers to 3004,
  // and the name lookup ignores case.
  EXPECT_EQ(3004, ids[0]);
  EXPECT_EQ("dba", CallMember(*e, "OWNER", DISPATCH_PROPERTYGET, {}).Value.AsString());
  // Putting an integer stores it and retypes the variable as vtInteger.
  EXPECT_EQ(S_OK, CallMember(*e, "Size", DISPATCH_PROPERTYPUT, {Variant::Int(20)}, false).Hr);
  EXPECT_EQ(20, e->UserVariables.GetInteger("Size"));
  EXPECT_EQ(vtInteger, e->UserVariables.Find("size")->VarType);
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, e->GetIDsOfNames({"Nothing"}, ids));
  // Member numbers between the table and the variables succeed without effect.
  DispParams none;
  EXPECT_EQ(S_OK, e->Invoke(2500, DISPATCH_METHOD, none, nullptr, nullptr));
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, e->Invoke(5000, DISPATCH_METHOD, none, nullptr, nullptr));
}

TEST(ModelObjectScripting, LighterObjectsRejectLowMemberNumbers) {
  TModel model;
  TSubmodel* s = model.Submodels.AddNew();
  DispParams none;
  Variant r;
  // A submodel is not a full automation object: member number 5 gives E_NOTIMPL, yet Name still
  // resolves by name.
  EXPECT_EQ(E_NOTIMPL, s->Invoke(5, DISPATCH_METHOD, none, &r, nullptr));
  EXPECT_FALSE(s->IsFullAutomationObject());
  EXPECT_TRUE(model.Entities.AddNew()->IsFullAutomationObject());
  EXPECT_EQ("Submodel1", CallMember(*s, "Name", DISPATCH_PROPERTYGET, {}).Value.AsString());
}

TEST(ModelObjects, AssignAndCompare) {
  TModel model;
  TEntity a(&model), b(&model);
  a.ID = 4;
  a.Name = "Customer";
  a.Order = 2;
  // b keeps its own values, so the two differ until Assign copies ID, Name, Order and GUID.
  EXPECT_FALSE(a.SameAs(b));
  b.Assign(a);
  EXPECT_TRUE(a.SameAs(b));
  EXPECT_EQ(a.GUID, b.GUID);
  EXPECT_EQ(2, b.Order);
  b.Name = "customer";
  EXPECT_FALSE(a.SameAs(b));      // names compared exactly
  EXPECT_TRUE(a.SameName(a, b));  // but SameName ignores case and blanks
  EXPECT_EQ(38u, a.GuidText().size());
}
