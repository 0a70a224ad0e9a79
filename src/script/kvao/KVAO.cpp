/*
 * Gives C++ classes an IDispatch face for scripts. Each class describes its members in
 * DefineMembers, which runs in two passes. The first time an object of a run-time class asks for
 * its table, a declaration pass fills one record table shared by the class. The first call that
 * needs a handler runs DefineMembers again on that object, binding its own handlers in the same
 * order: one slot per function or procedure and two per property. Names resolve, ignoring ASCII
 * case, to 1001 plus the position of the first record with that name, and Invoke chooses among
 * same-named overloads by argument types.
 */
#include "script/kvao/KVAO.h"

#include <cxxabi.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <set>
#include <typeindex>
#include <unordered_map>

#include "platform/UserInteraction.h"

// The member table of one class: records in declaration order, the first position of
// every name, so that name lookup does not scan, the handlers of its shared members, and
// how many handlers each object binds for the others.
struct TKvaoClassMembers {
  // Every declaration in order; records sharing a name are overloads, searched from the first one
  // onward.
  std::vector<rMemberInfo> Records;
  // Upper-cased name to the index of its first record; emplace keeps the first, so a later
  // overload never moves the member's DISPID.
  std::unordered_map<std::string, int> FirstByName;
  // Setter then getter of each shared property, at the record's Slot and Slot + 1; either entry
  // may be empty.
  std::vector<TSharedHandler> Shared;
  // Counted in the declaration pass; the binding pass must produce exactly this many handlers, or
  // EnsureHandlers throws.
  std::uint16_t InstanceSlots = 0;
};

