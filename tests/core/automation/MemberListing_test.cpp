// The member listing of every script-visible model class against the published tables:
// names, kinds, value types and whether each property can be written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Razitko.h"
#include "core/TextObjectType.h"
#include "core/model.h"

namespace {

// Value type names as the listing writes them.
const char* const I = "KVST_INT";
const char* const S = "KVST_STRING";
const char* const B = "KVST_BOOL";
const char* const D = "KVST_DATE";
const char* const O = "KVST_DISP";

using TLines = std::vector<std::string>;

// Builds the argument part of a member line with a leading blank and the types joined by comma and
// blank: {I, S} gives " KVST_INT, KVST_STRING", and an empty list gives the single blank that Fn
// and Proc turn into "( )".
std::string Joined(const std::vector<const char*>& types) {
  std::string out = " ";
  for (std::size_t i = 0; i < types.size(); ++i) out += (i ? ", " : "") + std::string(types[i]);
  return out;
}
// The char is passed to toupper as unsigned char, so bytes above 127 do not reach it as negative
// values.
std::string Upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// A writable property line, "PROPERTY NAME TYPE", with the name in upper case as the listing
// writes it.
std::string Rw(const std::string& name, const char* type) {
  return "PROPERTY " + Upper(name) + " " + type;
}
// A read-only property carries READONLY before its name.
std::string Ro(const std::string& name, const char* type) {
  return "PROPERTY READONLY " + Upper(name) + " " + type;
}
// For example, Fn("GetEntity", {I}) gives "FUNCTION GETENTITY( KVST_INT)".
std::string Fn(const std::string& name, const std::vector<const char*>& args) {
  return "FUNCTION " + Upper(name) + "(" + Joined(args) + ")";
}
// A procedure line has the same shape as a function line, with PROCEDURE in front.
std::string Proc(const std::string& name, const std::vector<const char*>& args) {
  return "PROCEDURE " + Upper(name) + "(" + Joined(args) + ")";
}
// A count property with its positional function.
TLines Positional(const std::string& count, const std::string& items) {
  // Positional("CountEntities", "Entities") gives the read-only integer CountEntities and a
  // function Entities taking one integer.
  return {Ro(count, I), Fn(items, {I})};
}
// The left list is taken by value, so tables can be joined from pieces without changing any of
// them.
TLines operator+(TLines a, const TLines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The user-variable members of the model and of every object.
TLines UserVariableLines() {
  // SetUserVariable appears three times because each overload has its own argument types and so
  // its own line.
  return {Proc("SetUserVariable", {S, S}), Proc("SetUserVariable", {S, B}),
          Proc("SetUserVariable", {S, I}), Ro("CountUserVariables", I),
          Fn("UserVariableName", {I}),     Fn("UserVariableType", {I}),
          Fn("GetUserVariable", {S})};
}
TLines CommonLines() {
  // Every class whose row keeps Common lists these: interface name, members, name and identifier,
  // the user-variable members and its user editors.
  return TLines{Ro("InterfaceName", S), Ro("Members", S), Rw("Name", S), Ro("ID", I)} +
         UserVariableLines() + TLines{Ro("CountUserEditors", I), Fn("UserEditors", {I})};
}

// The listing text for a set of lines: sorted without regard to case, duplicates dropped,
// each line ended by CR LF.
std::string Listing(TLines lines) {
  // Orders letters by their lower-case form, so the expected lines sort without regard to case, as
  // the listing's lines do.
  auto less = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) <
             std::tolower(static_cast<unsigned char>(y));
    });
  };
  std::sort(lines.begin(), lines.end(), less);
  // Only exact repeats are dropped, such as the Ro("ID", I) that TDataFlow lists beside the common
  // one, which must appear once.
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  std::string text;
  // Every line, the last included, ends with CR LF, so the whole text can be compared in one
  // check.
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// One row of the listing table: the name ClassName must answer, a factory that makes the object in
// a fresh model, and the members it adds.
struct ListingCase {
  const char* Class;
  std::function<TKVAO*(TModel&)> Make;
  // These are only the class's own lines; CommonLines is added at test time unless Common is
  // false.
  TLines Own;  // members besides the common ones
  // Only the model's row sets this to false, since the model lists no Name or ID member.
  bool Common = true;
};

