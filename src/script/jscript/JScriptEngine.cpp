/*
 * Hosts scripts in a Duktape heap behind the engine's dispatch interfaces. Host objects appear to
 * scripts as Proxy objects whose get, set and has traps become Invoke calls, and their methods
 * become bound C functions. Values cross both ways through ToVariant and PushVariant, with Dates
 * converted to day-count date-times. Script objects handed to the host get TObjectDispatch
 * wrappers, and the global object is reached through TGlobalDispatch. SetScriptSite creates the
 * heap and must come before AddNamedItem and ParseScriptText; Close destroys it and detaches the
 * wrappers.
 */
#include "script/jscript/JScriptEngine.h"

#include <duktape.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>

#include "core/Dates.h"
#include "core/tools.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"
#include "script/kvao/KVAO.h"

// Two kinds of function meet here. The C functions that Duktape calls (traps, bound
// members, protected bodies) hold only plain values, so a Duktape error may jump over them.
// The members of TBridge and of the engine do the C++ work; they are noexcept, call only
// Duktape functions that never raise (duk_get_*, duk_is_*), and leave what is to be
// pushed or raised in the engine's scratch for the C function to use afterwards.

namespace {

// A hidden-symbol property on each bound C function, holding the pointer to its TBinding.
constexpr const char* kHiddenBinding = DUK_HIDDEN_SYMBOL("b");

// What a C function does once the C++ work is done.
enum TAfter : int {
  kPushUndefined,
  kPushValue,   // m_Value
  kPushMethod,  // a callable bound to the pending member
  kPushTrue,
  kPushFalse,
  kPushToString,  // the proxies' toString
  kRaise,         // m_Error
};

// Date-times count days from 30 December 1899 in local time; the fraction of a negative
// value counts forward from its day (-1.25 is 29 December 1899, 6:00).
// Beyond about 8,000 years either way a date-time has no day here.
constexpr double kLastDay = 3000000.0;

// Milliseconds since the epoch; NaN (an invalid Date) for a value that is no day.
double MsFromDateTime(double days) {
  // Non-finite values and values beyond kLastDay days give NaN, which makes an invalid Date.
  if (!std::isfinite(days) || std::fabs(days) > kLastDay)
    return std::numeric_limits<double>::quiet_NaN();
  const double whole = std::trunc(days);
  // trunc and fabs split a negative value as the convention needs: -1.25 gives day -1 and fraction
  // 0.25, whereas floor would land on 28 December.
  const double fraction = std::fabs(days - whole);
  int year = 0, month = 0, day = 0;
  CivilFromDays(static_cast<long long>(whole), year, month, day);
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  // tm_isdst -1 lets mktime decide whether daylight saving applies on that date.
  tm.tm_isdst = -1;
  // The fraction is rounded to whole milliseconds first: 0.5 gives 43200 seconds.
  const double seconds = std::round(fraction * 86400000.0) / 1000.0;
  const std::time_t midnight = std::mktime(&tm);
  return (static_cast<double>(midnight) + seconds) * 1000.0;
}

// The date-time of an epoch time; none for an invalid Date.
std::optional<double> DateTimeFromMs(double ms) {
  // Milliseconds beyond the same kLastDay range, or not finite, give no date-time; ToVariant turns
  // that into Null.
  if (!std::isfinite(ms) || std::fabs(ms) > kLastDay * 86400000.0) return std::nullopt;
  // floor, not trunc, keeps ms - seconds * 1000 within [0, 1000) for times before 1970 too.
  const double seconds = std::floor(ms / 1000.0);
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  localtime_r(&t, &tm);
  const long long dayNumber = DaysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  const double secondsOfDay =
      tm.tm_hour * 3600.0 + tm.tm_min * 60.0 + tm.tm_sec + (ms - seconds * 1000.0) / 1000.0;
  const double fraction = secondsOfDay / 86400.0;
  // Negative days subtract the fraction, the inverse of MsFromDateTime: day -1 at 6:00 gives
  // -1.25.
  return dayNumber < 0 ? static_cast<double>(dayNumber) - fraction
                       : static_cast<double>(dayNumber) + fraction;
}

// Duktape's fatal handler: the heap cannot go on, so the message is printed and the process
// aborts.
void Fatal(void*, const char* message) {
  std::fprintf(stderr, "veltrand: fatal JScript engine error: %s\n", message ? message : "");
  std::abort();
}

// "invalid variable declaration (line 3)" -> "invalid variable declaration".
std::string WithoutLineSuffix(std::string message) {
  const std::size_t at = message.rfind(" (line ");
  // Only a trailing " (line N)" is cut, since the line is reported separately; a message that does
  // not end with ')' is kept whole.
  if (at != std::string::npos && !message.empty() && message.back() == ')') message.resize(at);
  return message;
}

}  // namespace

struct TJScriptEngine::TBridge {
  // The engine is found through the heap's memory-function user data, which SetScriptSite sets to
  // the engine when it creates the heap.
  static TJScriptEngine& Of(duk_context* ctx) {
    duk_memory_functions funcs;
    duk_get_memory_functions(ctx, &funcs);
    return *static_cast<TJScriptEngine*>(funcs.udata);
  }

  // ---- C++ side (noexcept) ----------------------------------------------------------

  static IDispatch* ProxyObject(TJScriptEngine& e, void* heapPtr) noexcept {
    // Maps a proxy's heap pointer to the host object it stands for; any other heap pointer gives
    // null.
    auto it = e.m_ObjectOfProxy.find(heapPtr);
    return it == e.m_ObjectOfProxy.end() ? nullptr : it->second;
  }

