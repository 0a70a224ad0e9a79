/*
 * Adapts vbs::Interpreter to the host's script-language interface. SetScriptSite must come first:
 * it drops any earlier interpreter and builds a new one whose hooks look up named items, global
 * members and the abort flag in this engine's maps. AddNamedItem then fills those maps through the
 * site, and ParseScriptText runs the text. The host reaches the script's globals and procedures
 * through the TGlobalDispatch that GetScriptDispatch returns. Errors from parsing or invoking pass
 * through Report, which records them in m_LastError and forwards them to the site unless the user
 * aborted.
 */
#include "script/vbscript/VBScriptEngine.h"

#include "core/tools.h"
#include "platform/UserInteraction.h"
#include "script/kvao/KVAO.h"
#include "script/vbscript/VbInterpreter.h"

TVBScriptEngine::TVBScriptEngine() = default;

TVBScriptEngine::~TVBScriptEngine() {
  Close();
}

bool TVBScriptEngine::PollAbort() {
  // The shared abort request is consumed once and latched in m_Aborted; later polls return true
  // without touching the shared flag again.
  if (!m_Aborted && UserInteraction().AbortRequested()) {
    UserInteraction().SetAbortRequested(false);
    m_Aborted = true;
  }
  return m_Aborted;
}

HRESULT TVBScriptEngine::SetScriptSite(IScriptSite* site) {
  // Close comes first, so items registered under an earlier site do not carry over into the new
  // interpreter.
  Close();
  m_Site = site;
  vbs::THostHooks hooks;
  // The hooks capture this; the destructor's Close resets the interpreter before the maps they
  // read go away.
  hooks.NamedItem = [this](const std::string& name) -> IDispatch* {
    auto it = m_Items.find(name);
    return it == m_Items.end() ? nullptr : it->second;
  };
  hooks.GlobalMember = [this](const std::string& name, DISPID& id) -> IDispatch* {
    auto it = m_GlobalMembers.find(name);
    if (it == m_GlobalMembers.end()) return nullptr;
    id = it->second.Id;
    return it->second.Object;
  };
  hooks.AbortRequested = [this] { return PollAbort(); };
  m_Interpreter = std::make_unique<vbs::Interpreter>(std::move(hooks));
  return S_OK;
}

void TVBScriptEngine::Close() {
  // m_Aborted and m_LastError keep their values.
  m_Interpreter.reset();
  m_Items.clear();
  m_GlobalMembers.clear();
}

HRESULT TVBScriptEngine::AddNamedItem(const std::string& name, unsigned flags) {
  // Items can be added only after SetScriptSite has made an interpreter.
  if (!m_Interpreter || !m_Site) return E_FAIL;
  IDispatch* object = nullptr;
  if (m_Site->GetItemInfo(name, &object) != S_OK) return TYPE_E_ELEMENTNOTFOUND;
  // Stored even when the site hands back null, so the name then resolves to a null object.
  m_Items[UpperCase(name)] = object;
  if ((flags & kItemGlobalMembers) && object) {
    if (auto* kvao = dynamic_cast<TKVAO*>(object)) {
      // Member i of the object gets DISPID 1001 + i. A member name already claimed keeps its first
      // owner: when two items both expose Name, the one added first wins.
      for (std::size_t i = 0; i < kvao->MemberRecords().size(); ++i) {
        const std::string member = UpperCase(kvao->MemberRecords()[i].Name);
        if (!m_GlobalMembers.count(member))
          m_GlobalMembers[member] = {object, 1001 + static_cast<DISPID>(i)};
      }
    }
  }
  return S_OK;
}

void TVBScriptEngine::Report(const vbs::VbError& error, bool compilation) {
  if (m_Aborted) return;  // the user stopped the run; that is no script error
  m_LastError.Source = compilation ? kCompilationError : kRuntimeError;
  m_LastError.Description = error.what();
  // Negative positions from the interpreter are clamped to 0.
  m_LastError.Line = error.Line < 0 ? 0 : error.Line;
  m_LastError.Column = error.Column < 0 ? 0 : error.Column;
  if (m_Site) m_Site->OnScriptError(m_LastError);
}