// Lets gtest print a failing case by its class name.
std::ostream& operator<<(std::ostream& os, const ListingCase& c) {
  return os << c.Class;
}

// The model does not take CommonLines: it lists its own InterfaceName and Members, and no Name or
// ID.
TLines ModelLines() {
  TLines l{Ro("InterfaceName", S), Ro("Members", S)};
  // Each collection gives a Count property and a positional function, for example CountEntities
  // and Entities( KVST_INT).
  for (const char* what : {"Entities",
                           "Attributes",
                           "DataTypes",
                           "DictTypes",
                           "Relations",
                           "Indexes",
                           "IndexItems",
                           "Triggers",
                           "Procedures",
                           "Views",
                           "TextObjects",
                           "TextObjectTypes",
                           "ModelTemplates",
                           "SystemTemplates",
                           "UdfSystemTemplates",
                           "DatabaseTemplates",
                           "UdfDatabaseTemplates",
                           "AlterKeys",
                           "AlterKeyItems",
                           "UserRoles",
                           "UserPermiss",
                           "Users",
                           "UserRoleUsers",
                           "Processes",
                           "DataStores",
                           "Terminators",
                           "DataFlows",
                           "Submodels",
                           "ToDoItems",
                           "UserEditors"})
    l = l + Positional(std::string("Count") + what, what);
  for (const char* get :
       {"GetEntity", "GetAttribute", "GetDataType", "GetDictType", "GetRelation", "GetIndex",
        "GetIndexItem", "GetTrigger", "GetModelTemplate", "GetAlterKey", "GetAlterKeyItem",
        "GetUserRole", "GetUserPermiss", "GetUser", "GetUserRoleUser", "GetProcess", "GetDataStore",
        "GetTerminator", "GetDataFlow"})
    l.push_back(Fn(get, {I}));
  // GetEntityShape takes two integers, AddTextObject one, and the other Add members none; VMInfo
  // is the one member typed as a dispatch object.
  l = l + TLines{Fn("GetEntityShape", {I, I}),
                 Rw("ReadOnly", B),
                 Rw("ProjectName", S),
                 Rw("ModelName", S),
                 Rw("Author", S),
                 Rw("Company", S),
                 Rw("Version", S),
                 Rw("Created", D),
                 Rw("Modified", D),
                 Rw("Notes", S),
                 Ro("DatabaseId", I),
                 Rw("CurrentSubmodelId", I),
                 Rw("CurrentProcessId", I),
                 Rw("SQLScriptFileName", S),
                 Rw("ScriptBefore", S),
                 Rw("ScriptAfter", S),
                 Fn("AddTrigger", {}),
                 Fn("AddProcedure", {}),
                 Fn("AddView", {}),
                 Fn("AddTextObject", {I}),
                 Fn("AddDictType", {}),
                 Ro("VMInfo", O),
                 Proc("RefreshDesktop", {})};
  // The model ends with the user-variable members, which it would otherwise get from CommonLines.
  return l + UserVariableLines();
}