  // The script value at idx as a variant; isDate: the number is a date's milliseconds.
  static Variant ToVariant(TJScriptEngine& e, duk_context* ctx, duk_idx_t idx,
                           bool isDate) noexcept {
    // Any exception while building the variant gives an empty variant, keeping the function
    // noexcept.
    try {
      switch (duk_get_type(ctx, idx)) {
        case DUK_TYPE_NULL:
          return Variant::Null();
        case DUK_TYPE_BOOLEAN:
          return Variant::Bool(duk_get_boolean(ctx, idx) != 0);
        case DUK_TYPE_NUMBER: {
          const double d = duk_get_number(ctx, idx);
          if (isDate) {
            const std::optional<double> date = DateTimeFromMs(d);
            return date ? Variant::Date(*date) : Variant::Null();
          }
          // Whole numbers within int32 become Int, except -0, which stays Real so its sign
          // survives: 3.0 gives Int 3, while 3.5, -0 and 2^31 give Real.
          if (std::trunc(d) == d && d >= std::numeric_limits<std::int32_t>::min() &&
              d <= std::numeric_limits<std::int32_t>::max() && !(d == 0 && std::signbit(d)))
            return Variant::Int(static_cast<std::int32_t>(d));
          return Variant::Real(d);
        }
        case DUK_TYPE_STRING: {
          duk_size_t len = 0;
          const char* s = duk_get_lstring(ctx, idx, &len);
          // Strings are copied with their length, so embedded NUL bytes survive.
          return Variant::String(std::string(s ? s : "", len));
        }
        case DUK_TYPE_OBJECT: {
          // An object is either a host proxy, giving its host object, or a wrapped script object,
          // giving its TObjectDispatch. Callers run NormalizeDate first, which wraps plain script
          // objects so they are found here.
          void* heapPtr = duk_get_heapptr(ctx, idx);
          if (IDispatch* d = ProxyObject(e, heapPtr)) return Variant::Dispatch(d);
          auto it = e.m_WrapperOf.find(heapPtr);
          if (it != e.m_WrapperOf.end()) return Variant::Dispatch(it->second);
          return Variant();
        }
        default:
          return Variant();
      }
    } catch (...) {
      return Variant();
    }
  }

  // Stops the run when the user asked for it; true when the call must raise.
  static bool CheckAbort(TJScriptEngine& e) noexcept {
    // A pending user abort is taken once: the request flag is reset and m_Aborted is set, and from
    // then on every access raises kMsgAborted.
    if (!e.m_Aborted && UserInteraction().AbortRequested()) {
      UserInteraction().SetAbortRequested(false);
      e.m_Aborted = true;
    }
    if (e.m_Aborted) SetMessage(e, kMsgAborted);
    return e.m_Aborted;
  }