namespace {

// The cast to unsigned char keeps toupper defined for bytes above 127.
std::string UpperAscii(std::string_view name) {
  std::string s(name);
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The member tables of the classes met so far, by run-time class. Automation calls arrive
// on one thread only; the state of a call travels with it (TKvaoCall), and the declaration
// pass of an object is the object's own.
std::unordered_map<std::type_index, TKvaoClassMembers>& Registry() {
  // A function-local static, made on first use and shared by every object of every class.
  static std::unordered_map<std::type_index, TKvaoClassMembers> registry;
  return registry;
}

// Example: declared (KVST_INT, KVST_STRING) and a call list {VT_BSTR, VT_I4}. Count is 2, declared
// type 0 is checked against index 1 (VT_I4), declared type 1 against index 0 (VT_BSTR), so it
// matches. A different count fails at once.
bool SignatureMatches(const rMemberInfo& rec, const std::vector<VARTYPE>& lastFirstTypes) {
  std::size_t count = lastFirstTypes.size();
  if (rec.ArgCount != count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    // Declared type i is matched with the script's argument i, stored at count - 1 - i.
    if (!KvstAccepts(rec.ArgTypes[i], lastFirstTypes[count - 1 - i])) return false;
  }
  return true;
}

}  // namespace

bool KvstAccepts(std::uint16_t code, VARTYPE vt) {
  // A by-reference argument is judged by the type it refers to, so VT_I4 | VT_BYREF counts as
  // KVST_INT.
  vt = static_cast<VARTYPE>(vt & ~VT_BYREF);
  switch (code) {
    case KVST_INT:
      return vt == VT_I2 || vt == VT_I4;
    case KVST_REAL:
      return vt == VT_R4 || vt == VT_R8 || vt == VT_DECIMAL;
    case KVST_DATE:
      return vt == VT_DATE;
    case KVST_STRING:
      return vt == VT_BSTR;
    case KVST_BOOL:
      return vt == VT_BOOL;
    case KVST_DISP:
      return vt == VT_DISPATCH;
    // An unknown code accepts nothing, so a typed overload declared with it never matches.
    default:
      return false;
  }
}

const char* KvstName(std::uint16_t code) {
  switch (code) {
    case KVST_INT:
      return "KVST_INT";
    case KVST_REAL:
      return "KVST_REAL";
    case KVST_DATE:
      return "KVST_DATE";
    case KVST_STRING:
      return "KVST_STRING";
    case KVST_BOOL:
      return "KVST_BOOL";
    case KVST_DISP:
      return "KVST_DISP";
    default:
      // An unknown code lists as an empty type name in MemberListing.
      return "";
  }
}

std::string TKVAO::ClassName() const {
  // typeid on *this gives the dynamic type, so a derived object reports its own class.
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  // __cxa_demangle returns a malloc'd buffer that the unique_ptr frees; on failure status is
  // nonzero and the mangled name is returned.
  return status == 0 && demangled ? demangled.get() : mangled;
}

// ---- declarations -------------------------------------------------------------------

void TKVAO::DefineMembers() {
  // A read-only property binds an empty setter, so it still takes two instance slots and a write
  // raises "Readonly property".
  DeclareReadOnlyProperty("InterfaceName", KVST_STRING,
                          [this](Variant& r) { r = Variant::String(GetInterfaceName()); });
  DeclareReadOnlyProperty("Members", KVST_STRING,
                          [this](Variant& r) { r = Variant::String(MemberListing()); });
}

// Called only in the declaration pass, with m_DeclaringClass pointing at the table being filled.
// Instance members take the next InstanceSlots, shared ones the index the two Shared pushes will
// land at. Example: property A then function F give A slots 0 and 1, F slot 2, and InstanceSlots
// 3.
rMemberInfo& TKVAO::Declare(std::string_view name, std::uint8_t kind, const std::uint16_t* types,
                            std::size_t typeCount, bool shared) {
  TKvaoClassMembers& cls = *m_DeclaringClass;
  const std::uint16_t width = kind == mkProperty ? 2 : 1;
  rMemberInfo rec;
  rec.Name = UpperAscii(name);
  rec.Spelling = name;
  rec.MemberKind = kind;
  rec.Shared = shared;
  if (shared) {
    rec.Slot = static_cast<std::uint16_t>(cls.Shared.size());
  } else {
    rec.Slot = cls.InstanceSlots;
    cls.InstanceSlots = static_cast<std::uint16_t>(cls.InstanceSlots + width);
  }
  // Only a function's or procedure's argument list makes it typed; a property keeps its
  // value type here.
  rec.Typed = kind != mkProperty && typeCount > 0;
  // Extra declared types are dropped; InvokeOwn rejects a call with more than kMaxMemberArgs
  // arguments before searching overloads.
  typeCount = std::min(typeCount, kMaxMemberArgs);
  rec.ArgTypes.assign(types, types + typeCount);
  rec.ArgCount = static_cast<std::uint16_t>(typeCount);
  cls.FirstByName.emplace(rec.Name, static_cast<int>(cls.Records.size()));
  // The returned reference points into Records and is valid only until the next emplace_back.
  return cls.Records.emplace_back(std::move(rec));
}

template <class F>
void TKVAO::Bind(F&& handler, bool keepEmpty) {
  // An entry is appended even for an empty handler, so positions line up with the slots counted in
  // the declaration pass; the variant stays monostate unless the handler is non-empty or keepEmpty
  // is set.
  THandlerEntry& entry = m_Handlers.emplace_back();
  if (keepEmpty || handler) entry.Fn.template emplace<std::decay_t<F>>(std::forward<F>(handler));
}

// An entry counts as present when the variant holds any handler, even an empty one kept by
// keepEmpty; HasHandler and CallHandler rely on this.
TKVAO::THandlerEntry::operator bool() const {
  return !std::holds_alternative<std::monostate>(Fn);
}

// Dispatches on the stored handler shape: getters write result, while setters and procedures read
// their arguments from call. A monostate entry does nothing.
void TKVAO::THandlerEntry::operator()(TKvaoCall& call, Variant& result) const {
  if (const auto* h = std::get_if<TMemberHandler>(&Fn))
    (*h)(call, result);
  else if (const auto* p = std::get_if<TMemberProc>(&Fn))
    (*p)(call);
  else if (const auto* g = std::get_if<TResultHandler>(&Fn))
    (*g)(result);
  else if (const auto* q = std::get_if<TPlainProc>(&Fn))
    (*q)();
}

void TKVAO::DeclareFunction(std::string_view name, std::initializer_list<std::uint16_t> types,
                            TMemberHandler handler) {
  // Binding() picks the pass; while binding, name and types are ignored, so DefineMembers must
  // declare the same members in the same order each time.
  if (Binding())
    Bind(std::move(handler));
  else
    Declare(name, mkFunction, types.begin(), types.size());
}

void TKVAO::DeclareFunction(std::string_view name, std::initializer_list<std::uint16_t> types,
                            TResultHandler handler) {
  if (Binding())
    Bind(std::move(handler));
  else
    Declare(name, mkFunction, types.begin(), types.size());
}

// A procedure is bound even without a body: calling it then fails as calling an empty
// function does.
void TKVAO::DeclareProcedure(std::string_view name, std::initializer_list<std::uint16_t> types,
                             TMemberProc handler) {
  if (Binding())
    Bind(std::move(handler), true);
  else
    Declare(name, mkProcedure, types.begin(), types.size());
}

void TKVAO::DeclareProcedure(std::string_view name, std::initializer_list<std::uint16_t> types,
                             TPlainProc handler) {
  if (Binding())
    Bind(std::move(handler), true);
  else
    Declare(name, mkProcedure, types.begin(), types.size());
}

// A property binds its setter, then its getter; either may be absent.
void TKVAO::DeclareProperty(std::string_view name, std::uint16_t type, TMemberHandler getter,
                            TMemberProc setter) {
  // Setter first, so offset 0 is the setter and offset 1 the getter, as in the shared layout and
  // the offsets InvokeOwn passes.
  if (Binding()) {
    Bind(std::move(setter));
    Bind(std::move(getter));
  } else {
    Declare(name, mkProperty, &type, 1);
  }
}

void TKVAO::DeclareProperty(std::string_view name, std::uint16_t type, TResultHandler getter,
                            TMemberProc setter) {
  if (Binding()) {
    Bind(std::move(setter));
    Bind(std::move(getter));
  } else {
    Declare(name, mkProperty, &type, 1);
  }
}

void TKVAO::DeclareProperty(std::string_view name, std::uint16_t type, std::nullptr_t,
                            TMemberProc setter) {
  // Passing nullptr selects this overload; an empty TMemberHandler marks the property write-only.
  DeclareProperty(name, type, TMemberHandler(), std::move(setter));
}

void TKVAO::DeclareReadOnlyProperty(std::string_view name, std::uint16_t type,
                                    TMemberHandler getter) {
  DeclareProperty(name, type, std::move(getter), nullptr);
}

void TKVAO::DeclareReadOnlyProperty(std::string_view name, std::uint16_t type,
                                    TResultHandler getter) {
  DeclareProperty(name, type, std::move(getter), nullptr);
}

void TKVAO::DeclareSharedProperty(std::string_view name, std::uint16_t type, TSharedHandler getter,
                                  TSharedHandler setter) {
  // Shared properties bind nothing per object and take no instance slot; their handlers go to the
  // class table once, during the declaration pass.
  if (Binding()) return;
  Declare(name, mkProperty, &type, 1, true);
  m_DeclaringClass->Shared.push_back(std::move(setter));
  m_DeclaringClass->Shared.push_back(std::move(getter));
}

// The first object of a run-time class runs the declaration pass; later calls and objects reuse
// the entry through m_Class.
TKvaoClassMembers& TKVAO::ClassMembers() {
  if (m_Class) return *m_Class;
  auto& reg = Registry();
  std::type_index key(typeid(*this));
  auto it = reg.find(key);
  if (it == reg.end()) {
    it = reg.emplace(key, TKvaoClassMembers{}).first;
    m_DeclaringClass = &it->second;
    // m_DeclaringClass is cleared on both paths, so a throwing DefineMembers does not leave the
    // object declaring.
    try {
      DefineMembers();
    } catch (...) {
      m_DeclaringClass = nullptr;
      throw;
    }
    m_DeclaringClass = nullptr;
  }
  m_Class = &it->second;
  return *m_Class;
}

const std::vector<rMemberInfo>& TKVAO::MemberRecords() {
  return ClassMembers().Records;
}

void TKVAO::EnsureHandlers() {
  if (m_HandlersBuilt) return;
  // Called first because it may run the declaration pass, and InstanceSlots must be known before
  // binding.
  const TKvaoClassMembers& cls = ClassMembers();  // the slots are counted there
  m_Handlers.clear();
  m_Handlers.reserve(cls.InstanceSlots);
  try {
    DefineMembers();
    // A mismatch means the passes declared differently, which would leave slots pointing at the
    // wrong handlers.
    if (m_Handlers.size() != cls.InstanceSlots)
      throw std::logic_error("DefineMembers of " + ClassName() +
                             " bound other members than it declared");
  } catch (...) {
    // On failure the table is emptied and m_HandlersBuilt stays false, so the next call retries
    // the whole binding pass.
    m_Handlers.clear();
    throw;
  }
  m_HandlersBuilt = true;
}

bool TKVAO::CallHandler(const rMemberInfo& rec, unsigned offset, TKvaoCall& call, Variant& value) {
  // Offset 0 is the setter and 1 the getter; functions and procedures use 0. A missing handler
  // returns false so the caller raises the message that fits the member.
  const std::size_t slot = rec.Slot + offset;
  if (rec.Shared) {
    const TSharedHandler& h = ClassMembers().Shared[slot];
    if (!h) return false;
    h(*this, call, value);
    return true;
  }
  EnsureHandlers();
  const THandlerEntry& h = m_Handlers[slot];
  if (!h) return false;
  h(call, value);
  return true;
}

// Does the same lookup as CallHandler without calling, building this object's handlers first if
// needed.
bool TKVAO::HasHandler(const rMemberInfo& rec, unsigned offset) {
  const std::size_t slot = rec.Slot + offset;
  if (rec.Shared) return static_cast<bool>(ClassMembers().Shared[slot]);
  EnsureHandlers();
  return static_cast<bool>(m_Handlers[slot]);
}

// ---- name lookup ----------------------------------------------------------------------

HRESULT TKVAO::LookupMember(const std::vector<std::string>& names, DISPID& dispId) {
  // Named arguments are not supported: a request with more than one name fails.
  if (names.size() != 1) return DISP_E_MEMBERNOTFOUND;
  std::string name = UpperAscii(names[0]);
  const TKvaoClassMembers& cls = ClassMembers();
  auto it = cls.FirstByName.find(name);
  if (it != cls.FirstByName.end()) {
    // Example: a name first declared as the third record (index 2) gets 1003; InvokeOwn subtracts
    // 1001 to find it.
    dispId = 1001 + it->second;
    return S_OK;
  }
  dispId = -1;
  return DISP_E_MEMBERNOTFOUND;
}

// No type library by default; GetIDsOfNames falls back here for undeclared names.
HRESULT TKVAO::TypeLibLookup(const std::string&, DISPID& dispId) {
  dispId = -1;
  return DISP_E_UNKNOWNNAME;
}

HRESULT TKVAO::TypeLibInvoke(DISPID, std::uint16_t, DispParams&, Variant*) {
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT TKVAO::GetIDsOfNames(const std::vector<std::string>& names, std::vector<DISPID>& dispIds) {
  // Every id starts at -1, so unresolved names stay marked.
  dispIds.assign(names.size(), -1);
  DISPID id = -1;
  try {
    HRESULT hr = LookupMember(names, id);
    if (hr != S_OK && names.size() == 1) {
      DISPID tl = -1;
      if (TypeLibLookup(names[0], tl) == S_OK) {
        id = tl;
        hr = S_OK;
      }
    }
    if (!dispIds.empty()) dispIds[0] = id;
    return hr;
  } catch (const std::exception& e) {
    // A C++ exception during lookup is shown to the user, and S_OK is returned with the id still
    // -1.
    ShowErrorMessage(e.what());
    return S_OK;
  }
}

// ---- invocation -----------------------------------------------------------------------

HRESULT TKVAO::Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                      ExcepInfo* excepInfo) {
  // DISPID 0 asks for the default value; it succeeds without touching result.
  if (dispId == 0) return S_OK;
  try {
    // Ids up to 1000, negative ones included, take the type-library path; declared members start
    // at 1001.
    if (dispId <= 1000) return TypeLibInvoke(dispId, flags, params, result);
    return InvokeMember(dispId, flags, params, result);
  } catch (const KVAO_Exception& e) {
    // With an ExcepInfo the caller reports the error; without one it is shown here.
    if (excepInfo) {
      excepInfo->Description = e.what();
      excepInfo->Source = e.SourceName;
      excepInfo->Scode = e.ResultCode;
    } else {
      ShowErrorMessage(std::string("Description : ") + e.what() + "\r\nSource : " + e.SourceName);
    }
    return e.ResultCode;
  } catch (const std::exception& e) {
    ReportForeignException(e);
    return S_OK;
  }
}

void TKVAO::ReportForeignException(const std::exception& e) {
  ShowErrorMessage(e.what());
}

HRESULT TKVAO::InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                            Variant* result) {
  TKvaoCall call(params);
  try {
    return InvokeOwn(call, dispId, flags, result);
  } catch (KVAO_Exception& e) {
    // The source names the member actually called, the chosen overload upper-cased, but only for
    // DISP_E_EXCEPTION and once a member was found.
    if (e.ResultCode == DISP_E_EXCEPTION && call.Member()) e.SourceName = call.Member()->Name;
    throw;
  }
}