// One row per script-visible class. TDataType and TTextObjectType are made with new, outside any
// model list, and the test body must delete them; every other factory adds to a list of the model
// or returns a member of it.
const ListingCase kListings[] = {
    {"TModel", [](TModel& m) { return &m; }, ModelLines(), false},
    {"TEntity", [](TModel& m) { return m.Entities.AddNew(); },
     TLines{Rw("TableName", S), Rw("Generate", B), Rw("Description", S), Rw("Notes", S),
            Rw("UserTrigger", S), Rw("Others", S), Rw("Storage", S), Ro("Dependent", B),
            Rw("PKConstraint", S), Fn("AddAttribute", {}), Ro("Left", I), Ro("Top", I),
            Ro("Width", I), Ro("Height", I), Ro("Right", I), Ro("Bottom", I)} +
         Positional("CountAttributes", "Attributes") + Positional("CountRelations", "Relations") +
         Positional("CountIndexes", "Indexes") + Positional("CountAlterKeys", "AlterKeys") +
         Positional("CountTriggers", "Triggers") + Positional("CountToDoItems", "ToDoItems")},
    {"TAttribute", [](TModel& m) { return m.Attributes.AddNew(); },
     TLines{Rw("PK", B),
            Ro("FK", B),
            Ro("ForcedPk", B),
            Rw("EntityId", I),
            Rw("DataTypeId", I),
            Rw("DictTypeId", I),
            Ro("CountFk", I),
            Ro("AttrFkCount", I),
            Ro("RelationFkCount", I),
            Ro("EntityFkCount", I),
            Fn("AttrFkId", {I}),
            Fn("RelationFkId", {I}),
            Fn("EntityFkId", {I}),
            Rw("Length", I),
            Rw("Decimal", I),
            Rw("NotNull", B),
            Rw("Unique", B),
            Rw("ColName", S),
            Rw("RoleName", S),
            Rw("Default", S),
            Rw("Check", S),
            Rw("UniqueConstraint", S),
            Rw("DefaultConstraint", S),
            Rw("CheckConstraint", S),
            Rw("Def", S),
            Rw("Def2", S),
            Rw("UserDataType", S),
            Rw("Description", S),
            Rw("Notes", S),
            Ro("SQLDataType", S),
            Rw("OverrideCheck", B),
            Rw("OverrideDefault", B)}},
    {"TRelace", [](TModel& m) { return m.Relations.AddNew(); },
     TLines{Rw("ParentEntityId", I),
            Rw("ChildEntityId", I),
            Rw("Type", I),
            Rw("Description", S),
            Rw("Notes", S),
            Rw("Cardinality", I),
            Rw("PartialityParent", I),
            Rw("PartialityChild", I),
            Rw("ParentUpdateIntegrity", I),
            Rw("ParentDeleteIntegrity", I),
            Rw("ParentInsertIntegrity", I),
            Rw("ChildUpdateIntegrity", I),
            Rw("ChildDeleteIntegrity", I),
            Rw("ChildInsertIntegrity", I),
            Rw("FKConstraint", S),
            Rw("KeyType", I),
            Rw("AttributeKeyId", I),
            Rw("Generate", B),
            Rw("PARUPDRESTRICT", I),
            Rw("DRIPARUPDCASCADE", I),
            Rw("DRIPARUPDSETNULL", I),
            Rw("DRIPARUPDSETDEFAULT", I),
            Rw("DRIPARDELRESTRICT", I),
            Rw("DRIPARDELCASCADE", I),
            Rw("DRIPARDELSETNULL", I),
            Rw("DRIPARDELSETDEFAULT", I),
            Rw("DRICHILDINSRESTRICT", I),
            Rw("DRICHILDUPDRESTRICT", I)} +
         Positional("CountToDoItems", "ToDoItems")},
    {"TIndex", [](TModel& m) { return m.Indexes.AddNew(); },
     TLines{Rw("EntityId", I), Rw("Unique", B), Rw("Descending", B), Rw("ExprType", B),
            Rw("CaseSensitive", B), Rw("Clustered", B), Rw("Expression", S), Rw("Filter", S),
            Rw("Storage", S), Rw("Description", S), Rw("Notes", S)} +
         Positional("CountIndexItems", "IndexItems")},
    {"TIndex_Item",
     [](TModel& m) { return m.IndexItems.AddNew(); },
     {Rw("IndexId", I), Rw("AttributeId", I), Rw("Descending", B)}},
    {"TAlterKey", [](TModel& m) { return m.AlterKeys.AddNew(); },
     TLines{Rw("AlterKeyName", S), Rw("EntityId", I), Rw("Description", S), Rw("Notes", S)} +
         Positional("CountAlterKeyItems", "AlterKeyItems")},
    {"TAlterKeyItem",
     [](TModel& m) { return m.AlterKeyItems.AddNew(); },
     {Rw("AlterKeyId", I), Rw("AttributeId", I), Rw("Descending", B)}},
    {"TDataType",
     [](TModel& m) { return new TDataType(&m); },
     {Rw("DataTypeName", S), Rw("TransformCode", S), Rw("TransformTo", S), Rw("IsLength", B),
      Rw("IsDecimal", B), Rw("MaxLength", I), Rw("MinLength", I), Rw("DefaultLength", I),
      Rw("MaxDecimal", I), Rw("MinDecimal", I), Rw("DefaultDecimal", I), Rw("ExportToID", I),
      Rw("ExportToLength", I), Rw("ExportToDecimal", I)}},
    {"TDictType", [](TModel& m) { return m.DictTypes.AddNew(); },
     TLines{Rw("DictName", S), Rw("Default", S), Rw("Check", S), Rw("Def", S), Rw("Def2", S),
            Rw("UserDataType", S), Rw("Description", S), Rw("Notes", S), Rw("DataTypeId", I),
            Rw("Length", I), Rw("Decimal", I), Ro("SQLDataType", S)} +
         Positional("CountToDoItems", "ToDoItems")},
    {"TTrigger",
     [](TModel& m) { return m.Triggers.AddNew(); },
     {Rw("EntityId", I), Rw("Source", S), Rw("Enabled", B), Rw("Type", I)}},
    {"TTextObject",
     [](TModel& m) { return m.TextObjects.AddNew(); },
     {Rw("Type", I), Rw("Enabled", B), Rw("Source", S)}},
    {"TTextObjectType", [](TModel& m) { return new TTextObjectType(&m); }, {Ro("Type", I)}},
    {"TTemplate",
     [](TModel& m) { return m.Templates.AddNew(); },
     {Rw("Source", S), Rw("Enabled", B), Ro("Level", I), Ro("Category", I), Ro("ScriptLanguage", I),
      Ro("EntityId", I), Ro("MainScript", B), Ro("Description", S), Ro("Author", S),
      Ro("Company", S), Ro("Version", S), Ro("Created", D), Ro("Modified", D)}},
    {"TUserEdit",
     [](TModel& m) { return m.UserEdits.AddNew(); },
     {Ro("Caption", S), Ro("Type", I), Ro("Enabled", B), Ro("Availability", I)}},
    {"TSubmodel", [](TModel& m) { return m.Submodels.AddNew(); },
     TLines{Fn("GetEntity", {I}), Rw("Zoom", I), Rw("Color", I), Rw("GridSizeX", I),
            Rw("GridSizeY", I), Rw("DisplayLevel", I), Rw("Shadow", B), Rw("PhysicalView", B),
            Rw("DisplayIndexes", B), Rw("FullRoleName", B), Rw("SnapToGrid", B),
            Rw("DisplayGrid", B), Rw("SyntaxHiglighting", B), Rw("StraightRelationShips", B),
            Rw("DisplayRelNames", B), Rw("AlignInColumns", B), Rw("DispalyUserType", B)} +
         Positional("CountEntities", "Entities") + Positional("CountRelations", "Relations")},
    {"Tsubmod_item",
     [](TModel& m) { return m.SubmodItems.AddNew(); },
     {Ro("Left", I), Ro("Top", I), Ro("Width", I), Ro("Height", I), Ro("Right", I),
      Ro("Bottom", I)}},
    {"TUserRole",
     [](TModel& m) { return m.UserRoles.AddNew(); },
     {Rw("UserRoleName", S), Rw("Description", S), Rw("Notes", S), Rw("Generate", B)}},
    {"TUser",
     [](TModel& m) { return m.Users.AddNew(); },
     {Rw("UserName", S), Rw("Description", S), Rw("Notes", S), Rw("Generate", B)}},
    {"TUserRoleUser",
     [](TModel& m) { return m.UserRoleUsers.AddNew(); },
     {Ro("RoleId", I), Ro("UserId", I)}},
    {"TUserPermiss",
     [](TModel& m) { return m.UserPermissions.AddNew(); },
     {Ro("ObjectId", I), Ro("OwnerId", I), Ro("ObjectType", I), Ro("OwnerType", I), Rw("Select", B),
      Rw("Insert", B), Rw("Update", B), Rw("Delete", B), Rw("Execute", B), Rw("DRI", B),
      Ro("CanSelect", B), Ro("CanInsert", B), Ro("CanUpdate", B), Ro("CanDelete", B),
      Ro("CanExecute", B), Ro("CanDRI", B)}},
    {"TToDoItem",
     [](TModel& m) { return m.ToDoItems.AddNew(); },
     {Rw("Text", S), Rw("Owner", S), Rw("Category", S), Rw("Date", D), Rw("Priority", I),
      Ro("ParentObjectID", I), Ro("ParentObjectType", I), Rw("Done", B)}},
    // The data-flow objects list their own read-only Name beside the common one.
    {"TProcess", [](TModel& m) { return m.Processes.AddNew(); },
     TLines{Ro("Name", S), Ro("Description", S), Ro("Specification", S), Ro("ProcessNo", S),
            Ro("Notes", S), Ro("ProcessId", I), Ro("ParentId", I), Ro("LowestLevel", B)} +
         Positional("CountProcesses", "Processes") + Positional("CountDataStores", "DataStores") +
         Positional("CountTerminators", "Terminators") + Positional("CountDataFlows", "DataFlows")},
    {"TDataStore",
     [](TModel& m) { return m.DataStores.AddNew(); },
     {Ro("Name", S), Ro("Description", S), Ro("ProcessId", I), Ro("ParentId", I), Ro("EntityId", I),
      Rw("Notes", S)}},
    {"TTerminator",
     [](TModel& m) { return m.Terminators.AddNew(); },
     {Ro("Name", S), Ro("Description", S), Ro("Notes", S), Ro("ProcessId", I), Ro("ParentId", I)}},
    {"TDataFlow",
     [](TModel& m) { return m.DataFlows.AddNew(); },
     {Ro("ID", I), Ro("ProcessId", I), Ro("FromId", I), Ro("ToId", I), Ro("ParentId", I),
      Ro("Type", I), Ro("FromObjType", I), Ro("ToObjType", I), Ro("Name", S), Ro("Description", S),
      Ro("Notes", S)}},
    // Kinds with the common members only.
    {"TRazitko_item", [](TModel& m) { return m.Stamps.AddNew(); }, {}},
    {"TFreetext", [](TModel& m) { return m.FreeTexts.AddNew(); }, {}},
    {"TRazitko", [](TModel& m) { return &m.Stamp; }, {}},
    {"TCheckDict", [](TModel& m) { return m.CheckDict.AddNew(); }, {}},
    {"TDefaultDict", [](TModel& m) { return m.DefaultDict.AddNew(); }, {}},
};

