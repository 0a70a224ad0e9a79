/*
 * Tests the automation dispatch of TKVAO2 subclasses: turning member names into DISPIDs, choosing
 * an overload by argument types, applying invoke flags to functions, procedures and properties,
 * reporting errors, listing members, running nested calls and dispatching shared members. Each
 * test class declares its members in DefineMembers. The tests reach those members through MemberId
 * and CallMember, which look up the DISPID, invoke it and return Hr, Value and the exception
 * record Excep. Tests that expect a message shown to the user install a TScriptedUserInteraction
 * first, so they can read the captured messages afterwards.
 */
#include "script/kvao/KVAO.h"

#include <gtest/gtest.h>

#include "support/AutomationCall.h"
#include "support/ScriptedUserInteraction.h"

namespace {

// A small automation class exercising every dispatch rule.
class TProbe : public TKVAO2 {
 public:
  // Records which handler ran, so a test can tell apart overloads that share a name.
  std::string Called;
  std::string Name = "probe";
  // Backs CountEntities and is written by Secret; Entities accepts indexes 0..Count-1, so with 3
  // the valid range is 0..2.
  int Count = 3;

  // The base InterfaceName property answers with this string, as PropertiesReadAndWrite checks.
  std::string GetInterfaceName() const override { return "IProbe"; }

 protected:
  // Declaration order fixes record order and DISPIDs. The base call comes first, so InterfaceName
  // gets 1001, Members gets 1002 and the first Pick gets 1003.
  void DefineMembers() override {
    TKVAO2::DefineMembers();
    // Two Pick overloads with one typed argument each; dispatch compares the actual argument type
    // with each signature. A Short converts to the int overload, and a Real matches neither.
    DeclareFunction("Pick", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
      Called = "string";
      r = Variant::String(call.GetArgString(1));
    });
    DeclareFunction("Pick", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
      Called = "int";
      r = Variant::Int(call.GetArgInt(1));
    });
    // An empty list declares an untyped member that accepts any argument count. It is the fallback
    // when no typed New matches, as with two ints.
    DeclareProcedure("New", {}, [this] { Called = "untyped"; });
    DeclareProcedure("New", {KVST_STRING},
                     [this](TKvaoCall& call) { Called = "typed:" + call.GetArgString(1); });
    // Same signature as the next line: dispatch runs the first declaration, and the listing shows
    // WRITE only once.
    DeclareProcedure("Write", {KVST_STRING}, [this] { Called = "write1"; });
    DeclareProcedure("Write", {KVST_STRING}, [this] { Called = "write2"; });
    DeclareProcedure("Close", {}, [this] { Called = "close"; });
    // The setter reads the assigned value as argument 1 of the put call.
    DeclareProperty(
        "Name", KVST_STRING, [this](Variant& r) { r = Variant::String(Name); },
        [this](TKvaoCall& call) { Name = call.GetArgString(1); });
    // Without a setter, a put fails with "Readonly property" and the listing marks the member
    // READONLY.
    DeclareReadOnlyProperty("CountEntities", KVST_INT,
                            [this](Variant& r) { r = Variant::Int(Count); });
    // A null getter makes the property write-only, so a get fails and the listing says WRITEONLY.
    DeclareProperty("Secret", KVST_INT, nullptr,
                    [this](TKvaoCall& call) { Count = call.GetArgInt(1); });
    // The thrown KVAO_Exception takes a printf-style format; dispatch turns it into
    // DISP_E_EXCEPTION with the upper-case member name as Source, e.g. "Index 7 out of range 0..2"
    // from ENTITIES.
    DeclareFunction("Entities", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
      int i = call.GetArgInt(1);
      if (i < 0 || i >= Count)
        throw KVAO_Exception("Index %d out of range %d..%d", i, 0, Count - 1);
      r = Variant::Int(i);
    });
    // A non-automation exception is shown to the user and the call still returns S_OK (see
    // ForeignExceptionIsShownAndCallSucceeds).
    DeclareProcedure("Crash", {}, [] { throw std::runtime_error("disk on fire"); });
    // Reads each argument kind through its accessor. The date is read with GetArgReal, and the
    // dispatch argument is compared with this object.
    DeclareFunction(
        "Mixed", {KVST_INT, KVST_REAL, KVST_BOOL, KVST_DATE, KVST_DISP},
        [this](TKvaoCall& call, Variant& r) {
          r = Variant::String(Format("%d %g %d %g %d", call.GetArgInt(1), call.GetArgReal(2),
                                     call.GetArgBool(3) ? 1 : 0, call.GetArgReal(4),
                                     call.GetArgDispatch(5) == this ? 1 : 0));
        });
    // Reads a string where an int was declared, which raises "Internal error: Argument is not of
    // the expected type".
    DeclareFunction("WrongAccessor", {KVST_INT},
                    [](TKvaoCall& call, Variant& r) { r = Variant::String(call.GetArgString(1)); });
    // Reads argument 2 of a one-argument call, which raises "Internal error: Invalid number of
    // arguments".
    DeclareFunction("TooFar", {KVST_INT},
                    [](TKvaoCall& call, Variant& r) { r = Variant::Int(call.GetArgInt(2)); });
  }
};