HRESULT TKVAO::InvokeOwn(TKvaoCall& call, DISPID dispId, std::uint16_t flags, Variant* result) {
  // Reverses LookupMember's numbering; ids outside the table fail.
  int p = dispId - 1001;
  const std::vector<rMemberInfo>& records = ClassMembers().Records;
  if (p < 0 || static_cast<std::size_t>(p) >= records.size()) return DISP_E_MEMBERNOTFOUND;

  const DispParams& params = call.Params();
  const rMemberInfo& named = records[static_cast<std::size_t>(p)];
  call.SetMember(&named);

  Variant value;
  switch (named.MemberKind) {
    case mkFunction:
    case mkProcedure: {
      // A method needs DISPATCH_METHOD; reading or writing it as a property is a syntax error.
      if (!(flags & DISPATCH_METHOD))
        throw KVAO_Exception(named.MemberKind == mkFunction ? "Invalid function syntax"
                                                            : "Invalid procedure syntax");
      if (params.Args.size() > kMaxMemberArgs)
        throw KVAO_Exception("Invalid type or number of arguments");
      // Types are kept in the order the parameters hold them, last argument first, as
      // SignatureMatches expects.
      std::vector<VARTYPE> types;
      types.reserve(params.Args.size());
      for (const auto& a : params.Args) types.push_back(a.Type());

      const rMemberInfo* chosen = nullptr;
      const rMemberInfo* fallback = nullptr;
      // The first typed overload whose signature matches wins; failing that, the last untyped one
      // met is used, and it accepts any arguments. Example: F(INT), F(), F(STRING) called with a
      // string: F(INT) fails, F() becomes the fallback, and F(STRING) is chosen.
      for (std::size_t i = static_cast<std::size_t>(p); i < records.size(); ++i) {
        const rMemberInfo& rec = records[i];
        if (rec.Name != named.Name) continue;
        if (rec.Typed) {
          if (SignatureMatches(rec, types)) {
            chosen = &rec;
            break;
          }
        } else {
          fallback = &rec;
        }
      }
      if (!chosen) chosen = fallback;
      if (!chosen) throw KVAO_Exception("Invalid type or number of arguments");
      // Asking a procedure for a result is refused before anything runs.
      if (chosen->MemberKind == mkProcedure && result)
        throw KVAO_Exception("Procedure doesn't return result");
      call.SetMember(chosen);
      // A function declared without a body has no bound handler and ends here; a procedure with an
      // empty body is still called.
      if (!CallHandler(*chosen, 0, call, value)) throw KVAO_Exception("Internal error");
      break;
    }
    case mkProperty: {
      // PUT is tested first, so a call flagged both put and get writes. The setter takes its one
      // value from call, not from value.
      if (flags & DISPATCH_PROPERTYPUT) {
        if (params.Args.size() != 1) throw KVAO_Exception("Invalid syntax");
        if (!CallHandler(named, 0, call, value)) throw KVAO_Exception("Readonly property");
      } else if (flags & DISPATCH_PROPERTYGET) {
        if (!params.Args.empty()) throw KVAO_Exception("Invalid syntax");
        if (!CallHandler(named, 1, call, value)) throw KVAO_Exception("Writeonly propery");
      } else {
        throw KVAO_Exception("Invalid syntax");
      }
      break;
    }
    default:
      throw KVAO_Exception("Internal error");
  }
  // A setter or procedure leaves value empty, and that empty value is what result receives.
  if (result) *result = std::move(value);
  return S_OK;
}

