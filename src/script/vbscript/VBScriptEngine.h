#pragma once
// The VBScript language on the project's own interpreter (script/vbscript/). Named items
// and the members of items added with kItemGlobalMembers are reached late-bound by name;
// the host calls the script's procedures and reads its globals through
// GetScriptDispatch(). Script errors go to the site with the language's messages and
// zero-based line and column. The user's abort flag is polled in loops and calls.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "script/ScriptLanguage.h"

namespace vbs {
class Interpreter;
struct VbError;
}  // namespace vbs

class TVBScriptEngine : public IScriptLanguageEngine {
 public:
  static constexpr const char* kCompilationError = "VBScript compilation error";
  static constexpr const char* kRuntimeError = "VBScript runtime error";

  TVBScriptEngine();
  ~TVBScriptEngine() override;
  TVBScriptEngine(const TVBScriptEngine&) = delete;
  TVBScriptEngine& operator=(const TVBScriptEngine&) = delete;

  HRESULT SetScriptSite(IScriptSite* site) override;
  HRESULT AddNamedItem(const std::string& name, unsigned flags) override;
  HRESULT ParseScriptText(const std::string& text) override;
  IDispatch* GetScriptDispatch() override;
  bool Aborted() const override { return m_Aborted; }
  void Close() override;

 private:
  class TGlobalDispatch : public IDispatch {
   public:
    explicit TGlobalDispatch(TVBScriptEngine& engine) : m_Engine(engine) {}
    HRESULT GetIDsOfNames(const std::vector<std::string>& names,
                          std::vector<DISPID>& dispIds) override;
    HRESULT Invoke(DISPID dispId, std::uint16_t flags, DispParams& params, Variant* result,
                   ExcepInfo* excepInfo) override;

   private:
    TVBScriptEngine& m_Engine;
    std::vector<std::string> m_Names;  // DISPID - 1
    std::unordered_map<std::string, DISPID> m_Ids;
  };

  struct TGlobalMember {
    IDispatch* Object = nullptr;
    DISPID Id = -1;
  };

  void Report(const vbs::VbError& error, bool compilation);
  bool PollAbort();

  IScriptSite* m_Site = nullptr;
  std::unique_ptr<vbs::Interpreter> m_Interpreter;
  TGlobalDispatch m_Global{*this};
  std::unordered_map<std::string, IDispatch*> m_Items;             // upper-case name
  std::unordered_map<std::string, TGlobalMember> m_GlobalMembers;  // upper-case name
  bool m_Aborted = false;
  TScriptErrorInfo m_LastError;
};