// A class that keeps its own members only (no InterfaceName, no Members).
class TBare : public TKVAO2 {
 protected:
  // Does not call the base DefineMembers, so InterfaceName and Members are absent and Go gets the
  // first id, 1001.
  void DefineMembers() override {
    DeclareProcedure("Go", {}, [] {});
  }
};

}  // namespace

TEST(KvaoLookup, NamesAreCaseInsensitiveAndBaseMembersComeFirst) {
  TProbe p;
  // Ids start at 1001 and follow declaration order, and name matching ignores case.
  EXPECT_EQ(1001, MemberId(p, "InterfaceName"));
  EXPECT_EQ(1002, MemberId(p, "members"));
  EXPECT_EQ(1002, MemberId(p, "Members"));
  EXPECT_EQ(1002, MemberId(p, "MEMBERS"));
  EXPECT_EQ(1003, MemberId(p, "pick"));  // the first record of the name
  std::vector<DISPID> ids;
  // An unknown name fails and leaves -1 in its slot of ids.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, p.GetIDsOfNames({"nothing"}, ids));
  EXPECT_EQ(-1, ids[0]);
  // Asking for two names in one call is refused even though each exists alone.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, p.GetIDsOfNames({"Pick", "Name"}, ids));
}

TEST(KvaoLookup, DispIdsAreStableAcrossInstances) {
  TProbe a, b;
  // DISPIDs come from the class's records, so two instances map a name to the same id.
  EXPECT_EQ(MemberId(a, "Close"), MemberId(b, "close"));
}

TEST(KvaoLookup, ClassWithoutBaseMembersHasNoMembersProperty) {
  TBare bare;
  std::vector<DISPID> ids;
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, bare.GetIDsOfNames({"Members"}, ids));
  EXPECT_EQ(1001, MemberId(bare, "Go"));
}

TEST(KvaoOverloads, ChoosesByArgumentType) {
  TProbe p;
  auto r = CallMember(p, "Pick", DISPATCH_METHOD, {Variant::Int(5)});
  EXPECT_EQ(S_OK, r.Hr);
  EXPECT_EQ("int", p.Called);
  EXPECT_EQ(5, r.Value.AsInt());

  // A Short argument is accepted by the int overload.
  r = CallMember(p, "Pick", DISPATCH_METHOD, {Variant::Short(5)});
  EXPECT_EQ("int", p.Called);

  r = CallMember(p, "Pick", DISPATCH_METHOD, {Variant::String("5")});
  EXPECT_EQ(S_OK, r.Hr);
  EXPECT_EQ("string", p.Called);
  EXPECT_EQ("5", r.Value.AsString());

  // No overload takes a Real, so the error names the member in upper case.
  r = CallMember(p, "Pick", DISPATCH_METHOD, {Variant::Real(5.0)});
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  EXPECT_EQ("Invalid type or number of arguments", r.Excep.Description);
  EXPECT_EQ("PICK", r.Excep.Source);
}

TEST(KvaoOverloads, ByReferenceArgumentsMatchTheirValueType) {
  TProbe p;
  Variant target = Variant::Int(9);
  // A by-reference argument is matched by the type it points to and read through the reference,
  // giving 9.
  auto r = CallMember(p, "Pick", DISPATCH_METHOD, {Variant::Ref(&target)});
  EXPECT_EQ(S_OK, r.Hr);
  EXPECT_EQ("int", p.Called);
  EXPECT_EQ(9, r.Value.AsInt());
}

TEST(KvaoOverloads, UntypedDeclarationIsTheFallback) {
  TProbe p;
  struct Case {
    std::vector<Variant> args;
    std::string expected;
  };
  for (const Case& c : {Case{{}, "untyped"}, Case{{Variant::String("x")}, "typed:x"},
                        Case{{Variant::Int(1), Variant::Int(2)}, "untyped"}}) {
    // The last argument false asks for no result, as procedures require.
    auto r = CallMember(p, "New", DISPATCH_METHOD, c.args, false);
    EXPECT_EQ(S_OK, r.Hr);
    EXPECT_EQ(c.expected, p.Called);
  }
}

TEST(KvaoOverloads, FirstOfIdenticalSignaturesWins) {
  TProbe p;
  CallMember(p, "Write", DISPATCH_METHOD, {Variant::String("a")}, false);
  EXPECT_EQ("write1", p.Called);
}

// 256 arguments are refused even by the untyped New, which otherwise accepts any count.
TEST(KvaoOverloads, MoreThan255ArgumentsAreRejected) {
  TProbe p;
  std::vector<Variant> many(256, Variant::Int(1));
  auto r = CallMember(p, "New", DISPATCH_METHOD, many, false);
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  EXPECT_EQ("Invalid type or number of arguments", r.Excep.Description);
}