  static void SetError(TJScriptEngine& e, HRESULT hr, const ExcepInfo& excep) noexcept {
    try {
      // The object's own description wins. Unknown members get kMsgNoMember, and any other failure
      // shows its HRESULT, so hr 5 reads "Automation error 0x00000005".
      if (!excep.Description.empty())
        e.m_Error = excep.Description;
      else if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME)
        e.m_Error = kMsgNoMember;
      else
        e.m_Error = Format("Automation error 0x%08X", static_cast<std::uint32_t>(hr));
    } catch (...) {
      // If building the text throws, the message is left empty so no exception escapes the
      // noexcept function.
      e.m_Error.clear();
    }
  }
  // Calls a member of a host object; a failure is recorded as the pending script error.
  static bool CallHost(TJScriptEngine& e, IDispatch* object, DISPID id, std::uint16_t flags,
                       DispParams& params, Variant* result) {
    ExcepInfo excep;
    const HRESULT hr = object->Invoke(id, flags, params, result, &excep);
    if (hr == S_OK) return true;
    SetError(e, hr, excep);
    return false;
  }

  static DISPID Lookup(IDispatch* object, const char* name, duk_size_t len) {
    std::vector<DISPID> ids;
    // Only the first DISPID of a single-name lookup is used; a failure or an empty answer gives
    // -1.
    if (object->GetIDsOfNames({std::string(name, len)}, ids) != S_OK || ids.empty()) return -1;
    return ids[0];
  }

  // The member a key names on an object, through the engine's cache; -1 for none.
  static DISPID Resolve(TJScriptEngine& e, duk_context* ctx, IDispatch* object, TMemberCall& call) {
    duk_size_t len = 0;
    const char* key = duk_get_lstring(ctx, 1, &len);
    // The cache key pairs the object with the key string's heap pointer. The stored name is
    // compared as well, so an entry whose pointer now holds a different string is not used.
    const TNameKey cacheKey{object, duk_get_heapptr(ctx, 1)};
    auto it = e.m_Resolved.find(cacheKey);
    if (it != e.m_Resolved.end() && it->second.Name.size() == len &&
        std::memcmp(it->second.Name.data(), key, len) == 0) {
      call = it->second.Call;
      return it->second.Id;
    }
    const DISPID id = Lookup(object, key, len);
    if (id == -1) return -1;
    call = MemberCallOf(object, id);
    // Only declared KVAO members are cached, meaning DISPIDs from 1001 within MemberRecords. Any
    // other DISPID is looked up again on each access.
    if (auto* kvao = dynamic_cast<TKVAO*>(object);
        kvao && id >= 1001 && static_cast<std::size_t>(id - 1001) < kvao->MemberRecords().size())
      e.m_Resolved[cacheKey] = {std::string(key, len), id, call};
    return id;
  }

  // The get trap: (target, key, receiver).
  static TAfter Get(TJScriptEngine& e, duk_context* ctx) noexcept {
    try {
      IDispatch* object = nullptr;
      auto it = e.m_ObjectOfTarget.find(duk_get_heapptr(ctx, 0));
      if (it != e.m_ObjectOfTarget.end()) object = it->second;
      // Symbol and non-string keys, and targets with no host object, read as undefined.
      if (!object || duk_is_symbol(ctx, 1) || !duk_is_string(ctx, 1)) return kPushUndefined;
      if (CheckAbort(e)) return kRaise;
      TMemberCall call = TMemberCall::Property;
      const DISPID id = Resolve(e, ctx, object, call);
      if (id == -1) {
        duk_size_t len = 0;
        const char* key = duk_get_lstring(ctx, 1, &len);
        const std::string name(key, len);
        // toString answers the shared "[object]" function. valueOf, toJSON and then read as
        // undefined, so conversions, JSON.stringify and thenable checks do not raise on a host
        // object.
        if (name == "toString") return kPushToString;
        if (name == "valueOf" || name == "toJSON" || name == "then") return kPushUndefined;
        e.m_Error = kMsgNoMember;
        return kRaise;
      }
      // Methods are not called here. The trap records the object, id and kind, and Finish pushes a
      // bound callable that the script then calls.
      if (call != TMemberCall::Property) {
        e.m_PendingObject = object;
        e.m_PendingId = id;
        e.m_PendingKind = static_cast<int>(call);
        return kPushMethod;
      }
      DispParams none;
      Variant value;
      // A property is read at once with PROPERTYGET, and its value is handed to Finish through
      // m_Value.
      if (!CallHost(e, object, id, DISPATCH_PROPERTYGET, none, &value)) return kRaise;
      e.m_Value = std::move(value);
      return kPushValue;
    } catch (const std::exception& ex) {
      e.m_Error = ex.what();
      return kRaise;
    } catch (...) {
      return kRaise;
    }
  }

  // The set trap: (target, key, value, receiver); a date value was turned into its number.
  static TAfter Set(TJScriptEngine& e, duk_context* ctx, bool isDate) noexcept {
    try {
      IDispatch* object = nullptr;
      auto it = e.m_ObjectOfTarget.find(duk_get_heapptr(ctx, 0));
      if (it != e.m_ObjectOfTarget.end()) object = it->second;
      if (!object || duk_is_symbol(ctx, 1) || !duk_is_string(ctx, 1)) return kPushFalse;
      duk_size_t len = 0;
      const char* key = duk_get_lstring(ctx, 1, &len);
      if (CheckAbort(e)) return kRaise;
      // Unlike Get, the name is looked up directly each time, without the Resolve cache.
      const DISPID id = Lookup(object, key, len);
      if (id == -1) {
        e.m_Error = kMsgNoMember;
        return kRaise;
      }
      // The new value becomes the single argument of a PROPERTYPUT.
      DispParams params = MakeArgs({ToVariant(e, ctx, 2, isDate)});
      if (!CallHost(e, object, id, DISPATCH_PROPERTYPUT, params, nullptr)) return kRaise;
      // True tells the proxy the assignment succeeded. kPushFalse, used for an unknown target or a
      // non-string key, makes the assignment fail, which throws in strict code.
      return kPushTrue;
    } catch (const std::exception& ex) {
      e.m_Error = ex.what();
      return kRaise;
    } catch (...) {
      return kRaise;
    }
  }

  // The has trap: (target, key).
  static TAfter Has(TJScriptEngine& e, duk_context* ctx) noexcept {
    try {
      auto it = e.m_ObjectOfTarget.find(duk_get_heapptr(ctx, 0));
      if (it == e.m_ObjectOfTarget.end() || duk_is_symbol(ctx, 1) || !duk_is_string(ctx, 1))
        return kPushFalse;
      duk_size_t len = 0;
      const char* key = duk_get_lstring(ctx, 1, &len);
      // The `in` operator answers true only for names the host object resolves; no abort check is
      // made here.
      return Lookup(it->second, key, len) != -1 ? kPushTrue : kPushFalse;
    } catch (...) {
      return kPushFalse;
    }
  }

  // A bound member called with the arguments on the stack; m_DateArgs marks dates.
  static TAfter Call(TJScriptEngine& e, duk_context* ctx, IDispatch* object, DISPID id, int kind,
                     duk_idx_t count) noexcept {
    try {
      if (CheckAbort(e)) return kRaise;
      std::vector<Variant> args;
      args.reserve(static_cast<std::size_t>(count));
      for (duk_idx_t i = 0; i < count; ++i) {
        // Argument i counts as a date only when BoundCall marked it after replacing the Date with
        // its milliseconds.
        const bool isDate = static_cast<std::size_t>(i) < e.m_DateArgs.size() &&
                            e.m_DateArgs[static_cast<std::size_t>(i)];
        args.push_back(ToVariant(e, ctx, i, isDate));
      }
      DispParams params = MakeArgs(std::move(args));
      Variant value;
      // Procedures get no result pointer; their value stays empty and PushVariant pushes it as
      // undefined.
      const bool wantsResult = kind != static_cast<int>(TMemberCall::Procedure);
      if (!CallHost(e, object, id, DISPATCH_METHOD, params, wantsResult ? &value : nullptr))
        return kRaise;
      e.m_Value = std::move(value);
      return kPushValue;
    } catch (const std::exception& ex) {
      e.m_Error = ex.what();
      return kRaise;
    } catch (...) {
      return kRaise;
    }
  }

  static void ClearDateArgs(TJScriptEngine& e) noexcept { e.m_DateArgs.clear(); }
  static void SetMessage(TJScriptEngine& e, const char* message) noexcept {
    try {
      e.m_Error = message;
    } catch (...) {
      e.m_Error.clear();
    }
  }
  static bool MarkDateArg(TJScriptEngine& e, duk_idx_t i) noexcept {
    try {
      if (e.m_DateArgs.size() <= static_cast<std::size_t>(i))
        e.m_DateArgs.resize(static_cast<std::size_t>(i) + 1);
      e.m_DateArgs[static_cast<std::size_t>(i)] = true;
      return true;
    } catch (...) {
      return false;
    }
  }
  static void* FindProxy(TJScriptEngine& e, IDispatch* object) noexcept {
    auto it = e.m_ProxyOf.find(object);
    return it == e.m_ProxyOf.end() ? nullptr : it->second;
  }
  static void RememberProxy(TJScriptEngine& e, IDispatch* object, void* proxy,
                            void* target) noexcept {
    try {
      // Three maps are filled: host object to proxy, proxy to host object, and proxy target to
      // host object, because the traps receive the target.
      e.m_ProxyOf[object] = proxy;
      e.m_ObjectOfProxy[proxy] = object;
      e.m_ObjectOfTarget[target] = object;
    } catch (...) {
      // On failure the proxy entry is removed, so the next PushDispatch makes a new proxy instead
      // of reusing a half-registered one.
      e.m_ProxyOf.erase(object);
    }
  }
  static void SetErrorText(TJScriptEngine& e, const char* name, const char* message, int line,
                           bool hasLine) noexcept {
    try {
      std::string description = WithoutLineSuffix(message ? message : "");
      // A plain "Error" name is dropped, and any other name prefixes the text: a SyntaxError "x"
      // gives "SyntaxError: x".
      if (name && *name && std::strcmp(name, "Error") != 0)
        description = std::string(name) + ": " + description;
      e.m_LastError.Description = description;
      e.m_LastError.Line = hasLine && line > 0 ? line - 1 : 0;
      e.m_LastError.Column = 0;
    } catch (...) {
    }
  }

  // ---- Duktape side (plain values only) -----------------------------------------------

  // Makes a value at idx ready for ToVariant: a Date is replaced by its milliseconds (the
  // answer is then true); any other script object gets its dispatch.
  static bool NormalizeDate(duk_context* ctx, duk_idx_t idx) {
    TJScriptEngine& e = Of(ctx);
    // Non-objects and host proxies are left as they are.
    if (!duk_is_object(ctx, idx) || ProxyObject(e, duk_get_heapptr(ctx, idx))) return false;
    idx = duk_normalize_index(ctx, idx);
    duk_push_heapptr(ctx, e.m_DateCtor);
    // Tested with instanceof against the Date constructor saved in SetUp.
    const bool isDate = duk_instanceof(ctx, idx, -1) != 0;
    duk_pop(ctx);
    if (!isDate) {
      // Any other script object is wrapped so that ToVariant can hand the host its dispatch.
      WrapObject(ctx, idx);
      return false;
    }
    duk_get_prop_string(ctx, idx, "getTime");
    duk_dup(ctx, idx);
    duk_call_method(ctx, 0);
    // The Date is replaced in place by the milliseconds getTime() returns.
    duk_replace(ctx, idx);
    return true;
  }

  // ---- script objects seen by the host -------------------------------------------------

  // The dispatch of one script object: names get numbers as they are asked for, DISPID 0
  // calls the object itself (a function).
  class TObjectDispatch : public IDispatch {
   public:
    TObjectDispatch(TJScriptEngine& engine, void* heapPtr) : m_Engine(&engine), m_Object(heapPtr) {}

    HRESULT GetIDsOfNames(const std::vector<std::string>& names,
                          std::vector<DISPID>& dispIds) override {
      // Each new name gets the next number from 1, in the order it was first asked for, and keeps
      // it: asking "a" then "b" gives 1 and 2.
      dispIds.assign(names.size(), -1);
      if (names.size() != 1) return DISP_E_UNKNOWNNAME;
      auto it = std::find(m_Names.begin(), m_Names.end(), names[0]);
      if (it == m_Names.end()) it = m_Names.insert(m_Names.end(), names[0]);
      dispIds[0] = static_cast<DISPID>(it - m_Names.begin()) + 1;
      return S_OK;
    }

    HRESULT Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excepInfo) override {
      // A detached wrapper, or an engine whose heap is gone, answers with kMsgScriptEnded.
      if (!m_Engine || !m_Engine->m_Ctx) {
        if (excepInfo) excepInfo->Description = kMsgScriptEnded;
        return DISP_E_EXCEPTION;
      }
      // DISPID 0 is the object itself, and 1 up to the number of names are the names handed out.
      if (dispId < 0 || static_cast<std::size_t>(dispId) > m_Names.size())
        return DISP_E_MEMBERNOTFOUND;
      if (m_Engine->m_Aborted) return E_ABORT;
      // A copy: a nested lookup may grow the list while the call runs.
      const std::string name =
          dispId == 0 ? std::string() : m_Names[static_cast<std::size_t>(dispId - 1)];
      TObjectCall call{m_Object, dispId == 0 ? nullptr : name.data(), name.size(), flags, &params,
                       false};
      duk_context* ctx = m_Engine->m_Ctx;
      // The call runs protected, so a script error becomes a return code instead of a jump through
      // C++ frames.
      if (duk_safe_call(ctx, &CallObject, &call, 0, 1) != DUK_EXEC_SUCCESS) {
        // The error goes back to the host that made the call, not to the site.
        m_Engine->m_LastError = {};
        // m_LastError is reset first, so a failed ReadError leaves an empty description; the text
        // goes only into excepInfo.
        if (duk_safe_call(ctx, &ReadError, nullptr, 0, 1) == DUK_EXEC_SUCCESS && excepInfo) {
          excepInfo->Source = kRuntimeError;
          excepInfo->Description = m_Engine->m_LastError.Description;
        }
        // Pops both ReadError's result and the failed call's error value.
        duk_pop_2(ctx);
        // An abort during the call answers E_ABORT instead of a script exception.
        return m_Engine->m_Aborted ? E_ABORT : DISP_E_EXCEPTION;
      }
      // The result stays on the stack until it is converted, and is popped only afterwards.
      if (result) *result = ToVariant(*m_Engine, ctx, -1, call.ResultIsDate);
      duk_pop(ctx);
      return S_OK;
    }

    // After Detach, Invoke answers kMsgScriptEnded instead of using the destroyed heap.
    void Detach() { m_Engine = nullptr; }

   private:
    TJScriptEngine* m_Engine;
    void* m_Object;
    std::vector<std::string> m_Names;
  };

  struct TObjectCall {
    void* Object;
    const char* Name;  // none: the object itself is called
    std::size_t NameLength;
    std::uint16_t Flags;
    DispParams* Params;
    bool ResultIsDate;
  };

  static duk_ret_t CallObject(duk_context* ctx, void* udata) {
    auto* call = static_cast<TObjectCall*>(udata);
    duk_push_heapptr(ctx, call->Object);
    const duk_idx_t object = duk_get_top_index(ctx);
    const std::size_t count = call->Params->Args.size();
    // A named PROPERTYPUT stores the first argument, or undefined when there is none, and answers
    // undefined.
    if (call->Name && (call->Flags & DISPATCH_PROPERTYPUT)) {
      if (count > 0)
        PushVariant(ctx, call->Params->Args[0]);
      else
        duk_push_undefined(ctx);
      duk_put_prop_lstring(ctx, object, call->Name, call->NameLength);
      duk_push_undefined(ctx);
      return 1;
    }
    if (call->Name)
      duk_get_prop_lstring(ctx, object, call->Name, call->NameLength);
    else
      duk_dup(ctx, object);
    const bool callable = duk_is_callable(ctx, -1) != 0;
    // A method call runs the value. A call flagged as both method and get runs it only when it is
    // callable, and otherwise answers the value itself.
    if ((call->Flags & DISPATCH_METHOD) && (callable || !(call->Flags & DISPATCH_PROPERTYGET))) {
      // A named member is called with the object as this; the object itself is called with
      // undefined as this.
      if (call->Name)
        duk_dup(ctx, object);
      else
        duk_push_undefined(ctx);
      // Args are stored last first, so they are pushed in reverse: Args {c, b, a} push a, b, c.
      for (std::size_t i = 0; i < count; ++i) PushVariant(ctx, call->Params->Args[count - 1 - i]);
      duk_call_method(ctx, static_cast<duk_idx_t>(count));
    }
    // A Date result becomes milliseconds and is flagged; any other object result is wrapped.
    call->ResultIsDate = NormalizeDate(ctx, -1);
    return 1;
  }

  static void* WrappedObject(TJScriptEngine& e, IDispatch* object) noexcept {
    auto it = e.m_ObjectOfWrapper.find(object);
    return it == e.m_ObjectOfWrapper.end() ? nullptr : it->second;
  }

  // Makes the dispatch of the script object at idx (once per object) and keeps the object
  // reachable.
  static void WrapObject(duk_context* ctx, duk_idx_t idx) {
    TJScriptEngine& e = Of(ctx);
    void* heapPtr = duk_get_heapptr(ctx, idx);
    // Each script object is wrapped once, and later calls reuse the same dispatch.
    if (e.m_WrapperOf.count(heapPtr) != 0) return;
    duk_push_heapptr(ctx, e.m_ProxyArray);
    duk_dup(ctx, idx);
    // The wrapper refers to the object by raw heap pointer, so the object is stored in the stash
    // array to keep Duktape from collecting it.
    duk_put_prop_index(ctx, -2, e.m_ProxyCount++);
    duk_pop(ctx);
    RememberWrapper(e, heapPtr);
  }

  static void RememberWrapper(TJScriptEngine& e, void* heapPtr) noexcept {
    try {
      e.m_Wrappers.push_back(std::make_unique<TObjectDispatch>(e, heapPtr));
      IDispatch* wrapper = e.m_Wrappers.back().get();
      e.m_WrapperOf[heapPtr] = wrapper;
      e.m_ObjectOfWrapper[wrapper] = heapPtr;
    } catch (...) {
    }
  }

  // The dispatches of an engine that closes: they answer that their script has ended.
  static void DetachWrappers(TJScriptEngine& e) {
    // Detached wrappers are moved to a static list and kept, so a host still holding one gets the
    // ended answer.
    static std::vector<std::unique_ptr<IDispatch>> ended;
    for (auto& w : e.m_Wrappers) {
      static_cast<TObjectDispatch*>(w.get())->Detach();
      ended.push_back(std::move(w));
    }
    e.m_Wrappers.clear();
    e.m_WrapperOf.clear();
    e.m_ObjectOfWrapper.clear();
  }

  static void PushDispatch(duk_context* ctx, IDispatch* object) {
    if (!object) {
      duk_push_null(ctx);
      return;
    }
    TJScriptEngine& e = Of(ctx);
    // A host object already seen gets its existing proxy.
    if (void* proxy = FindProxy(e, object)) {
      duk_push_heapptr(ctx, proxy);
      return;
    }
    // A host-side wrapper of a script object gives back the original script object, not a proxy.
    if (void* own = WrappedObject(e, object)) {
      duk_push_heapptr(ctx, own);
      return;
    }
    duk_push_bare_object(ctx);
    void* target = duk_get_heapptr(ctx, -1);
    duk_push_heapptr(ctx, e.m_Handler);
    // A new proxy gets a bare target with no prototype and the shared handler from SetUp.
    duk_push_proxy(ctx, 0);
    void* proxy = duk_get_heapptr(ctx, -1);
    duk_push_heapptr(ctx, e.m_ProxyArray);
    duk_dup(ctx, -2);
    // The proxy is stored in the stash array, so it survives while only the host refers to it.
    duk_put_prop_index(ctx, -2, e.m_ProxyCount++);
    duk_pop(ctx);
    RememberProxy(e, object, proxy, target);
  }

  static void PushVariant(duk_context* ctx, const Variant& value) {
    const Variant& v = value.Deref();
    switch (v.BaseType()) {
      case VT_NULL:
        duk_push_null(ctx);
        break;
      case VT_I1:
      case VT_UI1:
      case VT_I2:
      case VT_I4:
        duk_push_int(ctx, v.AsInt());
        break;
      case VT_R4:
      case VT_R8:
      case VT_DECIMAL:
        duk_push_number(ctx, v.AsReal());
        break;
      case VT_DATE:
        duk_push_heapptr(ctx, Of(ctx).m_DateCtor);
        // A date-time becomes new Date(ms); an out-of-range value gives an invalid Date.
        duk_push_number(ctx, MsFromDateTime(v.AsReal()));
        duk_new(ctx, 1);
        break;
      case VT_BSTR:
        duk_push_lstring(ctx, v.AsString().data(), v.AsString().size());
        break;
      case VT_BOOL:
        duk_push_boolean(ctx, v.AsBool());
        break;
      case VT_DISPATCH:
        PushDispatch(ctx, v.AsDispatch());
        break;
      default:
        // Empty values and unsupported types push undefined.
        duk_push_undefined(ctx);
    }
  }

  static duk_ret_t Raise(duk_context* ctx) {
    TJScriptEngine& e = Of(ctx);
    // The text is passed through "%s" so that percent signs in it are not read as format
    // directives; duk_error_raw does not return.
    duk_error_raw(ctx, DUK_ERR_ERROR, nullptr, 0, "%s", e.m_Error.c_str());
    return 0;
  }

  static const TBinding* NewBinding(TJScriptEngine& e, IDispatch* object, DISPID id,
                                    int kind) noexcept {
    try {
      e.m_Bindings.push_back({object, id, kind});
      // The binding is kept in m_Bindings, whose elements must stay at fixed addresses while
      // functions point at them.
      return &e.m_Bindings.back();
    } catch (...) {
      // A null binding still makes a function, and ReadBinding raises "Internal error" when that
      // function is called.
      return nullptr;
    }
  }

  static void PushBound(duk_context* ctx, IDispatch* object, DISPID id, int kind,
                        duk_c_function fn) {
    const TBinding* binding = NewBinding(Of(ctx), object, id, kind);
    duk_push_c_function(ctx, fn, DUK_VARARGS);
    duk_push_pointer(ctx, const_cast<TBinding*>(binding));
    duk_put_prop_string(ctx, -2, kHiddenBinding);
  }

  static void* FindBound(TJScriptEngine& e, IDispatch* object, DISPID id) noexcept {
    auto it = e.m_BoundOf.find({object, id});
    return it == e.m_BoundOf.end() ? nullptr : it->second;
  }
  static void RememberBound(TJScriptEngine& e, IDispatch* object, DISPID id, void* fn) noexcept {
    try {
      e.m_BoundOf[{object, id}] = fn;
    } catch (...) {
    }
  }

  // The callable of the pending method; made once per object and member.
  static void PushMethod(duk_context* ctx, TJScriptEngine& e) {
    // A member already bound returns the same function, so obj.f === obj.f holds.
    if (void* fn = FindBound(e, e.m_PendingObject, e.m_PendingId)) {
      duk_push_heapptr(ctx, fn);
      return;
    }
    PushBound(ctx, e.m_PendingObject, e.m_PendingId, e.m_PendingKind, &BoundCall);
    duk_push_heapptr(ctx, e.m_ProxyArray);
    duk_dup(ctx, -2);
    duk_put_prop_index(ctx, -2, e.m_ProxyCount++);
    duk_pop(ctx);
    // The new function is still on top of the stack after the stash store and is remembered by its
    // heap pointer.
    RememberBound(e, e.m_PendingObject, e.m_PendingId, duk_get_heapptr(ctx, -1));
  }

  static duk_ret_t Finish(duk_context* ctx, TAfter after) {
    TJScriptEngine& e = Of(ctx);
    // Turns the C++ side's decision into a Duktape return: 0 returns undefined, 1 returns the
    // value pushed on top, and kRaise throws m_Error.
    switch (after) {
      case kPushUndefined:
        return 0;
      case kPushValue:
        PushVariant(ctx, e.m_Value);
        return 1;
      case kPushMethod:
        PushMethod(ctx, e);
        return 1;
      case kPushTrue:
        duk_push_true(ctx);
        return 1;
      case kPushFalse:
        duk_push_false(ctx);
        return 1;
      case kPushToString:
        duk_push_heapptr(ctx, e.m_ToString);
        return 1;
      case kRaise:
        return Raise(ctx);
    }
    return 0;
  }

  static duk_ret_t GetTrap(duk_context* ctx) { return Finish(ctx, Get(Of(ctx), ctx)); }

  static duk_ret_t SetTrap(duk_context* ctx) {
    // The value is normalised before the noexcept Set, because normalising may call getTime or
    // wrap, and either can raise.
    const bool isDate = NormalizeDate(ctx, 2);
    return Finish(ctx, Set(Of(ctx), ctx, isDate));
  }

  static duk_ret_t HasTrap(duk_context* ctx) { return Finish(ctx, Has(Of(ctx), ctx)); }

  static duk_ret_t ProxyToString(duk_context* ctx) {
    duk_push_string(ctx, "[object]");
    return 1;
  }

  // Reads the object, DISPID and kind a bound function carries.
  static void ReadBinding(duk_context* ctx, IDispatch*& object, DISPID& id, int& kind) {
    duk_push_current_function(ctx);
    duk_get_prop_string(ctx, -1, kHiddenBinding);
    const auto* binding = static_cast<const TBinding*>(duk_get_pointer(ctx, -1));
    duk_pop_2(ctx);
    // Raise throws, so a missing binding never reaches the reads below.
    if (!binding) {
      SetMessage(Of(ctx), "Internal error");  // the binding could not be made
      Raise(ctx);
    }
    object = binding->Object;
    id = binding->Id;
    kind = binding->Kind;
  }

  static duk_ret_t BoundCall(duk_context* ctx) {
    IDispatch* object = nullptr;
    DISPID id = -1;
    int kind = 0;
    ReadBinding(ctx, object, id, kind);
    TJScriptEngine& e = Of(ctx);
    // Takes every argument on the stack, since bound functions are made with DUK_VARARGS.
    const duk_idx_t count = duk_get_top(ctx);
    // Flags are cleared before marking and again after the call, so the next call starts with
    // none.
    ClearDateArgs(e);
    for (duk_idx_t i = 0; i < count; ++i)
      if (NormalizeDate(ctx, i)) MarkDateArg(e, i);
    const TAfter after = Call(e, ctx, object, id, kind, count);
    ClearDateArgs(e);
    return Finish(ctx, after);
  }

  // The getter and setter of a global-member property. Duktape hands accessors the key
  // as an extra argument: the getter gets (key), the setter (value, key).
  static duk_ret_t BoundGetter(duk_context* ctx) {
    IDispatch* object = nullptr;
    DISPID id = -1;
    int kind = 0;
    ReadBinding(ctx, object, id, kind);
    return Finish(ctx, PropertyGet(Of(ctx), object, id));
  }

  static duk_ret_t BoundSetter(duk_context* ctx) {
    IDispatch* object = nullptr;
    DISPID id = -1;
    int kind = 0;
    ReadBinding(ctx, object, id, kind);
    // The setter's value is argument 0; the key that follows it is not needed.
    const bool isDate = NormalizeDate(ctx, 0);
    return Finish(ctx, PropertyPut(Of(ctx), ctx, object, id, isDate));
  }

  static TAfter PropertyGet(TJScriptEngine& e, IDispatch* object, DISPID id) noexcept {
    try {
      if (CheckAbort(e)) return kRaise;
      DispParams none;
      Variant value;
      if (!CallHost(e, object, id, DISPATCH_PROPERTYGET, none, &value)) return kRaise;
      e.m_Value = std::move(value);
      return kPushValue;
    } catch (...) {
      return kRaise;
    }
  }

  static TAfter PropertyPut(TJScriptEngine& e, duk_context* ctx, IDispatch* object, DISPID id,
                            bool isDate) noexcept {
    try {
      if (CheckAbort(e)) return kRaise;
      DispParams params = MakeArgs({ToVariant(e, ctx, 0, isDate)});
      if (!CallHost(e, object, id, DISPATCH_PROPERTYPUT, params, nullptr)) return kRaise;
      // An accessor setter's return value is ignored, so undefined is enough.
      return kPushUndefined;
    } catch (...) {
      return kRaise;
    }
  }

  // ---- protected bodies run through duk_safe_call ----------------------------------

  static duk_ret_t SetUp(duk_context* ctx, void*) {
    // Runs protected and builds the shared pieces: the proxy handler with its get, set and has
    // traps, the array that keeps proxies, bound functions and wrapped objects alive, the toString
    // function and the Date constructor. Each is stored in the global stash so the heap pointers
    // the engine keeps stay valid.
    TJScriptEngine& e = Of(ctx);
    duk_push_global_stash(ctx);
    duk_push_object(ctx);
    // Trap arities follow the Proxy traps: get (target, key, receiver), set (target, key, value,
    // receiver), has (target, key).
    duk_push_c_function(ctx, &GetTrap, 3);
    duk_put_prop_string(ctx, -2, "get");
    duk_push_c_function(ctx, &SetTrap, 4);
    duk_put_prop_string(ctx, -2, "set");
    duk_push_c_function(ctx, &HasTrap, 2);
    duk_put_prop_string(ctx, -2, "has");
    e.m_Handler = duk_get_heapptr(ctx, -1);
    duk_put_prop_string(ctx, -2, "handler");
    duk_push_array(ctx);
    e.m_ProxyArray = duk_get_heapptr(ctx, -1);
    duk_put_prop_string(ctx, -2, "proxies");
    duk_push_c_function(ctx, &ProxyToString, 0);
    e.m_ToString = duk_get_heapptr(ctx, -1);
    duk_put_prop_string(ctx, -2, "toString");
    // Date is captured at set-up, so a script that replaces the global Date does not change how
    // dates cross.
    duk_get_global_string(ctx, "Date");
    e.m_DateCtor = duk_get_heapptr(ctx, -1);
    duk_put_prop_string(ctx, -2, "Date");
    duk_pop(ctx);
    return 0;
  }

  struct TNamedItemCall {
    const char* Name;
    std::size_t NameLength;
    IDispatch* Object;
  };

  static duk_ret_t PutNamedItem(duk_context* ctx, void* udata) {
    auto* call = static_cast<TNamedItemCall*>(udata);
    TJScriptEngine& e = Of(ctx);
    duk_push_global_object(ctx);
    PushDispatch(ctx, call->Object);
    // The item is defined under its name first, so the has check below also skips a member that
    // shares that name.
    duk_put_prop_lstring(ctx, -2, call->Name, call->NameLength);
    // The members lent to the global object; names the script already has stay its own.
    for (std::size_t i = 0; i < e.m_GlobalMembers.size(); ++i) {
      const TGlobalMember& m = e.m_GlobalMembers[i];
      if (duk_has_prop_lstring(ctx, -1, m.Name.data(), m.Name.size())) continue;
      if (m.Kind == static_cast<int>(TMemberCall::Property)) {
        duk_push_lstring(ctx, m.Name.data(), m.Name.size());
        PushBound(ctx, m.Object, m.Id, m.Kind, &BoundGetter);
        PushBound(ctx, m.Object, m.Id, m.Kind, &BoundSetter);
        // Property members become configurable accessors whose getter and setter call the host.
        // The stack holds global, key, getter and setter, so the global is at -4.
        duk_def_prop(
            ctx, -4,
            DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_CONFIGURABLE);
      } else {
        // Methods and functions become plain global functions.
        PushBound(ctx, m.Object, m.Id, m.Kind, &BoundCall);
        duk_put_prop_lstring(ctx, -2, m.Name.data(), m.Name.size());
      }
    }
    duk_pop(ctx);
    return 0;
  }

  struct TParseCall {
    const char* Text;
    std::size_t Length;
    bool Compiled;
  };

  static duk_ret_t CompileAndRun(duk_context* ctx, void* udata) {
    auto* call = static_cast<TParseCall*>(udata);
    duk_push_lstring(ctx, call->Text, call->Length);
    duk_push_string(ctx, "script");
    // Compiled as a program with the file name "script". Compiled records that compiling passed,
    // so a later failure counts as a runtime error.
    duk_compile(ctx, 0);
    call->Compiled = true;
    // The program runs at once, so top-level code executes during parsing and its functions get
    // defined.
    duk_call(ctx, 0);
    return 1;
  }

  // Reads the error at the top of the stack into m_LastError.
  static duk_ret_t ReadError(duk_context* ctx, void*) {
    TJScriptEngine& e = Of(ctx);
    const duk_idx_t err = duk_normalize_index(ctx, -1);
    if (duk_is_error(ctx, err)) {
      duk_get_prop_string(ctx, err, "name");
      duk_get_prop_string(ctx, err, "message");
      duk_get_prop_string(ctx, err, "lineNumber");
      // lineNumber is used only when it is a number; otherwise the line is reported as 0.
      const bool hasLine = duk_is_number(ctx, -1) != 0;
      SetErrorText(e, duk_safe_to_string(ctx, -3), duk_safe_to_string(ctx, -2),
                   duk_get_int(ctx, -1), hasLine);
      duk_pop_3(ctx);
    } else {
      // A thrown non-Error value, such as a string, becomes the whole description with no name.
      SetErrorText(e, "", duk_safe_to_string(ctx, err), 0, false);
    }
    return 0;
  }

  struct TGlobalCall {
    const char* Name;
    std::size_t NameLength;
    std::uint16_t Flags;
    DispParams* Params;
    bool ResultIsDate;
  };

  static duk_ret_t CallGlobal(duk_context* ctx, void* udata) {
    auto* call = static_cast<TGlobalCall*>(udata);
    duk_push_global_object(ctx);
    const std::size_t count = call->Params->Args.size();
    if (call->Flags & DISPATCH_PROPERTYPUT) {
      if (count > 0)
        PushVariant(ctx, call->Params->Args[0]);
      else
        duk_push_undefined(ctx);
      duk_put_prop_lstring(ctx, -2, call->Name, call->NameLength);
      duk_push_undefined(ctx);
      return 1;
    }
    duk_get_prop_lstring(ctx, -1, call->Name, call->NameLength);
    // A method call runs the value; a property read that may also call runs it only when
    // it is a function.
    const bool callable = duk_is_callable(ctx, -1) != 0;
    if ((call->Flags & DISPATCH_METHOD) && (callable || !(call->Flags & DISPATCH_PROPERTYGET))) {
      // Arguments are stored last first.
      for (std::size_t i = 0; i < count; ++i) PushVariant(ctx, call->Params->Args[count - 1 - i]);
      // duk_call runs the global function with undefined as this.
      duk_call(ctx, static_cast<duk_idx_t>(count));
    }
    // As in CallObject, a Date result becomes milliseconds and any other object is wrapped.
    call->ResultIsDate = NormalizeDate(ctx, -1);
    return 1;
  }

  struct TNameCall {
    const char* Name;
    std::size_t NameLength;
    bool Found;
  };

  static duk_ret_t HasGlobal(duk_context* ctx, void* udata) {
    auto* call = static_cast<TNameCall*>(udata);
    duk_push_global_object(ctx);
    // Works like the `in` operator, so inherited properties of the global object count as found.
    call->Found = duk_has_prop_lstring(ctx, -1, call->Name, call->NameLength) != 0;
    return 0;
  }
};

