#pragma once
// The JScript language on Duktape (ECMAScript 5.1). Automation objects are seen through
// proxies: every property read, write and method call goes to the object's IDispatch by
// name at run time, letter case ignored; a member's kind decides whether a name reads a
// property or answers a callable. A failed member call raises a script exception with
// the member's message, which the script may catch.
//
// Duktape reports its errors with long jumps. Here no C++ exception crosses a Duktape
// frame and no Duktape error jumps over a C++ frame: C++ calls into Duktape go through
// protected calls, and the C functions Duktape calls keep no C++ objects of their own.
// They hand the C++ work to noexcept members and raise only once those have returned.
//
// Every host call polls the user's abort flag; once it is set, that call and every later
// one raises, so a script that calls the model is stopped. Debian's Duktape has no
// execution-timeout hook: a loop that never calls the host runs on.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/ScriptLanguage.h"

struct duk_hthread;
using duk_context = duk_hthread;

class TJScriptEngine : public IScriptLanguageEngine {
 public:
  static constexpr const char* kCompilationError = "JScript compilation error";
  static constexpr const char* kRuntimeError = "JScript runtime error";
  static constexpr const char* kMsgNoMember = "Object doesn't support this property or method";
  static constexpr const char* kMsgAborted = "The script was stopped.";
  static constexpr const char* kMsgScriptEnded = "The script that made this object has ended.";

  TJScriptEngine();
  ~TJScriptEngine() override;
  TJScriptEngine(const TJScriptEngine&) = delete;
  TJScriptEngine& operator=(const TJScriptEngine&) = delete;

  HRESULT SetScriptSite(IScriptSite* site) override;
  HRESULT AddNamedItem(const std::string& name, unsigned flags) override;
  HRESULT ParseScriptText(const std::string& text) override;
  IDispatch* GetScriptDispatch() override;
  bool Aborted() const override { return m_Aborted; }
  void Close() override;

  // The part the Duktape side reaches; see JScriptEngine.cpp.
  struct TBridge;

 private:
  // The script's global object as the host sees it.
  class TGlobalDispatch : public IDispatch {
   public:
    explicit TGlobalDispatch(TJScriptEngine& engine) : m_Engine(engine) {}
    HRESULT GetIDsOfNames(const std::vector<std::string>& names,
                          std::vector<DISPID>& dispIds) override;
    HRESULT Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excepInfo) override;

   private:
    TJScriptEngine& m_Engine;
    std::vector<std::string> m_Names;  // DISPID - 1
    std::unordered_map<std::string, DISPID> m_Ids;
  };

  // One member that a named item with global members lends to the global object.
  struct TGlobalMember {
    std::string Name;
    IDispatch* Object = nullptr;
    DISPID Id = -1;
    int Kind = 0;
  };

  void ReportError(bool compilation);

  duk_context* m_Ctx = nullptr;
  IScriptSite* m_Site = nullptr;
  TGlobalDispatch m_Global{*this};
  bool m_Aborted = false;

  // Proxies made for automation objects: one per object, kept reachable from the stash.
  std::unordered_map<IDispatch*, void*> m_ProxyOf;
  std::unordered_map<void*, IDispatch*> m_ObjectOfProxy;
  std::unordered_map<void*, IDispatch*> m_ObjectOfTarget;
  // Callables made for methods, one per object and member, kept alive in the same array.
  struct TBoundKey {
    IDispatch* Object;
    DISPID Id;
    bool operator==(const TBoundKey&) const = default;
  };
  struct TBoundHash {
    std::size_t operator()(const TBoundKey& k) const {
      return std::hash<const void*>()(k.Object) ^ (static_cast<std::size_t>(k.Id) * 0x9E3779B1u);
    }
  };
  std::unordered_map<TBoundKey, void*, TBoundHash> m_BoundOf;
  // What each bound function calls; a function carries a pointer to its entry.
  struct TBinding {
    IDispatch* Object = nullptr;
    DISPID Id = -1;
    int Kind = 0;
  };
  std::deque<TBinding> m_Bindings;
  // Script objects handed to the host, each seen there through a dispatch of its own; the
  // objects stay reachable from the stash. When the engine closes, the dispatches stay
  // (the host may still hold them) but answer that their script has ended.
  std::vector<std::unique_ptr<IDispatch>> m_Wrappers;
  std::unordered_map<void*, IDispatch*> m_WrapperOf;
  std::unordered_map<IDispatch*, void*> m_ObjectOfWrapper;
  // Names already resolved on an object, by the script's interned key string; only
  // declared members, whose numbers never change, are kept. The name is compared again
  // on every hit, since a collected key string may leave its address to another.
  struct TNameKey {
    IDispatch* Object;
    const void* Key;
    bool operator==(const TNameKey&) const = default;
  };
  struct TNameHash {
    std::size_t operator()(const TNameKey& k) const {
      return std::hash<const void*>()(k.Object) ^ (std::hash<const void*>()(k.Key) << 1);
    }
  };
  struct TResolvedName {
    std::string Name;
    DISPID Id = -1;
    TMemberCall Call = TMemberCall::Property;
  };
  std::unordered_map<TNameKey, TResolvedName, TNameHash> m_Resolved;
  unsigned m_ProxyCount = 0;
  void* m_Handler = nullptr;     // the proxies' trap object
  void* m_ProxyArray = nullptr;  // keeps the proxies alive
  void* m_DateCtor = nullptr;
  void* m_ToString = nullptr;  // the toString every proxy answers

  // Scratch of one host call: the value to push or the message to raise. A host call
  // fills them only after its nested calls have returned.
  Variant m_Value;
  std::string m_Error;
  std::vector<bool> m_DateArgs;
  std::vector<TGlobalMember> m_GlobalMembers;
  // Pending method of a property read that answers a callable.
  IDispatch* m_PendingObject = nullptr;
  DISPID m_PendingId = -1;
  int m_PendingKind = 0;
  // The last error read from the script.
  TScriptErrorInfo m_LastError;
};