TEST(KvaoInvoke, ProcedureWhereResultExpected) {
  TProbe p;
  // Asking a procedure for a result fails before its handler runs, so Called is not set.
  auto r = CallMember(p, "Close", DISPATCH_METHOD, {}, true);
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  EXPECT_EQ("Procedure doesn't return result", r.Excep.Description);
  EXPECT_EQ("CLOSE", r.Excep.Source);
  EXPECT_NE("close", p.Called);
  r = CallMember(p, "Close", DISPATCH_METHOD, {}, false);
  EXPECT_EQ(S_OK, r.Hr);
  EXPECT_EQ("close", p.Called);
}

// Each case pairs a member kind with a flag or argument count it does not accept. Every error
// names the member upper-cased, which the loop rebuilds for comparison.
TEST(KvaoInvoke, SyntaxErrorsOfFunctionsProceduresAndProperties) {
  TProbe p;
  struct Case {
    std::string member;
    std::uint16_t flags;
    std::vector<Variant> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Pick", DISPATCH_PROPERTYGET, {Variant::Int(1)}, "Invalid function syntax"},
      {"Close", DISPATCH_PROPERTYGET, {}, "Invalid procedure syntax"},
      {"Name", DISPATCH_METHOD, {}, "Invalid syntax"},
      {"Name", DISPATCH_PROPERTYGET, {Variant::Int(1)}, "Invalid syntax"},
      {"Name",
       DISPATCH_PROPERTYPUT,
       {Variant::String("a"), Variant::String("b")},
       "Invalid syntax"},
      {"CountEntities", DISPATCH_PROPERTYPUT, {Variant::Int(1)}, "Readonly property"},
      {"Secret", DISPATCH_PROPERTYGET, {}, "Writeonly propery"},
  };
  for (const auto& c : cases) {
    auto r = CallMember(p, c.member, c.flags, c.args);
    EXPECT_EQ(DISP_E_EXCEPTION, r.Hr) << c.member;
    EXPECT_EQ(c.message, r.Excep.Description) << c.member;
    std::string upper = c.member;
    // Casting to unsigned char keeps std::toupper defined for every char value.
    for (auto& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(upper, r.Excep.Source);
  }
}

TEST(KvaoInvoke, PropertiesReadAndWrite) {
  TProbe p;
  EXPECT_EQ(S_OK,
            CallMember(p, "Name", DISPATCH_PROPERTYPUT, {Variant::String("renamed")}, false).Hr);
  EXPECT_EQ("renamed", p.Name);
  // A VBScript property read arrives as method-or-get.
  auto r = CallMember(p, "name", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {});
  EXPECT_EQ(S_OK, r.Hr);
  EXPECT_EQ("renamed", r.Value.AsString());
  EXPECT_EQ("IProbe", CallMember(p, "InterfaceName", DISPATCH_PROPERTYGET, {}).Value.AsString());
  EXPECT_EQ(S_OK, CallMember(p, "Secret", DISPATCH_PROPERTYPUT, {Variant::Int(8)}, false).Hr);
  EXPECT_EQ(8, p.Count);
  // A put of the wrong type reaches the setter's accessor check.
  r = CallMember(p, "Name", DISPATCH_PROPERTYPUT, {Variant::Int(1)}, false);
  EXPECT_EQ("Internal error: Argument is not of the expected type", r.Excep.Description);
}

TEST(KvaoInvoke, HandlerErrorCarriesUpperCaseMemberName) {
  TProbe p;
  auto r = CallMember(p, "entities", DISPATCH_METHOD, {Variant::Int(7)});
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  EXPECT_EQ("Index 7 out of range 0..2", r.Excep.Description);
  EXPECT_EQ("ENTITIES", r.Excep.Source);
  // Scode of the exception record equals the returned HRESULT.
  EXPECT_EQ(DISP_E_EXCEPTION, r.Excep.Scode);
}

TEST(KvaoInvoke, AutomationErrorWithoutExceptionRecordIsShown) {
  TScriptedUserInteraction ui;
  TProbe p;
  // Calls Invoke directly with a null exception record, so the error is shown to the user instead
  // of being returned in a record.
  DispParams args = MakeArgs({Variant::Int(9)});
  Variant result;
  EXPECT_EQ(DISP_E_EXCEPTION,
            p.Invoke(MemberId(p, "Entities"), DISPATCH_METHOD, args, &result, nullptr));
  ASSERT_EQ(1u, ui.Messages.size());
  // The message joins Description and Source with CRLF and is shown as an error with an OK button.
  EXPECT_EQ("Description : Index 9 out of range 0..2\r\nSource : ENTITIES", ui.Messages[0].Text);
  EXPECT_EQ(TMessageKind::Error, ui.Messages[0].Kind);
  EXPECT_EQ(mbOK, ui.Messages[0].Buttons);
}

TEST(KvaoInvoke, ForeignExceptionIsShownAndCallSucceeds) {
  TScriptedUserInteraction ui;
  TProbe p;
  auto r = CallMember(p, "Crash", DISPATCH_METHOD, {}, false);
  EXPECT_EQ(S_OK, r.Hr);
  EXPECT_EQ(std::vector<std::string>{"disk on fire"}, ui.Texts());
}

TEST(KvaoInvoke, DispIdZeroAndTypeLibraryRange) {
  TProbe p;
  DispParams none;
  Variant result = Variant::Int(42);
  // DISPID 0 succeeds without running anything and leaves the result as it was.
  EXPECT_EQ(S_OK, p.Invoke(0, DISPATCH_METHOD, none, &result, nullptr));
  EXPECT_EQ(VT_I4, result.Type());
  EXPECT_EQ(42, result.AsInt());  // untouched
  // Ids 5, -4 and 9999 match no record and are refused.
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, p.Invoke(5, DISPATCH_METHOD, none, &result, nullptr));
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, p.Invoke(-4, DISPATCH_METHOD, none, &result, nullptr));
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND, p.Invoke(9999, DISPATCH_METHOD, none, &result, nullptr));
}