// ---- the engine -----------------------------------------------------------------------

TJScriptEngine::TJScriptEngine() = default;

TJScriptEngine::~TJScriptEngine() {
  // Closing here also detaches the wrappers the host may still hold.
  Close();
}

HRESULT TJScriptEngine::SetScriptSite(IScriptSite* site) {
  // A new site starts over: the previous heap and all its mappings are dropped first.
  Close();
  m_Site = site;
  // The engine itself is the heap's user data, which TBridge::Of reads back.
  m_Ctx = duk_create_heap(nullptr, nullptr, nullptr, this, &Fatal);
  if (!m_Ctx) return E_FAIL;
  // If SetUp fails, no heap is left, so later calls answer E_FAIL.
  if (duk_safe_call(m_Ctx, &TBridge::SetUp, nullptr, 0, 1) != DUK_EXEC_SUCCESS) {
    duk_destroy_heap(m_Ctx);
    m_Ctx = nullptr;
    return E_FAIL;
  }
  // Pops the single result that duk_safe_call leaves.
  duk_pop(m_Ctx);
  return S_OK;
}

void TJScriptEngine::Close() {
  // Wrappers are detached before the heap goes, so host-held wrappers stop using it.
  TBridge::DetachWrappers(*this);
  if (m_Ctx) duk_destroy_heap(m_Ctx);
  m_Ctx = nullptr;
  m_ProxyOf.clear();
  m_ObjectOfProxy.clear();
  m_ObjectOfTarget.clear();
  m_BoundOf.clear();
  m_Bindings.clear();
  m_Resolved.clear();
  m_ProxyCount = 0;
  // The pointers saved by SetUp referred to the destroyed heap and are cleared.
  m_Handler = m_ProxyArray = m_DateCtor = m_ToString = nullptr;
  m_Value.Clear();
}

