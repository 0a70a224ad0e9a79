#include "script/kvao/KVAO.h"

#include <algorithm>
#include <cctype>
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <typeindex>
#include <unordered_map>

#include "platform/UserInteraction.h"

namespace {

std::string UpperAscii(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The member table of one class: records in declaration order and the first position of
// every name, so that name lookup does not scan.
struct TClassMembers {
  std::vector<rMemberInfo> Records;
  std::unordered_map<std::string, int> FirstByName;
};

enum class TPhase { Declare, Bind };

// Process-wide automation state; automation calls arrive on one thread only.
struct TKvaoState {
  std::unordered_map<std::type_index, TClassMembers> Registry;  // by run-time class
  TPhase Phase = TPhase::Declare;
  TClassMembers* DeclaringClass = nullptr;
  DispParams CurrentArgs;
  const rMemberInfo* CurrentMember = nullptr;
};

TKvaoState& State() {
  static TKvaoState state;
  return state;
}

TClassMembers* FindClass(const TKVAO& object) {
  auto& reg = State().Registry;
  auto it = reg.find(std::type_index(typeid(object)));
  return it == reg.end() ? nullptr : &it->second;
}

// Restores the current call of an outer invocation when a nested one ends.
class TCurrentCallScope {
 public:
  TCurrentCallScope() : m_Args(std::move(State().CurrentArgs)), m_Member(State().CurrentMember) {
    State().CurrentArgs = DispParams{};
    State().CurrentMember = nullptr;
  }
  ~TCurrentCallScope() {
    State().CurrentArgs = std::move(m_Args);
    State().CurrentMember = m_Member;
  }
  TCurrentCallScope(const TCurrentCallScope&) = delete;
  TCurrentCallScope& operator=(const TCurrentCallScope&) = delete;

 private:
  DispParams m_Args;
  const rMemberInfo* m_Member;
};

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
      return "";
  }
}

std::string TKVAO::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? demangled.get() : mangled;
}

// ---- declarations -------------------------------------------------------------------

void TKVAO::DefineMembers() {
  DeclareReadOnlyProperty("InterfaceName", KVST_STRING,
                          [this](Variant& r) { r = Variant::String(GetInterfaceName()); });
  DeclareReadOnlyProperty("Members", KVST_STRING,
                          [this](Variant& r) { r = Variant::String(MemberListing()); });
}

void TKVAO::Declare(const std::string& name, std::uint8_t kind, std::vector<std::uint16_t> types,
                    bool typed, std::vector<THandlerEntry> entries) {
  auto& st = State();
  if (st.Phase == TPhase::Declare) {
    TClassMembers& cls = *st.DeclaringClass;
    std::uint16_t slot = 0;
    if (!cls.Records.empty()) {
      const rMemberInfo& last = cls.Records.back();
      slot = static_cast<std::uint16_t>(last.Slot + (last.MemberKind == mkProperty ? 2 : 1));
    }
    if (types.size() > kMaxMemberArgs) types.resize(kMaxMemberArgs);
    rMemberInfo rec;
    rec.Name = UpperAscii(name);
    rec.MemberKind = kind;
    rec.Slot = slot;
    rec.ArgCount = static_cast<std::uint16_t>(types.size());
    rec.ArgTypes = std::move(types);
    rec.Typed = typed;
    cls.FirstByName.emplace(rec.Name, static_cast<int>(cls.Records.size()));
    cls.Records.push_back(std::move(rec));
  } else {
    for (auto& e : entries) m_Handlers.push_back(std::move(e));
  }
}

void TKVAO::DeclareFunction(const std::string& name, std::initializer_list<std::uint16_t> types,
                            TMemberHandler handler) {
  std::vector<THandlerEntry> entries;
  if (State().Phase == TPhase::Bind) entries.push_back({std::move(handler)});
  Declare(name, mkFunction, types, types.size() > 0, std::move(entries));
}

void TKVAO::DeclareProcedure(const std::string& name, std::initializer_list<std::uint16_t> types,
                             TMemberProc handler) {
  std::vector<THandlerEntry> entries;
  if (State().Phase == TPhase::Bind)
    entries.push_back({[h = std::move(handler)](Variant&) { h(); }});
  Declare(name, mkProcedure, types, types.size() > 0, std::move(entries));
}

void TKVAO::DeclareProperty(const std::string& name, std::uint16_t type, TMemberHandler getter,
                            TMemberProc setter) {
  std::vector<THandlerEntry> entries;
  if (State().Phase == TPhase::Bind) {
    THandlerEntry set;
    if (setter) set.Fn = [h = std::move(setter)](Variant&) { h(); };
    entries.push_back(std::move(set));
    entries.push_back({std::move(getter)});
  }
  Declare(name, mkProperty, {type}, false, std::move(entries));
}