TEST(KvaoArguments, AccessorsReadEveryKindInScriptOrder) {
  TProbe p;
  auto r = CallMember(p, "Mixed", DISPATCH_METHOD,
                      {Variant::Int(4), Variant::Real(2.5), Variant::Bool(true),
                       Variant::Date(45000.25), Variant::Dispatch(&p)});
  EXPECT_EQ(S_OK, r.Hr);
  // %g keeps six significant digits, so the date 45000.25 prints as 45000.2; the final 1 shows
  // that the dispatch argument is this object.
  EXPECT_EQ("4 2.5 1 45000.2 1", r.Value.AsString());
}

TEST(KvaoArguments, AccessorChecks) {
  TProbe p;
  auto r = CallMember(p, "WrongAccessor", DISPATCH_METHOD, {Variant::Int(1)});
  EXPECT_EQ("Internal error: Argument is not of the expected type", r.Excep.Description);
  EXPECT_EQ("WRONGACCESSOR", r.Excep.Source);
  r = CallMember(p, "TooFar", DISPATCH_METHOD, {Variant::Int(1)});
  EXPECT_EQ("Internal error: Invalid number of arguments", r.Excep.Description);
}

namespace {

// Reports the raw arguments of an untyped call: "count: type=value ...", by-reference
// arguments resolved; with no arguments it reads a missing one.
class TArgsProbe : public TKVAO2 {
 protected:
  // Describe is untyped, so it takes any argument list and reports each argument's variant type
  // code and value.
  void DefineMembers() override {
    DeclareFunction("Describe", {}, [](TKvaoCall& call, Variant& r) {
      std::string text = std::to_string(call.GetArgCount()) + ":";
      // With no arguments, reading argument 1 raises the argument-count internal error that
      // RawArgumentsInScriptOrderWithReferencesResolved expects.
      if (call.GetArgCount() == 0) call.GetArgVariant(1);
      for (int i = 1; i <= call.GetArgCount(); ++i) {
        const Variant& v = call.GetArgVariant(i);
        // Strings and booleans print as text; any other type prints as an int.
        std::string value = v.BaseType() == VT_BSTR   ? v.AsString()
                            : v.BaseType() == VT_BOOL ? (v.AsBool() ? "true" : "false")
                                                      : std::to_string(v.AsInt());
        // GetArgType gives the VARTYPE code, VT_I4 3, VT_BSTR 8 or VT_BOOL 11, with by-reference
        // flags removed.
        text += " " + std::to_string(call.GetArgType(i)) + "=" + value;
      }
      r = Variant::String(text);
    });
  }
};

}  // namespace

TEST(KvaoArguments, RawArgumentsInScriptOrderWithReferencesResolved) {
  TArgsProbe p;
  Variant target = Variant::String("t");
  auto r = CallMember(p, "Describe", DISPATCH_METHOD,
                      {Variant::Int(7), Variant::Ref(&target), Variant::Bool(true)});
  EXPECT_EQ(S_OK, r.Hr);
  // The by-reference string reports type 8 and value t, its target, rather than a reference type.
  EXPECT_EQ("3: 3=7 8=t 11=true", r.Value.AsString());
  r = CallMember(p, "Describe", DISPATCH_METHOD, {});
  EXPECT_EQ("Internal error: Invalid number of arguments", r.Excep.Description);
  EXPECT_EQ("DESCRIBE", r.Excep.Source);
}