HRESULT TJScriptEngine::AddNamedItem(const std::string& name, unsigned flags) {
  if (!m_Ctx || !m_Site) return E_FAIL;
  IDispatch* object = nullptr;
  // The site supplies the object for the name; a name it does not know gives
  // TYPE_E_ELEMENTNOTFOUND.
  if (m_Site->GetItemInfo(name, &object) != S_OK) return TYPE_E_ELEMENTNOTFOUND;
  m_GlobalMembers.clear();
  // With kItemGlobalMembers, each declared member of a KVAO object is also lent to the global
  // object. Overloads share a name, and only the first record of each name is used.
  if ((flags & kItemGlobalMembers) && object) {
    if (auto* kvao = dynamic_cast<TKVAO*>(object)) {
      std::vector<std::string> seen;
      for (std::size_t i = 0; i < kvao->MemberRecords().size(); ++i) {
        const rMemberInfo& rec = kvao->MemberRecords()[i];
        if (std::find(seen.begin(), seen.end(), rec.Name) != seen.end()) continue;
        seen.push_back(rec.Name);
        // Declared members are numbered from 1001 in record order, so the third record is 1003.
        const DISPID id = 1001 + static_cast<DISPID>(i);
        m_GlobalMembers.push_back(
            {rec.Spelling, object, id, static_cast<int>(DeclaredMemberCall(*kvao, id))});
      }
    }
  }
  TBridge::TNamedItemCall call{name.data(), name.size(), object};
  const duk_int_t rc = duk_safe_call(m_Ctx, &TBridge::PutNamedItem, &call, 0, 1);
  duk_pop(m_Ctx);
  // The list serves only this call's PutNamedItem and is emptied afterwards.
  m_GlobalMembers.clear();
  return rc == DUK_EXEC_SUCCESS ? S_OK : E_FAIL;
}

