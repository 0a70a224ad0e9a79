// Lists scripts keep objects in: the application's object store, object lists, and the
// custom lists and objects of the "ObjectLists" factory.
#include <gtest/gtest.h>

#include "script/CustomLists.h"
#include "script/ObjectStore.h"
#include "script/ScriptProbe.h"
#include "support/AutomationCall.h"
#include "support/ScriptedUserInteraction.h"

namespace {

TEST(ObjectStore, FindsTheFirstOfANameTrimmedInAnyCase) {
  TStorageInterface store;
  TScriptProbe a, b;
  CallMember(store, "AddInterface", DISPATCH_METHOD,
             {Variant::String("Item"), Variant::Dispatch(&a)}, false);
  CallMember(store, "AddInterface", DISPATCH_METHOD,
             {Variant::String("item"), Variant::Dispatch(&b)}, false);
  auto get = [&store](const char* name) {
    return CallMember(store, "GetInterfaceByName", DISPATCH_METHOD, {Variant::String(name)}).Value;
  };
  // Names are trimmed and compared in any case, so " ITEM " finds a, the first of the two. A
  // missing name gives a VT_DISPATCH holding null.
  EXPECT_EQ(&a, get(" ITEM ").AsDispatch());
  EXPECT_EQ(VT_DISPATCH, get("none").BaseType());
  EXPECT_EQ(nullptr, get("none").AsDispatch());
  // Deleting removes only the first match, so b remains; an unknown name deletes nothing.
  CallMember(store, "DeleteInterfaceByName", DISPATCH_METHOD, {Variant::String("iTem")}, false);
  EXPECT_EQ(&b, get("item").AsDispatch());
  CallMember(store, "DeleteInterfaceByName", DISPATCH_METHOD, {Variant::String("gone")}, false);
  EXPECT_EQ(1u, store.Count());
  CallMember(store, "Clear", DISPATCH_METHOD, {}, false);
  EXPECT_EQ(0u, store.Count());
  EXPECT_EQ("IInterfaceStorage",
            CallMember(store, "InterfaceName", DISPATCH_PROPERTYGET, {}).Value.AsString());
}

TEST(ObjectStore, ObjectsThatGoAwayAnswerAnEmptyReference) {
  TStorageInterface store;
  TObjectList list;
  TScriptProbe kept;
  auto factory = std::make_unique<TCustomListFactory>();
  TCustomList& custom = factory->New();
  // The store and the list track the objects they hold. Once the factory is gone, its lists and
  // objects answer null while their names stay, and ForgetObject clears the entry of any other
  // object.
  store.AddInterface("list", &custom);
  store.AddInterface("object", &custom.New());
  store.AddInterface("kept", &kept);
  list.AddInterface("list", &custom);
  factory.reset();  // its lists and their objects go with it
  EXPECT_EQ(nullptr, store.GetInterfaceByName("list"));
  EXPECT_EQ(nullptr, store.GetInterfaceByName("object"));
  EXPECT_EQ(&kept, store.GetInterfaceByName("kept"));
  EXPECT_EQ(nullptr, list.GetInterface(0));
  EXPECT_EQ("list", list.GetInterfaceId(0));
  ForgetObject(&kept);
  EXPECT_EQ(nullptr, store.GetInterfaceByName("kept"));
}

TEST(ObjectList, KeepsNamesSortedWhileSortedAndFindsThem) {
  TObjectList list;
  TScriptProbe x;
  for (const char* name : {"b", "C", "a"}) list.AddInterface(name, &x);
  EXPECT_EQ("C", list.GetInterfaceId(1));
  // Unsorted, the list keeps insertion order. Setting Sorted reorders it by name in any case, and
  // later adds go to their sorted place.
  CallMember(list, "Sorted", DISPATCH_PROPERTYPUT, {Variant::Bool(true)}, false);
  EXPECT_EQ("a", list.GetInterfaceId(0));
  EXPECT_EQ("b", list.GetInterfaceId(1));
  EXPECT_EQ("C", list.GetInterfaceId(2));
  // AddInterface answers the new index: B2 falls between b and C, at 2.
  EXPECT_EQ(2, CallMember(list, "AddInterface", DISPATCH_METHOD,
                          {Variant::String("B2"), Variant::Dispatch(&x)})
                   .Value.AsInt());
  EXPECT_EQ(4, CallMember(list, "Count", DISPATCH_PROPERTYGET, {}).Value.AsInt());
  EXPECT_EQ(3, list.Find("c"));   // found, any case
  EXPECT_EQ(3, list.Find("b3"));  // where it would go
  // Case-sensitive: ordinal order puts the capital first.
  CallMember(list, "CaseSensitive", DISPATCH_PROPERTYPUT, {Variant::Bool(true)}, false);
  // In ordinal order the capitals B2 and C come before a and b. So c is not found, and Find
  // answers 4, the end of the list.
  EXPECT_EQ("B2", list.GetInterfaceId(0));
  EXPECT_EQ("C", list.GetInterfaceId(1));
  EXPECT_EQ(4, list.Find("c"));
  CallMember(list, "Close", DISPATCH_METHOD, {}, false);
  EXPECT_EQ(0, list.Count());
}

TEST(ObjectList, PositionsOutsideTheListAreOutOfRange) {
  TObjectList list;
  TScriptProbe x;
  list.AddInterface("a", &x);
  // Both -1 and 1 fall outside a one-item list, and the error comes back as an exception with its
  // text.
  for (int at : {-1, 1}) {
    const TCallResult r = CallMember(list, "GetInterfaceId", DISPATCH_METHOD, {Variant::Int(at)});
    EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
    EXPECT_EQ("Index out of range", r.Excep.Description);
  }
  EXPECT_EQ(
      &x, CallMember(list, "GetInterface", DISPATCH_METHOD, {Variant::Int(0)}).Value.AsDispatch());
}

// A custom list with a text, boolean, integer and object property and three objects.
class CustomListTest : public ::testing::Test {
 protected:
  // Rows are written through automation calls, so they meet the same checks as scripts. "Name" in
  // capitals reaches the name property.
  CustomListTest() {
    List = &Factory.New();
    List->Name = "people";
    List->DefineProperty("name", cpText);
    List->DefineProperty("active", cpBoolean);
    List->DefineProperty("n", cpInteger);
    List->DefineProperty("link", cpObject);
    const std::pair<const char*, int> rows[] = {{"Carl", 3}, {"anna", 1}, {"Bert", 2}};
    for (const auto& [name, n] : rows) {
      TCustomObject& o = List->New();
      Put(o, "Name", Variant::String(name));
      Put(o, "n", Variant::Int(n));
    }
  }