TEST(KvaoListing, ExactLinesSortedWithoutDuplicates) {
  TProbe p;
  auto r = CallMember(p, "Members", DISPATCH_PROPERTYGET, {});
  ASSERT_EQ(S_OK, r.Hr);
  // Lines are grouped FUNCTION, PROCEDURE, PROPERTY, sorted by upper-case name, and each ends in
  // CRLF. Overloads get a line each, while the identical Write pair gives one line.
  EXPECT_EQ(
      "FUNCTION ENTITIES( KVST_INT)\r\n"
      "FUNCTION MIXED( KVST_INT, KVST_REAL, KVST_BOOL, KVST_DATE, KVST_DISP)\r\n"
      "FUNCTION PICK( KVST_INT)\r\n"
      "FUNCTION PICK( KVST_STRING)\r\n"
      "FUNCTION TOOFAR( KVST_INT)\r\n"
      "FUNCTION WRONGACCESSOR( KVST_INT)\r\n"
      "PROCEDURE CLOSE( )\r\n"
      "PROCEDURE CRASH( )\r\n"
      "PROCEDURE NEW( )\r\n"
      "PROCEDURE NEW( KVST_STRING)\r\n"
      "PROCEDURE WRITE( KVST_STRING)\r\n"
      "PROPERTY NAME KVST_STRING\r\n"
      "PROPERTY READONLY COUNTENTITIES KVST_INT\r\n"
      "PROPERTY READONLY INTERFACENAME KVST_STRING\r\n"
      "PROPERTY READONLY MEMBERS KVST_STRING\r\n"
      "PROPERTY WRITEONLY SECRET KVST_INT\r\n",
      r.Value.AsString());
}

TEST(KvaoListing, RecordsCarrySlotsAndTypes) {
  TProbe p;
  const auto& recs = p.MemberRecords();
  ASSERT_GE(recs.size(), 6u);
  // InterfaceName and Members are properties: two slots each.
  EXPECT_EQ(0, recs[0].Slot);
  // InterfaceName takes slots 0 and 1 for getter and setter, so Members starts at 2 and
  // Pick(string) at 4.
  EXPECT_EQ(2, recs[1].Slot);
  EXPECT_EQ(4, recs[2].Slot);  // Pick(string)
  EXPECT_EQ(5, recs[3].Slot);  // Pick(int)
  EXPECT_TRUE(recs[2].Typed);
  EXPECT_EQ(1, recs[2].ArgCount);
  EXPECT_FALSE(recs[4].Typed);  // New()
  EXPECT_EQ(0, recs[4].ArgCount);
  // For a property, ArgCount and ArgTypes hold the property's own type instead of parameters.
  EXPECT_EQ(1, recs[0].ArgCount);  // a property stores its type
  EXPECT_EQ(KVST_STRING, recs[0].ArgTypes[0]);
}

// --- Calls made while another call is running

namespace {

// A handler that calls a member of another object in the middle of its own call and then
// reads its own arguments again.
class TRelay : public TKVAO2 {
 public:
  // Object that Relay and RelayMisread call into, using InnerMember and InnerArgs.
  TKVAO* Target = nullptr;
  std::string InnerMember;
  std::vector<Variant> InnerArgs;
  TCallResult Inner;  // what the nested call answered
  // Name of the running member taken before and after the nested call, showing the outer call's
  // record is kept.
  std::string MemberBefore, MemberAfter;

 protected:
  void DefineMembers() override {
    // Answers "<text> <index>"; raises an index error for an index outside 0..3.
    DeclareFunction("Relay", {KVST_STRING, KVST_INT}, [this](TKvaoCall& call, Variant& r) {
      MemberBefore = call.Member()->Name;
      std::string text = call.GetArgString(1);
      Inner = CallMember(*Target, InnerMember, DISPATCH_METHOD, InnerArgs);
      MemberAfter = call.Member()->Name;
      int index = call.GetArgInt(2);
      // Index 6 fails here after any inner error, so the outer error must name RELAY, not the
      // inner member.
      if (index < 0 || index > 3) throw KVAO_Exception("Index %d out of range %d..%d", index, 0, 3);
      r = Variant::String(text + " " + call.GetArgString(1) + " " + std::to_string(index));
    });
    // Reads its first argument as a number after the nested call: an accessor error.
    DeclareFunction("RelayMisread", {KVST_STRING}, [this](TKvaoCall& call, Variant& r) {
      Inner = CallMember(*Target, InnerMember, DISPATCH_METHOD, InnerArgs);
      r = Variant::Int(call.GetArgInt(1));
    });
    // Calls itself with n - 1 down to 0 and answers "n(inner)", reading n after the inner
    // call returned.
    DeclareFunction("Countdown", {KVST_INT}, [this](TKvaoCall& call, Variant& r) {
      if (call.GetArgInt(1) == 0) {
        r = Variant::String("0");
        return;
      }
      TCallResult inner =
          CallMember(*this, "Countdown", DISPATCH_METHOD, {Variant::Int(call.GetArgInt(1) - 1)});
      r = Variant::String(std::to_string(call.GetArgInt(1)) + "(" + inner.Value.AsString() + ")");
    });
  }
};

// A class whose members are first declared while another call is running.
class TLateClass : public TKVAO2 {
 protected:
  // Its class records are first built when Relay's nested call reaches it, during another running
  // call.
  void DefineMembers() override {
    DeclareFunction("Echo", {KVST_INT},
                    [](TKvaoCall& call, Variant& r) { r = Variant::Int(call.GetArgInt(1)); });
  }
};

}  // namespace