HRESULT TJScriptEngine::ParseScriptText(const std::string& text) {
  if (!m_Ctx) return E_FAIL;
  TBridge::TParseCall call{text.data(), text.size(), false};
  if (duk_safe_call(m_Ctx, &TBridge::CompileAndRun, &call, 0, 1) == DUK_EXEC_SUCCESS) {
    duk_pop(m_Ctx);
    return S_OK;
  }
  // Whether compiling finished decides between a compilation error and a runtime error.
  ReportError(!call.Compiled);
  duk_pop(m_Ctx);
  // SCRIPT_E_REPORTED means the site has already been told, except after an abort.
  return m_Aborted ? E_ABORT : SCRIPT_E_REPORTED;
}

IDispatch* TJScriptEngine::GetScriptDispatch() {
  // The global dispatch is handed out only while a heap exists.
  return m_Ctx ? &m_Global : nullptr;
}

// The error is at the top of the stack and stays there.
void TJScriptEngine::ReportError(bool compilation) {
  if (m_Aborted) return;  // the user stopped the run; that is no script error
  m_LastError = {};
  // Reading the error runs protected; if even that fails, a generic runtime error is reported.
  if (duk_safe_call(m_Ctx, &TBridge::ReadError, nullptr, 0, 1) == DUK_EXEC_SUCCESS) {
    m_LastError.Source = compilation ? kCompilationError : kRuntimeError;
  } else {
    m_LastError = {kRuntimeError, "unknown error", 0, 0};
  }
  // Pops ReadError's result; the error itself stays for the caller to pop.
  duk_pop(m_Ctx);
  if (m_Site) m_Site->OnScriptError(m_LastError);
}

