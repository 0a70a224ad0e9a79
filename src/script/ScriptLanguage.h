#pragma once
// The interface between the scripting host and a script language engine, shaped like the
// platform's script engines: the host gives the engine a site, registers named items,
// parses text (top-level code runs then) and reaches the script's global procedures
// through an IDispatch. Engines report script errors to the site and never show anything.
//
//   auto engine = CreateScriptLanguageEngine("JScript");   // null: no engine serves it
//   engine->SetScriptSite(&site);
//   engine->AddNamedItem("Model", kItemVisible);
//   if (engine->ParseScriptText(text) == S_OK) {
//     IDispatch* global = engine->GetScriptDispatch();
//     ...
//   }

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/kvao/Variant.h"

class TKVAO;

// Result codes of the host and the engines.
constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802Bu);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
// A script error that the engine has already reported to its site.
constexpr HRESULT SCRIPT_E_REPORTED = static_cast<HRESULT>(0x80020101u);
// The user asked to stop the work in hand.
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);

// Flags of a named item.
constexpr unsigned kItemVisible = 2;
constexpr unsigned kItemGlobalMembers = 8;

// A script error as an engine reports it: line and column count from zero.
struct TScriptErrorInfo {
  std::string Source;
  std::string Description;
  int Line = 0;
  int Column = 0;
};

// What an engine asks of its host.
class IScriptSite {
 public:
  virtual ~IScriptSite() = default;
  // The object registered under a name; TYPE_E_ELEMENTNOTFOUND for an unknown name.
  virtual HRESULT GetItemInfo(const std::string& name, IDispatch** item) = 0;
  // A syntax or run-time error of the script.
  virtual void OnScriptError(const TScriptErrorInfo& error) = 0;
};

class IScriptLanguageEngine {
 public:
  virtual ~IScriptLanguageEngine() = default;
  virtual HRESULT SetScriptSite(IScriptSite* site) = 0;
  // Makes a name the site serves visible to the script; with kItemGlobalMembers the
  // object's members are also reachable without the name.
  virtual HRESULT AddNamedItem(const std::string& name, unsigned flags) = 0;
  // Compiles the text and runs its top-level code. S_OK, or SCRIPT_E_REPORTED after the
  // error went to the site.
  virtual HRESULT ParseScriptText(const std::string& text) = 0;
  // The script's global object: its procedures and variables by name. Owned by the engine.
  virtual IDispatch* GetScriptDispatch() = 0;
  // True once a script run was stopped because the user asked for it.
  virtual bool Aborted() const = 0;
  // Drops the script and every reference to the site's objects.
  virtual void Close() = 0;
};

// How a script reaches a member: reads a property, or calls a function (with a result)
// or a procedure (without one).
enum class TMemberCall { Property, Function, Procedure };

// Implemented by objects whose DISPIDs are not all declared members (TScriptEngine2).
class IMemberKinds {
 public:
  virtual ~IMemberKinds() = default;
  virtual TMemberCall MemberCallOf(DISPID dispId) = 0;
};

// The call form of a member: IMemberKinds when the object has it, else the declared kind
// of a TKVAO member; anything else is read as a property.
TMemberCall MemberCallOf(IDispatch* object, DISPID dispId);
// The call form of a declared member of an automation object; Property for other DISPIDs.
TMemberCall DeclaredMemberCall(TKVAO& object, DISPID dispId);

using TScriptLanguageFactory = std::function<std::unique_ptr<IScriptLanguageEngine>()>;

// A new engine for a language name (letter case ignored), or null when no engine serves it.
std::unique_ptr<IScriptLanguageEngine> CreateScriptLanguageEngine(const std::string& language);
// True when an engine serves the language.
bool IsScriptLanguageServed(const std::string& language);
// Adds or replaces the engine of a language; an empty factory removes it.
void RegisterScriptLanguage(const std::string& language, TScriptLanguageFactory factory);