TEST(KvaoNested, OuterCallKeepsItsArgumentsWhateverTheInnerCallDid) {
  TProbe probe;
  struct Case {
    std::string member;
    std::vector<Variant> args;
    std::string description;  // of the inner call's error, empty for success
    std::string source;
  };
  const std::vector<Variant> mixed = {Variant::Int(4), Variant::Real(2.5), Variant::Bool(true),
                                      Variant::Date(1), Variant::Dispatch(&probe)};
  const std::vector<Case> cases = {
      {"Pick", {Variant::Int(5)}, "", ""},
      {"Mixed", mixed, "", ""},
      {"Entities", {Variant::Int(7)}, "Index 7 out of range 0..2", "ENTITIES"},
      {"Pick", {Variant::Real(1.5)}, "Invalid type or number of arguments", "PICK"},
      {"WrongAccessor",
       {Variant::Int(1)},
       "Internal error: Argument is not of the expected type",
       "WRONGACCESSOR"},
      {"TooFar", {Variant::Int(1)}, "Internal error: Invalid number of arguments", "TOOFAR"},
  };
  // A fresh relay per case keeps Inner and the captured names from carrying over.
  for (const Case& c : cases) {
    TRelay relay;
    relay.Target = &probe;
    relay.InnerMember = c.member;
    relay.InnerArgs = c.args;
    auto r =
        CallMember(relay, "Relay", DISPATCH_METHOD, {Variant::String("outer"), Variant::Int(2)});
    EXPECT_EQ(S_OK, r.Hr) << c.member;
    EXPECT_EQ("outer outer 2", r.Value.AsString()) << c.member;
    // An empty description in a case means the inner call should succeed.
    EXPECT_EQ(c.description.empty() ? S_OK : DISP_E_EXCEPTION, relay.Inner.Hr) << c.member;
    EXPECT_EQ(c.description, relay.Inner.Excep.Description) << c.member;
    EXPECT_EQ(c.source, relay.Inner.Excep.Source) << c.member;
    EXPECT_EQ("RELAY", relay.MemberBefore);
    EXPECT_EQ("RELAY", relay.MemberAfter) << c.member;
  }
}

TEST(KvaoNested, OuterErrorsNameTheOuterMemberAfterAnInnerError) {
  TProbe probe;
  TRelay relay;
  relay.Target = &probe;
  relay.InnerMember = "Entities";
  relay.InnerArgs = {Variant::Int(9)};

  auto r = CallMember(relay, "relay", DISPATCH_METHOD, {Variant::String("outer"), Variant::Int(6)});
  EXPECT_EQ("Index 9 out of range 0..2", relay.Inner.Excep.Description);
  EXPECT_EQ("ENTITIES", relay.Inner.Excep.Source);
  EXPECT_EQ(DISP_E_EXCEPTION, r.Hr);
  EXPECT_EQ("Index 6 out of range 0..3", r.Excep.Description);
  EXPECT_EQ("RELAY", r.Excep.Source);

  r = CallMember(relay, "RelayMisread", DISPATCH_METHOD, {Variant::String("x")});
  // Inner now holds the nested call made by RelayMisread, which again targets Entities with 9.
  EXPECT_EQ("ENTITIES", relay.Inner.Excep.Source);
  EXPECT_EQ("Internal error: Argument is not of the expected type", r.Excep.Description);
  EXPECT_EQ("RELAYMISREAD", r.Excep.Source);
}

TEST(KvaoNested, MemberCallingItselfReadsItsOwnArgumentAtEveryLevel) {
  TRelay relay;
  auto r = CallMember(relay, "Countdown", DISPATCH_METHOD, {Variant::Int(3)});
  EXPECT_EQ(S_OK, r.Hr);
  EXPECT_EQ("3(2(1(0)))", r.Value.AsString());
}

TEST(KvaoNested, ClassDeclaredDuringACallIsComplete) {
  TLateClass late;
  TRelay relay;
  relay.Target = &late;
  relay.InnerMember = "Echo";
  relay.InnerArgs = {Variant::Int(11)};
  auto r = CallMember(relay, "Relay", DISPATCH_METHOD, {Variant::String("a"), Variant::Int(0)});
  EXPECT_EQ("a a 0", r.Value.AsString());
  EXPECT_EQ(S_OK, relay.Inner.Hr);
  EXPECT_EQ(11, relay.Inner.Value.AsInt());
  const auto& records = late.MemberRecords();
  // The late class records only Echo, since it skips the base members.
  ASSERT_EQ(1u, records.size());
  EXPECT_EQ("ECHO", records[0].Name);
  // Relay, RelayMisread and Countdown are TRelay's only records.
  EXPECT_EQ(3u, relay.MemberRecords().size());
}

// --- Shared members (kept once for the class) beside bound ones

namespace {

// Shared properties over a value of the object, among bound members; Binds counts the
// passes that bind an object's own handlers.
class TSharedProbe : public TKVAO2 {
 public:
  // Read and written by the shared properties through the object passed to them, not through a
  // captured this.
  int Value = 0;
  // When set, the shared Value setter refuses every put.
  bool Locked = false;
  std::string Called;
  // Counts DefineMembers passes that bind one object's handlers, as opposed to passes that record
  // the class.
  static inline int Binds = 0;

