#pragma once
// The VBScript evaluator: runs a parsed program over Variant values. Host objects are
// reached late-bound through IDispatch; the host supplies named items and is polled for
// the user's abort flag in loops and calls.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/vbscript/VbSyntax.h"

namespace vbs {

struct Runtime;

struct Instance {
  std::shared_ptr<ClassDef> Class;
  std::unordered_map<std::string, Value> Fields;
  // The interpreter that made the instance, while it runs: it lends the instance to the host
  // and runs its Class_Terminate (null when the class has none) once the last reference goes.
  std::weak_ptr<Runtime> Owner;
  const Procedure* Terminate = nullptr;
};

// What the interpreter asks of its host.
struct THostHooks {
  // The object of a named item, or null.
  std::function<IDispatch*(const std::string& upperName)> NamedItem;
  // A member of an object lent to the global scope: object and DISPID, or null.
  std::function<IDispatch*(const std::string& upperName, DISPID& id)> GlobalMember;
  // True once the run must stop.
  std::function<bool()> AbortRequested;
};

class Interpreter {
 public:
  explicit Interpreter(THostHooks hooks);
  // Ends the script: Class_Terminate runs for the instances still referenced.
  ~Interpreter();

  // Parses and runs the top-level code; procedures and classes join the earlier ones.
  void Run(const std::string& text);
  // Calls a global procedure with its arguments in order; ByRef arguments are written back.
  Value CallGlobal(const std::string& name, std::vector<Value>& args, bool wantResult);
  bool HasGlobal(const std::string& name) const;
  // Reads or writes a global variable.
  Value GetGlobal(const std::string& name);
  void SetGlobal(const std::string& name, Value v);
  bool IsProcedure(const std::string& name) const;
  // The error object's state.
  int ErrNumber() const { return m_ErrNumber; }

  // Conversions shared with the host bridge. An instance of a script class crosses as an
  // automation object that calls back into it while its interpreter runs.
  static Variant ToVariant(const Value& v);
  static Value FromVariant(const Variant& v);

  struct Impl;

 private:
  std::unique_ptr<Impl> m_Impl;
  int m_ErrNumber = 0;
};

// Conversions and operators of the language, also used by the conformance tests.
std::string ToStr(const Value& v);
double ToDouble(const Value& v);
bool ToBool(const Value& v);
std::int32_t ToLong(const Value& v);
std::string TypeName(const Value& v);
// A Currency: d rounded half to even to four places; Overflow outside the type's range.
Value CurrencyOf(double d);
// A Currency's text: up to four decimals, no trailing zeros ("1.5", "-0.0001", "3").
std::string CurrencyText(std::int64_t scaled);
Value BinaryOp(Op op, const Value& l, const Value& r);
Value UnaryOp(Op op, const Value& v);
const Value& Deref(const Value& v);

}  // namespace vbs