// Parameterised over kListings so each class passes or fails on its own, under its own name.
class MemberListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(MemberListingTest, ListingMatchesTheTable) {
  const ListingCase& c = GetParam();
  TModel model;
  // The object is made in this model, and owned is declared after model, so an owned object is
  // deleted before the model it was made with.
  TKVAO* object = c.Make(model);
  // Objects made outside a list are owned here.
  std::unique_ptr<TKVAO> owned;
  // Ownership is chosen by dynamic type, so a new row that makes its object with new needs its
  // class added here as well.
  if (dynamic_cast<TDataType*>(object) || dynamic_cast<TTextObjectType*>(object))
    owned.reset(object);
  EXPECT_EQ(c.Class, object->ClassName());
  // The model's row has Common false, so its expected text is its own table alone.
  TLines expected = c.Common ? CommonLines() + c.Own : c.Own;
  Variant listing;
  // Members is read through the same name dispatch a script uses, and it must succeed before the
  // text is compared.
  ASSERT_EQ(S_OK, object->CallByName("Members", DISPATCH_PROPERTYGET, {}, &listing));
  // The text is compared whole, so order, case, separators and line ends must all match.
  EXPECT_EQ(Listing(expected), listing.AsString());
}

// The name generator uses the class name, so each class shows up as a test of its own.
INSTANTIATE_TEST_SUITE_P(EveryClass, MemberListingTest, ::testing::ValuesIn(kListings),
                         [](const auto& p) { return std::string(p.param.Class); });