HRESULT TVBScriptEngine::ParseScriptText(const std::string& text) {
  if (!m_Interpreter) return E_FAIL;
  try {
    m_Interpreter->Run(text);
    return S_OK;
  } catch (const vbs::VbError& e) {
    // Error numbers 1000 to 1099 are reported as compilation errors, all others as runtime errors.
    Report(e, e.Number >= 1000 && e.Number < 1100);
  } catch (const std::exception& e) {
    // Other C++ exceptions are reported as runtime errors with kErrInvalidCall and their what()
    // text.
    Report(vbs::VbError(vbs::kErrInvalidCall, e.what()), false);
  }
  // E_ABORT when the user stopped the run; otherwise SCRIPT_E_REPORTED, because the site already
  // has the error.
  return m_Aborted ? E_ABORT : SCRIPT_E_REPORTED;
}

IDispatch* TVBScriptEngine::GetScriptDispatch() {
  // m_Global is a member, so the pointer lives as long as the engine; it is null before
  // SetScriptSite and after Close.
  return m_Interpreter ? &m_Global : nullptr;
}

HRESULT TVBScriptEngine::TGlobalDispatch::GetIDsOfNames(const std::vector<std::string>& names,
                                                        std::vector<DISPID>& dispIds) {
  // Every slot starts at -1, so a failure leaves no stale ids.
  dispIds.assign(names.size(), -1);
  // Only one name per call is resolved.
  if (names.size() != 1 || !m_Engine.m_Interpreter) return DISP_E_UNKNOWNNAME;
  const std::string name = UpperCase(names[0]);
  auto it = m_Ids.find(name);
  if (it != m_Ids.end()) {
    dispIds[0] = it->second;
    return S_OK;
  }
  // New names get the next id in order of first request, starting at 1; Close does not clear
  // m_Names or m_Ids.
  if (!m_Engine.m_Interpreter->HasGlobal(name)) return DISP_E_UNKNOWNNAME;
  m_Names.push_back(name);
  const DISPID id = static_cast<DISPID>(m_Names.size());
  m_Ids.emplace(name, id);
  dispIds[0] = id;
  return S_OK;
}

HRESULT TVBScriptEngine::TGlobalDispatch::Invoke(DISPID dispId, std::uint16_t flags,
                                                 DispParams& params, Variant* result,
                                                 ExcepInfo* excepInfo) {
  vbs::Interpreter* interpreter = m_Engine.m_Interpreter.get();
  // dispId indexes m_Names from 1, so 0, negative ids and ids never issued are rejected.
  if (!interpreter || dispId < 1 || static_cast<std::size_t>(dispId) > m_Names.size())
    return DISP_E_MEMBERNOTFOUND;
  if (m_Engine.m_Aborted) return E_ABORT;
  const std::string name = m_Names[static_cast<std::size_t>(dispId - 1)];
  try {
    // A property put sets the global from the first argument and never calls a procedure.
    if (flags & DISPATCH_PROPERTYPUT) {
      if (params.Args.empty()) return DISP_E_MEMBERNOTFOUND;
      interpreter->SetGlobal(name, vbs::Interpreter::FromVariant(params.Args[0]));
      return S_OK;
    }
    // A global that is not a procedure is read, whatever the flags ask.
    if (!interpreter->IsProcedure(name)) {
      if (result) *result = vbs::Interpreter::ToVariant(interpreter->GetGlobal(name));
      return S_OK;
    }
    // Arguments come last first; the procedure takes them in order and may write back.
    const std::size_t n = params.Args.size();
    std::vector<vbs::Value> args;
    args.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
      args.push_back(vbs::Interpreter::FromVariant(params.Args[n - 1 - i]));
    // The third argument tells the interpreter whether the caller wants a value back.
    const vbs::Value value = interpreter->CallGlobal(name, args, result != nullptr);
    for (std::size_t i = 0; i < n; ++i) {
      Variant& slot = params.Args[n - 1 - i];
      // By-reference slots are left alone; only by-value slots get the procedure's changes written
      // back.
      if (slot.Type() & VT_BYREF) continue;
      slot = vbs::Interpreter::ToVariant(args[i]);
    }
    if (result) *result = vbs::Interpreter::ToVariant(value);
    return S_OK;
  } catch (const vbs::VbError& e) {
    m_Engine.Report(e, false);
    if (excepInfo) {
      excepInfo->Source = m_Engine.m_LastError.Source;
      excepInfo->Description = m_Engine.m_LastError.Description;
      excepInfo->Scode = SCRIPT_E_REPORTED;
    }
    return m_Engine.m_Aborted ? E_ABORT : SCRIPT_E_REPORTED;
  }
}