 protected:
  // Runs in two modes. When DeclaringClass() is true it records the class's members once;
  // otherwise it binds this object's handlers. Shared handlers receive the object as a TKVAO&
  // argument, so they need no binding.
  void DefineMembers() override {
    if (!DeclaringClass()) ++Binds;
    DeclareProcedure("Reset", {}, [this] { Value = 0; });
    DeclareSharedProperty(
        "Value", KVST_INT,
        [](TKVAO& self, TKvaoCall&, Variant& r) {
          // The handler receives the base type, so it casts to reach Value.
          r = Variant::Int(static_cast<TSharedProbe&>(self).Value);
        },
        [](TKVAO& self, TKvaoCall& call, Variant&) {
          auto& probe = static_cast<TSharedProbe&>(self);
          // A refusal from a shared setter is reported like any handler error, with VALUE as
          // Source.
          if (probe.Locked) throw KVAO_Exception("Readonly property");
          probe.Value = call.GetArgInt(1);
        });
    DeclareFunction("Twice", {}, [this](Variant& r) { r = Variant::Int(2 * Value); });
    DeclareSharedProperty(
        "Doubled", KVST_INT,
        [](TKVAO& self, TKvaoCall&, Variant& r) {
          r = Variant::Int(2 * static_cast<TSharedProbe&>(self).Value);
        },
        nullptr);
    DeclareSharedProperty("Sink", KVST_INT, nullptr, [](TKVAO& self, TKvaoCall& call, Variant&) {
      static_cast<TSharedProbe&>(self).Called = "sink " + std::to_string(call.GetArgInt(1));
    });
    DeclareProcedure("Plain", {}, [this] { Called = "plain"; });
    DeclareProcedure("Typed", {KVST_STRING},
                     [this](TKvaoCall& call) { Called = "typed " + call.GetArgString(1); });
    DeclareFunction("Sum", {KVST_INT, KVST_INT}, [](TKvaoCall& call, Variant& r) {
      r = Variant::Int(call.GetArgInt(1) + call.GetArgInt(2));
    });
    // Default-constructed handlers. Calling Hollow shows one user message and still returns S_OK,
    // while Missing fails with "Internal error".
    DeclareProcedure("Hollow", {}, TPlainProc());
    DeclareFunction("Missing", {}, TResultHandler());
  }
};

// Binds one member more than its class records: a fault of the class.
class TUnsteady : public TKVAO2 {
 protected:
  // The binding pass declares Extra beyond the class's records. The mismatch is reported to the
  // user, and the call still succeeds.
  void DefineMembers() override {
    DeclareProcedure("Go", {}, [] {});
    if (!DeclaringClass()) DeclareProcedure("Extra", {}, [] {});
  }
};

}  // namespace

TEST(KvaoShared, RecordsCountSharedAndBoundSlotsApart) {
  TSharedProbe p;
  const auto& recs = p.MemberRecords();
  // Ten records in declaration order, with no base members.
  ASSERT_EQ(10u, recs.size());
  struct Row {
    const char* name;
    bool shared;
    int slot;
  };
  // Shared and bound slots are counted apart. Bound members run 0..6, while shared properties take
  // two slots each, so Value, Doubled and Sink sit at 0, 2 and 4 even though Doubled has no
  // setter.
  const Row rows[] = {{"RESET", false, 0},  {"VALUE", true, 0}, {"TWICE", false, 1},
                      {"DOUBLED", true, 2}, {"SINK", true, 4},  {"PLAIN", false, 2},
                      {"TYPED", false, 3},  {"SUM", false, 4},  {"HOLLOW", false, 5},
                      {"MISSING", false, 6}};
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(rows[i].name, recs[i].Name);
    EXPECT_EQ(rows[i].shared, recs[i].Shared);
    EXPECT_EQ(rows[i].slot, recs[i].Slot);
  }
}