// The name InterfaceName should answer, with a factory for the object.
struct InterfaceCase {
  const char* Expected;
  std::function<TKVAO*(TModel&)> Make;
};

// Classes with a scripting interface answer an I-name, while the ones from TIndex_Item on answer
// their class name.
TEST(ModelInterfaceNames, EachClassAnswersItsInterfaceOrClassName) {
  const InterfaceCase cases[] = {
      {"IModel", [](TModel& m) { return &m; }},
      {"IEntity", [](TModel& m) { return m.Entities.AddNew(); }},
      {"IAttribute", [](TModel& m) { return m.Attributes.AddNew(); }},
      {"IRelation", [](TModel& m) { return m.Relations.AddNew(); }},
      {"IIndex", [](TModel& m) { return m.Indexes.AddNew(); }},
      {"IDictType", [](TModel& m) { return m.DictTypes.AddNew(); }},
      {"ITrigger", [](TModel& m) { return m.Triggers.AddNew(); }},
      {"ITextObject", [](TModel& m) { return m.TextObjects.AddNew(); }},
      {"ITemplate", [](TModel& m) { return m.Templates.AddNew(); }},
      {"IUserEditor", [](TModel& m) { return m.UserEdits.AddNew(); }},
      {"IAlterKey", [](TModel& m) { return m.AlterKeys.AddNew(); }},
      {"IAlterKeyItem", [](TModel& m) { return m.AlterKeyItems.AddNew(); }},
      {"IUserRole", [](TModel& m) { return m.UserRoles.AddNew(); }},
      {"IUserPermiss", [](TModel& m) { return m.UserPermissions.AddNew(); }},
      {"IUser", [](TModel& m) { return m.Users.AddNew(); }},
      {"IUserRoleUser", [](TModel& m) { return m.UserRoleUsers.AddNew(); }},
      {"IToDoItem", [](TModel& m) { return m.ToDoItems.AddNew(); }},
      {"ISubModel", [](TModel& m) { return m.Submodels.AddNew(); }},
      {"TIndex_Item", [](TModel& m) { return m.IndexItems.AddNew(); }},
      {"Tsubmod_item", [](TModel& m) { return m.SubmodItems.AddNew(); }},
      {"TProcess", [](TModel& m) { return m.Processes.AddNew(); }},
      {"TDataStore", [](TModel& m) { return m.DataStores.AddNew(); }},
      {"TTerminator", [](TModel& m) { return m.Terminators.AddNew(); }},
      {"TDataFlow", [](TModel& m) { return m.DataFlows.AddNew(); }},
      {"TFreetext", [](TModel& m) { return m.FreeTexts.AddNew(); }},
  };
  for (const auto& c : cases) {
    // Each case builds a fresh model, so objects made for earlier cases never share it.
    TModel model;
    Variant name;
    // The read must succeed before its value is checked, so a missing member stops the test
    // instead of comparing an empty value.
    ASSERT_EQ(S_OK, c.Make(model)->CallByName("InterfaceName", DISPATCH_PROPERTYGET, {}, &name));
    EXPECT_EQ(c.Expected, name.AsString());
  }
}

}  // namespace