void TKVAO::DeclareReadOnlyProperty(const std::string& name, std::uint16_t type,
                                    TMemberHandler getter) {
  DeclareProperty(name, type, std::move(getter), nullptr);
}

const std::vector<rMemberInfo>& TKVAO::MemberRecords() {
  auto& st = State();
  std::type_index key(typeid(*this));
  auto it = st.Registry.find(key);
  if (it == st.Registry.end()) {
    it = st.Registry.emplace(key, TClassMembers{}).first;
    TPhase savedPhase = st.Phase;
    TClassMembers* savedClass = st.DeclaringClass;
    st.Phase = TPhase::Declare;
    st.DeclaringClass = &it->second;
    try {
      DefineMembers();
    } catch (...) {
      st.Phase = savedPhase;
      st.DeclaringClass = savedClass;
      throw;
    }
    st.Phase = savedPhase;
    st.DeclaringClass = savedClass;
  }
  return it->second.Records;
}

void TKVAO::EnsureHandlers() {
  if (m_HandlersBuilt) return;
  MemberRecords();  // the class's records must exist before handlers are bound to them
  auto& st = State();
  TPhase savedPhase = st.Phase;
  st.Phase = TPhase::Bind;
  m_Handlers.clear();
  try {
    DefineMembers();
  } catch (...) {
    st.Phase = savedPhase;
    m_Handlers.clear();
    throw;
  }
  st.Phase = savedPhase;
  m_HandlersBuilt = true;
}

// ---- name lookup ----------------------------------------------------------------------