TEST(KvaoShared, SharedMembersReachTheirOwnObjectAndBindNothing) {
  TSharedProbe a, b;
  // Builds the class records first, so Binds counts only later binding passes.
  a.MemberRecords();
  const int binds = TSharedProbe::Binds;
  a.Value = 3;
  b.Value = 5;
  EXPECT_EQ(3, CallMember(a, "Value", DISPATCH_PROPERTYGET, {}).Value.AsInt());
  EXPECT_EQ(10, CallMember(b, "doubled", DISPATCH_PROPERTYGET, {}).Value.AsInt());
  EXPECT_EQ(S_OK, CallMember(b, "Value", DISPATCH_PROPERTYPUT, {Variant::Int(7)}, false).Hr);
  EXPECT_EQ(7, b.Value);
  EXPECT_EQ(3, a.Value);
  // Shared gets and puts ran on both objects without any binding pass.
  EXPECT_EQ(binds, TSharedProbe::Binds);

  // The first bound member binds the object once; the other object stays unbound.
  EXPECT_EQ(6, CallMember(a, "Twice", DISPATCH_METHOD, {}).Value.AsInt());
  EXPECT_EQ(binds + 1, TSharedProbe::Binds);
  // A second bound call on a does not bind it again.
  EXPECT_EQ(S_OK, CallMember(a, "Reset", DISPATCH_METHOD, {}, false).Hr);
  EXPECT_EQ(0, a.Value);
  EXPECT_EQ(7, CallMember(b, "Value", DISPATCH_PROPERTYGET, {}).Value.AsInt());
  EXPECT_EQ(binds + 1, TSharedProbe::Binds);
  // After a's binding, b's bound members still reach b, and a's shared ones a.
  EXPECT_EQ(14, CallMember(b, "Twice", DISPATCH_METHOD, {}).Value.AsInt());
  // b's first bound call binds b separately, and its handlers reach b's Value of 7.
  EXPECT_EQ(binds + 2, TSharedProbe::Binds);
  EXPECT_EQ(S_OK, CallMember(a, "Value", DISPATCH_PROPERTYPUT, {Variant::Int(4)}, false).Hr);
  EXPECT_EQ(8, CallMember(a, "Twice", DISPATCH_METHOD, {}).Value.AsInt());
  EXPECT_EQ(14, CallMember(b, "Twice", DISPATCH_METHOD, {}).Value.AsInt());
}

TEST(KvaoShared, EveryHandlerFormAnswersAsDeclared) {
  TScriptedUserInteraction ui;
  TSharedProbe p;
  p.Value = 2;
  struct Case {
    const char* member;
    std::uint16_t flags;
    std::vector<Variant> args;
    bool wantsResult;
    HRESULT hr;
    std::string error;   // the automation error, empty for none
    std::string called;  // what the handler recorded
  };
  const std::vector<Case> cases = {
      {"Plain", DISPATCH_METHOD, {}, false, S_OK, "", "plain"},
      {"Typed", DISPATCH_METHOD, {Variant::String("x")}, false, S_OK, "", "typed x"},
      {"Sink", DISPATCH_PROPERTYPUT, {Variant::Int(9)}, false, S_OK, "", "sink 9"},
      {"Sink", DISPATCH_PROPERTYGET, {}, true, DISP_E_EXCEPTION, "Writeonly propery", ""},
      {"Doubled",
       DISPATCH_PROPERTYPUT,
       {Variant::Int(1)},
       false,
       DISP_E_EXCEPTION,
       "Readonly property",
       ""},
      {"Missing", DISPATCH_METHOD, {}, true, DISP_E_EXCEPTION, "Internal error", ""},
      {"Plain", DISPATCH_METHOD, {}, true, DISP_E_EXCEPTION, "Procedure doesn't return result", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    // Cleared per case so that a failing case must show that no handler ran.
    p.Called.clear();
    auto r = CallMember(p, c.member, c.flags, c.args, c.wantsResult);
    EXPECT_EQ(c.hr, r.Hr);
    EXPECT_EQ(c.error, r.Excep.Description);
    EXPECT_EQ(c.called, p.Called);
  }
  EXPECT_EQ(
      5, CallMember(p, "Sum", DISPATCH_METHOD, {Variant::Int(2), Variant::Int(3)}).Value.AsInt());
  // A shared setter's own refusal carries the member's name.
  p.Locked = true;
  auto r = CallMember(p, "Value", DISPATCH_PROPERTYPUT, {Variant::Int(1)}, false);
  EXPECT_EQ("Readonly property", r.Excep.Description);
  EXPECT_EQ("VALUE", r.Excep.Source);
  EXPECT_EQ(2, p.Value);
  // A procedure declared without a body fails as an empty function call does.
  EXPECT_TRUE(ui.Messages.empty());
  EXPECT_EQ(S_OK, CallMember(p, "Hollow", DISPATCH_METHOD, {}, false).Hr);
  EXPECT_EQ(1u, ui.Messages.size());
}

TEST(KvaoShared, ListingMarksSharedAccessorsLikeBoundOnes) {
  TSharedProbe p;
  // MemberListing returns the same text that the Members property answers.
  const std::string listing = p.MemberListing();
  EXPECT_NE(std::string::npos, listing.find("PROPERTY READONLY DOUBLED KVST_INT\r\n"));
  EXPECT_NE(std::string::npos, listing.find("PROPERTY WRITEONLY SINK KVST_INT\r\n"));
  EXPECT_NE(std::string::npos, listing.find("PROPERTY VALUE KVST_INT\r\n"));
}

TEST(KvaoShared, BindingOtherMembersThanRecordedIsReported) {
  TScriptedUserInteraction ui;
  TUnsteady u;
  // The first bound call triggers the binding pass, which finds the extra member.
  EXPECT_EQ(S_OK, CallMember(u, "Go", DISPATCH_METHOD, {}, false).Hr);
  ASSERT_EQ(1u, ui.Messages.size());
  EXPECT_NE(std::string::npos, ui.Messages[0].Text.find("bound other members than it declared"));
}
