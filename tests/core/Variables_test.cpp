/*
 * Tests TListVars, a list of named variables kept as text lines of a name and a value, with names
 * matched without regard to case. Lines are parsed only on the first read. Typed setters add or
 * change entries, Store writes the entries back to Lines and leaves the list unparsed, and Assign
 * copies the current values even from a list that has not been stored. It also covers the typed
 * getters and their errors, Variant results for scripts, and script access by member number
 * through InvokeVariable.
 */
#include "core/Variables.h"

#include <gtest/gtest.h>

#include <string>

#include "script/kvao/KVAO.h"

TEST(Variables, ParsesLinesLazilyIntoStrings) {
  TListVars vars;
  // The name ends at the first blank run, blanks before the value and after it are dropped, and a
  // name with nothing after it gets an empty value, so "  Spaced   out value  " gives Spaced =
  // "out value".
  vars.Lines = {"Owner dba", "Size  12", "Flag", "  Spaced   out value  "};
  EXPECT_FALSE(vars.Parsed());
  EXPECT_EQ("dba", vars.GetString("owner"));
  EXPECT_TRUE(vars.Parsed());
  EXPECT_EQ("12", vars.GetString("Size"));
  EXPECT_EQ(12, vars.GetInteger("SIZE"));
  EXPECT_EQ("", vars.GetString("Flag"));
  EXPECT_TRUE(vars.Exists("flag"));
  EXPECT_EQ("out value", vars.GetString("Spaced"));
  // Every parsed variable is typed as a string, whatever its text looks like; only the setters
  // give other types.
  for (int i = 0; i < vars.Count(); ++i) EXPECT_EQ(vtString, vars.Item(i).VarType);
}

TEST(Variables, MissingAndNonNumericValues) {
  TListVars vars;
  vars.Lines = {"Kind abc"};
  EXPECT_EQ(0, vars.GetInteger("missing"));
  EXPECT_FALSE(vars.GetIntegerEx("missing").has_value());
  EXPECT_FALSE(vars.GetBoolean("missing"));
  // A missing name reads as 0 with no error, but text that is not a number throws EVariableError
  // naming the variable as it was written.
  try {
    vars.GetInteger("kind");
    FAIL() << "expected an error";
  } catch (const EVariableError& e) {
    EXPECT_STREQ("Variable Kind is not of numeric type.", e.what());
  }
  // GetBoolean reads non-numeric text as false rather than throwing, and GetBooleanEx reports it
  // as a present false, not as missing.
  EXPECT_FALSE(vars.GetBoolean("Kind"));
  EXPECT_EQ(std::optional<bool>(false), vars.GetBooleanEx("Kind"));
}

TEST(Variables, BooleanValues) {
  TListVars vars;
  // Any non-zero number counts as true, so 2 does as well as -1.
  vars.Lines = {"Yes -1", "No 0", "Two 2"};
  EXPECT_TRUE(vars.GetBoolean("Yes"));
  EXPECT_FALSE(vars.GetBoolean("No"));
  EXPECT_TRUE(vars.GetBoolean("Two"));
}

TEST(Variables, TypedSettersAppendAndStoreWritesLines) {
  TListVars vars;
  vars.SetBoolean("Flag", true);
  vars.SetInteger("Count", 42);
  vars.SetString("Owner", "dba");
  EXPECT_EQ(vtBoolean, vars.Find("flag")->VarType);
  EXPECT_EQ(vtInteger, vars.Find("count")->VarType);
  // Number counts from 1 in the order the setters appended the variables.
  EXPECT_EQ(1, vars.Item(0).Number);
  EXPECT_EQ(3, vars.Item(2).Number);
  vars.Store();
  EXPECT_FALSE(vars.Parsed());
  // A true boolean is written back as -1.
  EXPECT_EQ((TStrings{"Flag -1", "Count 42", "Owner dba"}), vars.Lines);
}

TEST(Variables, SettingAnExistingVariableKeepsItsType) {
  TListVars vars;
  vars.SetInteger("N", 1);
  // The name matches "N" without regard to case, so no second entry is made, the integer type
  // stays, and the text 7 reads back as the number 7.
  vars.SetString("n", "7");
  EXPECT_EQ(vtInteger, vars.Find("N")->VarType);
  EXPECT_EQ(7, vars.GetInteger("N"));
  EXPECT_EQ(1, vars.Count());
}

TEST(Variables, RepeatedNameKeepsTheLaterValue) {
  TListVars vars;
  // Both lines collapse into one entry whose value comes from the later line.
  vars.Lines = {"Owner one", "OWNER two"};
  EXPECT_EQ(1, vars.Count());
  EXPECT_EQ("two", vars.GetString("owner"));
}

TEST(Variables, AssignCopiesCurrentValues) {
  TListVars a;
  a.SetString("X", "1");
  TListVars b;
  b.Assign(a);  // a is parsed and not stored: the copy must see the value anyway
  EXPECT_FALSE(b.Parsed());
  EXPECT_EQ("1", b.GetString("x"));
  b.SetString("X", "2");
  // The copy is independent: changing b leaves a's value as it was.
  EXPECT_EQ("1", a.GetString("X"));
}