HRESULT TKVAO::LookupMember(const std::vector<std::string>& names, DISPID& dispId) {
  if (names.size() != 1) return DISP_E_MEMBERNOTFOUND;
  std::string name = UpperAscii(names[0]);
  MemberRecords();
  TClassMembers* cls = FindClass(*this);
  auto it = cls->FirstByName.find(name);
  if (it != cls->FirstByName.end()) {
    dispId = 1001 + it->second;
    return S_OK;
  }
  dispId = -1;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT TKVAO::TypeLibLookup(const std::string&, DISPID& dispId) {
  dispId = -1;
  return DISP_E_UNKNOWNNAME;
}

HRESULT TKVAO::TypeLibInvoke(DISPID, std::uint16_t, DispParams&, Variant*) {
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT TKVAO::GetIDsOfNames(const std::vector<std::string>& names, std::vector<DISPID>& dispIds) {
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
    ShowErrorMessage(e.what());
    return S_OK;
  }
}

// ---- invocation -----------------------------------------------------------------------

HRESULT TKVAO::Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                      ExcepInfo* excepInfo) {
  if (dispId == 0) return S_OK;
  try {
    if (dispId <= 1000) return TypeLibInvoke(dispId, flags, params, result);
    return InvokeMember(dispId, flags, params, result);
  } catch (const KVAO_Exception& e) {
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

void TKVAO::ReportForeignException(const std::exception& e) { ShowErrorMessage(e.what()); }

HRESULT TKVAO::InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                            Variant* result) {
  TCurrentCallScope scope;
  try {
    return InvokeOwn(dispId, flags, params, result);
  } catch (KVAO_Exception& e) {
    if (e.ResultCode == DISP_E_EXCEPTION && State().CurrentMember)
      e.SourceName = State().CurrentMember->Name;
    throw;
  }
}

HRESULT TKVAO::InvokeOwn(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result) {
  auto& st = State();
  int p = dispId - 1001;
  EnsureHandlers();
  const std::vector<rMemberInfo>& records = FindClass(*this)->Records;
  if (p < 0 || static_cast<std::size_t>(p) >= records.size()) return DISP_E_MEMBERNOTFOUND;

  st.CurrentArgs = params;
  const rMemberInfo& named = records[static_cast<std::size_t>(p)];
  st.CurrentMember = &named;

  Variant value;
  switch (named.MemberKind) {
    case mkFunction:
    case mkProcedure: {
      if (!(flags & DISPATCH_METHOD))
        throw KVAO_Exception(named.MemberKind == mkFunction ? "Invalid function syntax"
                                                            : "Invalid procedure syntax");
      if (params.Args.size() > kMaxMemberArgs)
        throw KVAO_Exception("Invalid type or number of arguments");
      std::vector<VARTYPE> types;
      types.reserve(params.Args.size());
      for (const auto& a : params.Args) types.push_back(a.Type());

      const rMemberInfo* chosen = nullptr;
      const rMemberInfo* fallback = nullptr;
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
      if (chosen->MemberKind == mkProcedure && result)
        throw KVAO_Exception("Procedure doesn't return result");
      st.CurrentMember = chosen;
      const auto& h = m_Handlers[chosen->Slot].Fn;
      if (!h) throw KVAO_Exception("Internal error");
      h(value);
      break;
    }
    case mkProperty: {
      if (flags & DISPATCH_PROPERTYPUT) {
        if (params.Args.size() != 1) throw KVAO_Exception("Invalid syntax");
        const auto& setter = m_Handlers[named.Slot].Fn;
        if (!setter) throw KVAO_Exception("Readonly property");
        setter(value);
      } else if (flags & DISPATCH_PROPERTYGET) {
        if (!params.Args.empty()) throw KVAO_Exception("Invalid syntax");
        const auto& getter = m_Handlers[named.Slot + 1u].Fn;
        if (!getter) throw KVAO_Exception("Writeonly propery");
        getter(value);
      } else {
        throw KVAO_Exception("Invalid syntax");
      }
      break;
    }
    default:
      throw KVAO_Exception("Internal error");
  }
  if (result) *result = std::move(value);
  return S_OK;
}

HRESULT TKVAO::CallByName(const std::string& name, std::uint16_t flags, std::vector<Variant> args,
                          Variant* result, ExcepInfo* excepInfo) {
  std::vector<DISPID> ids;
  HRESULT hr = GetIDsOfNames({name}, ids);
  if (hr != S_OK) return hr;
  DispParams params = MakeArgs(std::move(args));
  return Invoke(ids[0], flags, params, result, excepInfo);
}

// ---- arguments ------------------------------------------------------------------------

namespace {

const Variant& CheckedArg(int index, std::initializer_list<std::uint16_t> accessorCodes) {
  auto& st = State();
  int count = static_cast<int>(st.CurrentArgs.Args.size());
  if (index < 1 || index > count) throw KVAO_Exception("Internal error: Invalid number of arguments");
  const Variant& arg = st.CurrentArgs.Args[static_cast<std::size_t>(count - index)];
  VARTYPE vt = arg.Type();
  const rMemberInfo* member = st.CurrentMember;
  // The argument must match the type declared at its position (if any), and be of a kind
  // this accessor can read, so that a handler never reads a value of another kind.
  bool ok = false;
  for (auto code : accessorCodes) ok = ok || KvstAccepts(code, vt);
  if (ok && member && static_cast<std::size_t>(index) <= member->ArgTypes.size())
    ok = KvstAccepts(member->ArgTypes[static_cast<std::size_t>(index - 1)], vt);
  if (!ok) throw KVAO_Exception("Internal error: Argument is not of the expected type");
  return arg;
}

}  // namespace

std::int32_t TKVAO::GetArgInt(int index) { return CheckedArg(index, {KVST_INT}).AsInt(); }

double TKVAO::GetArgReal(int index) {
  return CheckedArg(index, {KVST_REAL, KVST_DATE}).AsReal();
}

std::string TKVAO::GetArgString(int index) { return CheckedArg(index, {KVST_STRING}).AsString(); }

bool TKVAO::GetArgBool(int index) { return CheckedArg(index, {KVST_BOOL}).AsBool(); }

IDispatch* TKVAO::GetArgDispatch(int index) {
  return CheckedArg(index, {KVST_DISP}).AsDispatch();
}

const Variant& TKVAO::GetArgVariant(int index) {
  auto& st = State();
  int count = static_cast<int>(st.CurrentArgs.Args.size());
  if (index < 1 || index > count) throw KVAO_Exception("Internal error: Invalid number of arguments");
  return st.CurrentArgs.Args[static_cast<std::size_t>(count - index)].Deref();
}

int TKVAO::GetArgCount() { return static_cast<int>(State().CurrentArgs.Args.size()); }

VARTYPE TKVAO::GetArgType(int index) { return GetArgVariant(index).BaseType(); }

const rMemberInfo* TKVAO::CurrentMember() { return State().CurrentMember; }

// ---- listing --------------------------------------------------------------------------

std::string TKVAO::MemberListing() {
  EnsureHandlers();
  const auto& records = MemberRecords();
  auto lessNoCase = [](const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  };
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
      if (!m_Handlers[rec.Slot].Fn)
        line += "READONLY ";
      else if (!m_Handlers[rec.Slot + 1u].Fn)
        line += "WRITEONLY ";
    }
    line += rec.Name;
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
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// ---- TKVAO2 ---------------------------------------------------------------------------

HRESULT TKVAO2::TypeLibLookup(const std::string&, DISPID& dispId) {
  dispId = -1;
  return DISP_E_MEMBERNOTFOUND;
}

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

HRESULT TKVAO2::Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                       ExcepInfo* excepInfo) {
  try {
    return TKVAO::Invoke(dispId, flags, params, result, excepInfo);
  } catch (const std::exception& e) {
    ReportForeignException(e);
    return S_OK;
  }
}