HRESULT TJScriptEngine::TGlobalDispatch::GetIDsOfNames(const std::vector<std::string>& names,
                                                       std::vector<DISPID>& dispIds) {
  dispIds.assign(names.size(), -1);
  if (names.size() != 1 || !m_Engine.m_Ctx) return DISP_E_UNKNOWNNAME;
  const std::string& name = names[0];
  // A name resolved before keeps its DISPID without asking the script again.
  auto it = m_Ids.find(name);
  if (it != m_Ids.end()) {
    dispIds[0] = it->second;
    return S_OK;
  }
  TBridge::TNameCall call{name.data(), name.size(), false};
  const duk_int_t rc = duk_safe_call(m_Engine.m_Ctx, &TBridge::HasGlobal, &call, 0, 1);
  duk_pop(m_Engine.m_Ctx);
  // Only names the global object has get a number, the first one 1.
  if (rc != DUK_EXEC_SUCCESS || !call.Found) return DISP_E_UNKNOWNNAME;
  m_Names.push_back(name);
  const DISPID id = static_cast<DISPID>(m_Names.size());
  m_Ids.emplace(name, id);
  dispIds[0] = id;
  return S_OK;
}

HRESULT TJScriptEngine::TGlobalDispatch::Invoke(DISPID dispId, std::uint16_t flags,
                                                DispParams& params, Variant* result,
                                                ExcepInfo* excepInfo) {
  duk_context* ctx = m_Engine.m_Ctx;
  if (!ctx || dispId < 1 || static_cast<std::size_t>(dispId) > m_Names.size())
    return DISP_E_MEMBERNOTFOUND;
  if (m_Engine.m_Aborted) return E_ABORT;
  // A copy: a nested lookup may grow the list while the call runs.
  const std::string name = m_Names[static_cast<std::size_t>(dispId - 1)];
  TBridge::TGlobalCall call{name.data(), name.size(), flags, &params, false};
  if (duk_safe_call(ctx, &TBridge::CallGlobal, &call, 0, 1) != DUK_EXEC_SUCCESS) {
    // An error in a global call goes to the site, unlike one in a script-object call. The host
    // gets the same text with SCRIPT_E_REPORTED.
    m_Engine.ReportError(false);
    if (excepInfo) {
      excepInfo->Source = m_Engine.m_LastError.Source;
      excepInfo->Description = m_Engine.m_LastError.Description;
      excepInfo->Scode = SCRIPT_E_REPORTED;
    }
    // Pops the error value that ReportError left on the stack.
    duk_pop(ctx);
    return m_Engine.m_Aborted ? E_ABORT : SCRIPT_E_REPORTED;
  }
  if (result) *result = TBridge::ToVariant(m_Engine, ctx, -1, call.ResultIsDate);
  duk_pop(ctx);
  return S_OK;
}