TEST(Variables, GetVariantIsTypedByKind) {
  TListVars vars;
  vars.SetBoolean("B", true);
  vars.SetInteger("I", -3);
  vars.SetString("S", "t");
  // GetVariant maps vtBoolean to VT_BOOL, vtInteger to VT_I4 and strings to VT_BSTR.
  EXPECT_EQ(VT_BOOL, vars.GetVariant("B").Type());
  EXPECT_TRUE(vars.GetVariant("B").AsBool());
  EXPECT_EQ(VT_I4, vars.GetVariant("I").Type());
  EXPECT_EQ(-3, vars.GetVariant("I").AsInt());
  EXPECT_EQ(VT_BSTR, vars.GetVariant("S").Type());
}

TEST(Variables, ScriptAccessByMemberNumber) {
  TListVars vars;
  vars.Lines = {"A 1", "B x"};
  // Member numbers follow list order, so A answers 3003 and B the next number; an unknown name
  // gives -1.
  EXPECT_EQ(3003, vars.MemberNumberOf("a"));
  EXPECT_EQ(3004, vars.MemberNumberOf("B"));
  EXPECT_EQ(-1, vars.MemberNumberOf("C"));

  Variant result;
  vars.InvokeVariable(3004, DISPATCH_PROPERTYGET, DispParams{}, &result);
  EXPECT_EQ("x", result.AsString());

  // A put of an integer retypes the string variable as vtInteger, after which a get returns VT_I4.
  vars.InvokeVariable(3003, DISPATCH_PROPERTYPUT, MakeArgs({Variant::Int(5)}), nullptr);
  EXPECT_EQ(vtInteger, vars.Item(0).VarType);
  vars.InvokeVariable(3003, DISPATCH_PROPERTYGET, DispParams{}, &result);
  EXPECT_EQ(VT_I4, result.Type());
  EXPECT_EQ(5, result.AsInt());

  // A boolean put stores -1 and makes the variable boolean.
  vars.InvokeVariable(3004, DISPATCH_PROPERTYPUT, MakeArgs({Variant::Bool(true)}), nullptr);
  EXPECT_EQ("-1", vars.Item(1).Value);
  EXPECT_EQ(vtBoolean, vars.Item(1).VarType);

  struct Bad {
    std::uint16_t flags;
    DispParams args;
    bool withResult;
  };
  // Each of these is refused with Invalid syntax: a get with no result pointer, a put of a real,
  // and a put with no argument.
  for (auto& bad : std::vector<Bad>{{DISPATCH_PROPERTYGET, {}, false},
                                    {DISPATCH_PROPERTYPUT, MakeArgs({Variant::Real(1.5)}), false},
                                    {DISPATCH_PROPERTYPUT, {}, false}}) {
    try {
      vars.InvokeVariable(3003, bad.flags, bad.args, bad.withResult ? &result : nullptr);
      FAIL() << "expected Invalid syntax";
    } catch (const KVAO_Exception& e) {
      EXPECT_STREQ("Invalid syntax", e.what());
    }
  }
}

// Lists longer than a few variables are looked up through an index of names: the answers
// must stay those of a scan (first variable of the name, names compared as SameText does).
TEST(Variables, LongListsFindNamesAsShortOnesDo) {
  // Both sizes run the same checks, so a short list and a long one must agree.
  for (const int count : {3, 40}) {
    SCOPED_TRACE(count);
    TListVars vars;
    for (int i = 0; i < count; ++i)
      vars.Lines.push_back("Var" + std::to_string(i) + " v" + std::to_string(i));
    vars.Lines.push_back("Last first");
    vars.Lines.push_back("LAST second");  // a repeated name sets the first one's value
    EXPECT_EQ("v0", vars.GetString("var0"));
    // The looked-up name is trimmed of blanks and tabs before it is matched.
    EXPECT_EQ("v2", vars.GetString("  VAR2\t"));
    EXPECT_EQ("second", vars.GetString("last"));
    // The second Last line only updated the first, so the variable stays at position count, right
    // after the numbered ones.
    EXPECT_EQ(count, vars.IndexOf("lAsT"));
    // A prefix of a name does not match it.
    EXPECT_FALSE(vars.Exists("Var"));
    vars.SetInteger("added", 5);
    // The added variable goes to the end, after the count numbered variables and Last.
    EXPECT_EQ(count + 1, vars.IndexOf("ADDED"));
    vars.SetString("Added", "6");  // changes the variable added, appends nothing
    EXPECT_EQ(count + 2, vars.Count());
    EXPECT_EQ(6, vars.GetInteger("added"));
    // Stored, reassigned and parsed again, the list answers the same.
    vars.Store();
    TListVars copy;
    copy.Assign(vars);
    EXPECT_EQ(count + 1, copy.IndexOf("added"));
    EXPECT_EQ("v1", copy.GetString("VAR1"));
    // Assigning an empty list must also drop the names the list had found before.
    copy = TListVars();
    EXPECT_FALSE(copy.Exists("var1"));
  }
}