  static TCallResult Put(TCustomObject& o, const char* name, Variant v) {
    return CallMember(o, name, DISPATCH_PROPERTYPUT, {std::move(v)}, false);
  }
  static Variant Get(TCustomObject& o, const char* name) {
    return CallMember(o, name, DISPATCH_PROPERTYGET, {}).Value;
  }
  // Reads n from each object in list order, to check the results of sorting.
  std::vector<int> Numbers() const {
    std::vector<int> out;
    for (int i = 0; i < List->Count(); ++i) out.push_back(Get(*List->Object(i), "n").AsInt());
    return out;
  }

  TScriptedUserInteraction Ui;
  TCustomListFactory Factory;
  TCustomList* List = nullptr;
};

TEST_F(CustomListTest, PropertiesAreTheObjectsOnlyMembersWithTheDefinitionsIds) {
  TCustomObject& o = *List->Object(0);
  // Defined properties are an object's only members, with ids from the definition: name 4005, n
  // 4007 and later late 4009. InterfaceName is not found.
  EXPECT_EQ(4005, MemberId(o, " NAME "));
  EXPECT_EQ(4007, MemberId(o, "n"));
  EXPECT_EQ(-1, MemberId(o, "InterfaceName"));
  EXPECT_EQ("Carl", Get(o, "name").AsString());
  EXPECT_EQ(VT_BOOL, Get(o, "active").BaseType());
  EXPECT_EQ(VT_DISPATCH, Get(o, "link").BaseType());
  TScriptProbe p;
  EXPECT_EQ(S_OK, Put(o, "link", Variant::Dispatch(&p)).Hr);
  EXPECT_EQ(&p, Get(o, "link").AsDispatch());
  EXPECT_EQ(S_OK, Put(o, "active", Variant::Bool(true)).Hr);
  EXPECT_TRUE(Get(o, "active").AsBool());
  // A short is widened and kept as VT_I4.
  EXPECT_EQ(S_OK, Put(o, "n", Variant::Short(7)).Hr);
  EXPECT_EQ(VT_I4, Get(o, "n").BaseType());
  // A property defined later belongs to objects made afterwards only.
  List->DefineProperty("late", cpText);
  EXPECT_EQ(-1, MemberId(o, "late"));
  EXPECT_EQ(4009, MemberId(List->New(), "late"));
}

TEST_F(CustomListTest, AssignmentsOfTheWrongKindOrCountAreRefused) {
  TCustomObject& o = *List->Object(0);
  // Each assignment is refused without conversion: number to text or boolean, fraction or text to
  // integer, text to object.
  const std::pair<const char*, Variant> wrong[] = {{"name", Variant::Int(1)},
                                                   {"active", Variant::Int(1)},
                                                   {"n", Variant::Real(1.5)},
                                                   {"n", Variant::String("1")},
                                                   {"link", Variant::String("x")}};
  for (const auto& [name, value] : wrong) {
    const TCallResult r = Put(o, name, value);
    EXPECT_EQ(DISP_E_EXCEPTION, r.Hr) << name;
    EXPECT_EQ("Invalid data type", r.Excep.Description) << name;
  }
  DispParams two = MakeArgs({Variant::Int(1), Variant::Int(2)});
  // A put with two arguments still answers S_OK and stores 3, and it shows one warning about the
  // count.
  EXPECT_EQ(S_OK, o.Invoke(MemberId(o, "n"), DISPATCH_PROPERTYPUT, two, nullptr, nullptr));
  EXPECT_EQ(3, Get(o, "n").AsInt());
  ASSERT_EQ(1u, Ui.Messages.size());
  EXPECT_EQ(TMessageKind::Warning, Ui.Messages[0].Kind);
  EXPECT_EQ("Invalid number of parameters.", Ui.Messages[0].Text);
  // A by-reference text stores the text it refers to.
  Variant text = Variant::String("Dora");
  EXPECT_EQ(S_OK, Put(o, "name", Variant::Ref(&text)).Hr);
  text = Variant::String("changed");
  EXPECT_EQ("Dora", Get(o, "name").AsString());
}

TEST_F(CustomListTest, SortsByTextOrNumberEitherWay) {
  // Sort takes the property name in any case, and Descending reverses the next sort.
  CallMember(*List, "Sort", DISPATCH_METHOD, {Variant::String("N")}, false);
  EXPECT_EQ((std::vector<int>{1, 2, 3}), Numbers());
  CallMember(*List, "Descending", DISPATCH_PROPERTYPUT, {Variant::Bool(true)}, false);
  CallMember(*List, "Sort", DISPATCH_METHOD, {Variant::String("n")}, false);
  EXPECT_EQ((std::vector<int>{3, 2, 1}), Numbers());
  // Texts compare ordinally: capitals first.
  List->Descending = false;
  List->Sort("name");
  // In ordinal order Bert and Carl come before anna, so n reads 2, 3, 1.
  EXPECT_EQ((std::vector<int>{2, 3, 1}), Numbers());
}

TEST_F(CustomListTest, SortingByAMissingOrUnsortableProperty) {
  // Failed sorts leave the order as built, 3, 1, 2: an unknown property first, then boolean and
  // object properties, which cannot be sorted.
  TCallResult r = CallMember(*List, "Sort", DISPATCH_METHOD, {Variant::String("age")}, false);
  EXPECT_EQ("Field for sorting not found", r.Excep.Description);
  r = CallMember(*List, "Sort", DISPATCH_METHOD, {Variant::String("active")}, false);
  EXPECT_EQ("Field active% has an incorrect type for sorting", r.Excep.Description);
  r = CallMember(*List, "Sort", DISPATCH_METHOD, {Variant::String("link")}, false);
  EXPECT_EQ("Field link% has an incorrect type for sorting", r.Excep.Description);
  EXPECT_EQ((std::vector<int>{3, 1, 2}), Numbers());
}

TEST_F(CustomListTest, FindByTextOrNumber) {
  auto find = [this](const char* property, Variant v) {
    return CallMember(*List, "Find", DISPATCH_METHOD, {Variant::String(property), std::move(v)})
        .Value.AsInt();
  };
  // Find answers the index of the first match and compares text in any case unless CaseSensitive
  // is set.
  EXPECT_EQ(1, find("name", Variant::String("ANNA")));
  EXPECT_EQ(-1, find("name", Variant::String("nobody")));
  List->CaseSensitive = true;
  EXPECT_EQ(-1, find("name", Variant::String("ANNA")));
  EXPECT_EQ(1, find("name", Variant::String("anna")));
  EXPECT_EQ(2, find("n", Variant::Int(2)));
  EXPECT_EQ(0, find("n", Variant::Int(9)));  // none: 0, as the list answers
}

TEST_F(CustomListTest, DeleteClearAndTheFactorysLists) {
  TCustomObject* second = List->Object(1);
  // Delete shifts the later objects down. Clear drops both the objects and the property
  // definitions.
  CallMember(*List, "Delete", DISPATCH_METHOD, {Variant::Int(0)}, false);
  EXPECT_EQ(2, List->Count());
  EXPECT_EQ(second, List->Object(0));
  EXPECT_EQ(
      "Index out of range",
      CallMember(*List, "Delete", DISPATCH_METHOD, {Variant::Int(5)}, false).Excep.Description);
  CallMember(*List, "Clear", DISPATCH_METHOD, {}, false);
  EXPECT_EQ(0, List->Count());
  EXPECT_EQ(-1, MemberId(List->New(), "n"));  // the definitions went too

  TCustomList& other = Factory.New();
  other.Name = "People";
  // List names are compared case-sensitively, so "people" and "People" are two lists and "PEOPLE"
  // finds none.
  EXPECT_EQ(List, Factory.GetList("people"));
  EXPECT_EQ(&other, Factory.GetList("People"));
  EXPECT_EQ(nullptr, Factory.GetList("PEOPLE"));
  EXPECT_EQ(2, CallMember(Factory, "Count", DISPATCH_PROPERTYGET, {}).Value.AsInt());
  EXPECT_EQ(&other,
            CallMember(Factory, "Lists", DISPATCH_METHOD, {Variant::Int(1)}).Value.AsDispatch());
  CallMember(Factory, "Clear", DISPATCH_METHOD, {}, false);
  EXPECT_EQ(0, Factory.Count());
  other.Name = "still alive";  // forgotten lists live until the factory goes
}

}  // namespace
