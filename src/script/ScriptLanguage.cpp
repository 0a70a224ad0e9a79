/*
 * Keeps the process's table of script language engines, keyed by name compared trimmed and in any
 * letter case, and works out whether a script member is read as a property or called as a function
 * or procedure.
 */
#include "script/ScriptLanguage.h"

#include <map>

#include "core/tools.h"
#include "script/jscript/JScriptEngine.h"
#include "script/kvao/KVAO.h"
#include "script/vbscript/VBScriptEngine.h"

namespace {

// Orders by the trimmed upper-case form, so " jscript " and "JScript" are one key for find, count,
// operator[] and erase alike.
struct TLessNoCase {
  bool operator()(const std::string& a, const std::string& b) const {
    return UpperCase(Trim(a)) < UpperCase(Trim(b));
  }
};

// The engines by language name; JScript and VBScript are always there.
std::map<std::string, TScriptLanguageFactory, TLessNoCase>& Engines() {
  // Built on first use with the two engines already in.
  static std::map<std::string, TScriptLanguageFactory, TLessNoCase> engines = {
      {"JScript", [] { return std::unique_ptr<IScriptLanguageEngine>(new TJScriptEngine()); }},
      {"VBScript", [] { return std::unique_ptr<IScriptLanguageEngine>(new TVBScriptEngine()); }}};
  return engines;
}

}  // namespace

std::unique_ptr<IScriptLanguageEngine> CreateScriptLanguageEngine(const std::string& language) {
  auto it = Engines().find(language);
  // A known name whose factory is empty also gives null.
  if (it == Engines().end() || !it->second) return nullptr;
  return it->second();
}

bool IsScriptLanguageServed(const std::string& language) {
  return Engines().count(language) != 0;
}

void RegisterScriptLanguage(const std::string& language, TScriptLanguageFactory factory) {
  if (factory)
    Engines()[language] = std::move(factory);
  else
    Engines().erase(language);
}

TMemberCall MemberCallOf(IDispatch* object, DISPID dispId) {
  // An object that answers IMemberKinds decides for itself, ahead of any declared records.
  if (auto* kinds = dynamic_cast<IMemberKinds*>(object)) return kinds->MemberCallOf(dispId);
  auto* kvao = dynamic_cast<TKVAO*>(object);
  return kvao ? DeclaredMemberCall(*kvao, dispId) : TMemberCall::Property;
}

TMemberCall DeclaredMemberCall(TKVAO& object, DISPID dispId) {
  const auto& records = object.MemberRecords();
  // Member records are indexed from DISPID 1001: DISPID 1003 reads record 2, and anything below
  // 1001 or past the last record is a Property.
  const int p = dispId - 1001;
  if (p < 0 || static_cast<std::size_t>(p) >= records.size()) return TMemberCall::Property;
  switch (records[static_cast<std::size_t>(p)].MemberKind) {
    case mkFunction:
      return TMemberCall::Function;
    case mkProcedure:
      return TMemberCall::Procedure;
    default:
      return TMemberCall::Property;
  }
}