// Runs a member by name through the same lookup and Invoke an automation client uses; a failed
// lookup returns its HRESULT without invoking.
HRESULT TKVAO::CallByName(const std::string& name, std::uint16_t flags, std::vector<Variant> args,
                          Variant* result, ExcepInfo* excepInfo) {
  std::vector<DISPID> ids;
  HRESULT hr = GetIDsOfNames({name}, ids);
  if (hr != S_OK) return hr;
  DispParams params = MakeArgs(std::move(args));
  return Invoke(ids[0], flags, params, result, excepInfo);
}

// ---- listing --------------------------------------------------------------------------

std::string TKVAO::MemberListing() {
  const auto& records = MemberRecords();
  auto lessNoCase = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) <
             std::tolower(static_cast<unsigned char>(y));
    });
  };
  // Sorted ignoring case; identical lines, such as two overloads with the same signature, appear
  // once.
  std::set<std::string, decltype(lessNoCase)> lines(lessNoCase);
  for (const auto& rec : records) {
    std::string line;
    switch (rec.MemberKind) {
      case mkFunction:
        line = "FUNCTION ";
        break;
      case mkProcedure:
        line = "PROCEDURE ";
        break;
      case mkProperty:
        line = "PROPERTY ";
        break;
      default:
        line = "? UNKNOWN TYPE ";
    }
    if (rec.MemberKind == mkProperty) {
      // A property without a setter lists as READONLY and one without a getter as WRITEONLY;
      // checking builds this object's handlers.
      if (!HasHandler(rec, 0))
        line += "READONLY ";
      else if (!HasHandler(rec, 1))
        line += "WRITEONLY ";
    }
    line += rec.Name;
    // The types start with a space: F(INT, STRING) lists as "FUNCTION F( KVST_INT, KVST_STRING)",
    // and a property as "PROPERTY NAME KVST_STRING".
    std::string types = " ";
    for (std::size_t i = 0; i < rec.ArgTypes.size(); ++i) {
      if (i > 0) types += ", ";
      types += KvstName(rec.ArgTypes[i]);
    }
    if (rec.MemberKind == mkFunction || rec.MemberKind == mkProcedure)
      line += "(" + types + ")";
    else
      line += types;
    lines.insert(line);
  }
  std::string text;
  // Each line ends with CRLF.
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// ---- TKVAO2 ---------------------------------------------------------------------------

HRESULT TKVAO2::TypeLibLookup(const std::string&, DISPID& dispId) {
  dispId = -1;
  return DISP_E_MEMBERNOTFOUND;
}

// Unlike the base, undeclared names never reach TypeLibLookup, and a C++ exception goes through
// ReportForeignException.
HRESULT TKVAO2::GetIDsOfNames(const std::vector<std::string>& names, std::vector<DISPID>& dispIds) {
  dispIds.assign(names.size(), -1);
  try {
    DISPID id = -1;
    HRESULT hr = LookupMember(names, id);
    if (!dispIds.empty()) dispIds[0] = id;
    return hr;
  } catch (const std::exception& e) {
    ReportForeignException(e);
    return S_OK;
  }
}

// Also catches a std::exception that leaves the base Invoke, such as one thrown from its own error
// handling, reports it, and returns S_OK.
HRESULT TKVAO2::Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                       ExcepInfo* excepInfo) {
  try {
    return TKVAO::Invoke(dispId, flags, params, result, excepInfo);
  } catch (const std::exception& e) {
    ReportForeignException(e);
    return S_OK;
  }
}
