/*
 * Hosts a script language engine. TScriptEngine creates the engine for a language, registers named
 * items with both the site and the engine, parses text, and calls global procedures by looking up
 * their DISPIDs on the script's global object. Script errors come back through the site's callback
 * into HandleError. TScriptEngine2 adds late name resolution for "Scripting": LookupMember parses
 * the template's script on first need and turns a name into a nested member whose DISPID indexes
 * m_Nested. InvokeMember then either calls the script's own procedure or returns a child engine
 * for another template or the ancestor, made once and cached per name and level.
 */
#include "script/MsScriptEngine.h"

#include <initializer_list>

#include "app/config/ListScriptLang.h"
#include "core/Template.h"
#include "core/model.h"
#include "core/tools.h"
#include "gen/TemplateSource.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"
#include "script/ObjectStore.h"
#include "script/ScriptingError.h"

// ---- TScriptEngine ------------------------------------------------------------------

TScriptEngine::TScriptEngine(std::string language) : m_Language(std::move(language)) {
  m_Engine = CreateScriptLanguageEngine(m_Language);
  // With no engine for the language, the constructor stops here and m_Initialized stays false;
  // every public call checks that flag first.
  if (!m_Engine) {
    UserInteraction().ShowMessage(TMessageKind::Error, Format(kMsgNotSupported, m_Language),
                                  mbCancel);
    return;
  }
  m_Site.SetErrorCallback(
      [this](const std::string& source, int column, int line, const std::string& description) {
        HandleError(source, column, line, description);
      });
  m_Initialized = m_Engine->SetScriptSite(&m_Site) == S_OK;
  // If the site cannot be attached, the engine is dropped, so the destructor does not close it and
  // Aborted reports false.
  if (!m_Initialized) m_Engine.reset();
}

TScriptEngine::~TScriptEngine() {
  if (m_Engine) m_Engine->Close();
  ForgetObject(this);  // a script may have kept "Scripting" in the object store
}

bool TScriptEngine::Aborted() const {
  return m_Engine && m_Engine->Aborted();
}

void TScriptEngine::AddNamedItem(const std::string& name, IDispatch* item, bool globalMembers) {
  // Does nothing on an uninitialised engine. With globalMembers, the engine also gets
  // kItemGlobalMembers, so the item's members can be used without naming the item.
  if (!m_Initialized) return;
  m_Site.NamedItems().Add(name, item, globalMembers);
  m_Engine->AddNamedItem(name, globalMembers ? kItemVisible | kItemGlobalMembers : kItemVisible);
}

bool TScriptEngine::LoadScript(const std::string& text) {
  if (!m_Initialized) return false;
  // Loaded() reflects only the latest parse, so a failed later load clears it.
  m_Loaded = m_Engine->ParseScriptText(text) == S_OK;
  return m_Loaded;
}

void TScriptEngine::ExecuteText(const std::string& text) {
  Variant result;
  ExecuteText(text, "Main", result);
}

void TScriptEngine::ExecuteText(const std::string& text, const std::string& procedure,
                                Variant& result) {
  if (LoadScript(text)) CallProcedure(procedure, result);
}

HRESULT TScriptEngine::CallProcedure(const std::string& name, Variant& result) {
  // An uninitialised engine reports S_OK and leaves result untouched.
  if (!m_Initialized) return S_OK;
  IDispatch* global = m_Engine->GetScriptDispatch();
  if (!global) return DISP_E_UNKNOWNINTERFACE;
  std::vector<DISPID> ids;
  global->GetIDsOfNames({name}, ids);
  // A missing name, seen as no id or an id of -1, raises EScriptingError instead of returning an
  // HRESULT.
  if (ids.empty() || ids[0] == -1) throw EScriptingError(Format(kMsgMethodNotFound, name));
  DispParams none;
  ExcepInfo excep;
  return global->Invoke(ids[0], DISPATCH_METHOD, none, &result, &excep);
}

HRESULT TScriptEngine::CallProcedureWithArgs(const std::string& name, std::uint16_t flags,
                                             Variant& result, DispParams& args) {
  if (!m_Initialized) return S_OK;
  IDispatch* global = m_Engine->GetScriptDispatch();
  if (!global) return DISP_E_UNKNOWNINTERFACE;
  std::vector<DISPID> ids;
  global->GetIDsOfNames({name}, ids);
  if (ids.empty() || ids[0] == -1) throw EScriptingError(Format(kMsgMethodNotFoundArgs, name));
  // Unlike CallProcedure, this clears result first, so nothing is left over in it when the call
  // does not set it.
  result.Clear();
  ExcepInfo excep;
  return global->Invoke(ids[0], flags, args, &result, &excep);
}

HRESULT TScriptEngine::InvokeDispID(DISPID dispId, std::uint16_t flags, DispParams& args,
                                    Variant* result) {
  if (!m_Initialized) return S_OK;
  IDispatch* global = m_Engine->GetScriptDispatch();
  if (!global) return DISP_E_UNKNOWNINTERFACE;
  ExcepInfo excep;
  return global->Invoke(dispId, flags, args, result, &excep);
}

DISPID TScriptEngine::GetDispID(const std::string& name) {
  if (!m_Initialized) return -1;
  IDispatch* global = m_Engine->GetScriptDispatch();
  if (!global) return -1;
  std::vector<DISPID> ids;
  // Any failed lookup maps to -1, the value that callers test for.
  if (global->GetIDsOfNames({name}, ids) != S_OK || ids.empty()) return -1;
  return ids[0];
}

void TScriptEngine::HandleError(std::string source, int column, int line,
                                const std::string& description) {
  // The error is stored before it is dispatched, so OnError and later callers can read it through
  // the accessors.
  m_ErrorSource = source;
  m_ErrorDescription = description;
  m_ErrorLine = line;
  m_ErrorColumn = column;
  if (OnError) {
    OnError(*this, source, column, line, description);
    return;
  }
  const std::string text = Format("Source: %s\r\n", source) +
                           Format("Description: %s\r\n", description) +
                           Format("Line %d", line + 1) + "\r\n" + Format("Column %d", column + 1);
  UserInteraction().ShowMessage(TMessageKind::Error, text, mbYes);
}

// ---- TScriptEngine2 -----------------------------------------------------------------

TScriptEngine2::TScriptEngine2(std::string language, TTemplate* template_, TModel* model)
    : TScriptEngine(std::move(language)), m_Template(template_), m_Model(model) {}

// The children go before this engine's own script engine, which they may still call.
TScriptEngine2::~TScriptEngine2() {
  m_Children.clear();
}

const std::string& TScriptEngine2::ScriptText() {
  // The template text is joined only once. SetScriptText sets the same flag, so a text given
  // directly is never replaced; without a template the text stays empty.
  if (!m_ScriptTextTaken) {
    m_ScriptTextTaken = true;
    if (m_Template) m_ScriptText = JoinLines(m_Template->Value);
  }
  return m_ScriptText;
}

void TScriptEngine2::SetScriptText(std::string text) {
  m_ScriptText = std::move(text);
  m_ScriptTextTaken = true;
}

void TScriptEngine2::HandleError(std::string source, int column, int line,
                                 const std::string& description) {
  // Adds the template's name so the message shows which template's script failed.
  if (m_Template) source += Format("\r\nTemplate %s", m_Template->Name);
  TScriptEngine::HandleError(std::move(source), column, line, description);
}

std::string TScriptEngine2::LanguageName(int number) const {
  if (m_Languages) return m_Languages->GetName(number);
  // Without a list that has been set, a function-local built-in list is made once and used.
  static const TListScriptLang builtIn;
  return builtIn.GetName(number);
}

void TScriptEngine2::CopyNamedItems(TScriptEngine& source) {
  auto* source2 = dynamic_cast<TScriptEngine2*>(&source);
  for (const TInterfacesList::TItem& item : source.Site().NamedItems().Items()) {
    IDispatch* object = item.Item;
    // References to the source engine and to its template are redirected, so the copied items
    // point at this engine and its own template.
    if (object == static_cast<IDispatch*>(&source))
      object = this;
    else if (source2 && source2->m_Template &&
             object == static_cast<IDispatch*>(source2->m_Template))
      object = m_Template;
    // The translator item keeps its object; its language is copied too, so template lookup prefers
    // the same language version.
    if (SameText(item.Name, "Translator") && source2)
      TranslatorLanguage = source2->TranslatorLanguage;
    AddNamedItem(item.Name, object, item.GlobalMembers);
  }
}

TTemplate* TScriptEngine2::FindAt(const std::string& name, int level,
                                  const std::string* languageWin) const {
  // Disabled templates never match. Name and language version are compared without letter case,
  // and a null languageWin accepts any version.
  const auto accept = [&name, languageWin](const TTemplate& t) {
    return t.Enabled && SameText(t.Name, name) &&
           (!languageWin || SameText(t.LanguageWin, *languageWin));
  };
  // A template source, when set, replaces the model search entirely.
  if (m_TemplateSource) return const_cast<TTemplate*>(m_TemplateSource->Find(level, accept));
  if (!m_Model) return nullptr;
  const TTemplateList* list = nullptr;
  // The model level reads the model's own templates, lower levels come from the model's
  // definition, and levels above the model find nothing.
  if (level == tlModel)
    list = &m_Model->Templates;
  else if (level < tlModel && m_Model->Definition)
    list = m_Model->Definition->Templates(level);
  if (!list) return nullptr;
  for (TTemplate* t : *list)
    if ((level != tlModel || t->Level != tlEntity) && accept(*t)) return t;
  return nullptr;
}

bool TScriptEngine2::EnsureScriptParsed() {
  // Skips parsing when the text is already loaded, for example by ExecuteText, because parsing
  // again would run the top-level code a second time.
  if (m_ScriptParsed || Loaded()) return true;
  m_ScriptParsed = LoadScript(ScriptText());
  return m_ScriptParsed;
}

DISPID TScriptEngine2::AppendNested(TNestedMember member) {
  m_Nested.push_back(std::move(member));
  // The DISPID is the position plus kFirstNested, so the third entry gets 4008.
  return kFirstNested + static_cast<DISPID>(m_Nested.size() - 1);
}

HRESULT TScriptEngine2::LookupMember(const std::vector<std::string>& names, DISPID& dispId) {
  // Members declared by the base class win. Other names are resolved only one at a time and only
  // after the script has parsed.
  if (TScriptEngine::LookupMember(names, dispId) == S_OK) return S_OK;
  dispId = -1;
  if (names.size() != 1 || !Initialized()) return DISP_E_MEMBERNOTFOUND;
  if (!EnsureScriptParsed()) return DISP_E_MEMBERNOTFOUND;
  const std::string& name = names[0];

  // "inherited" resolves to the same template name one level lower; a template at level 0, or a
  // script with no template, has none. Each ancestor level reuses one nested entry.
  if (SameText(Trim(name), "inherited")) {
    const int level = m_Template ? m_Template->Level : 0;
    if (level == 0) return DISP_E_MEMBERNOTFOUND;
    TTemplate* ancestor = FindAt(m_Template->Name, level - 1);
    if (!ancestor) return DISP_E_MEMBERNOTFOUND;
    for (std::size_t i = 0; i < m_Nested.size(); ++i) {
      const TNestedMember& n = m_Nested[i];
      if (n.Kind == TNestedMember::TKind::Inherited && n.Level == level - 1 &&
          SameText(n.Name, "inherited")) {
        dispId = kFirstNested + static_cast<DISPID>(i);
        return S_OK;
      }
    }
    dispId = AppendNested({"inherited", TNestedMember::TKind::Inherited, -1, ancestor, level - 1});
    return S_OK;
  }

  // The script's own procedures come before templates, so a procedure hides a template of the same
  // name; each script DISPID gets one nested entry.
  const DISPID own = GetDispID(name);
  if (own != -1) {
    for (std::size_t i = 0; i < m_Nested.size(); ++i) {
      if (m_Nested[i].Kind == TNestedMember::TKind::Procedure && m_Nested[i].ScriptDispId == own) {
        dispId = kFirstNested + static_cast<DISPID>(i);
        return S_OK;
      }
    }
    dispId = AppendNested({name, TNestedMember::TKind::Procedure, own, nullptr, 0});
    return S_OK;
  }
  // A name resolved earlier to a template reuses its entry, so repeated lookups keep one DISPID
  // and one child engine.
  for (std::size_t i = 0; i < m_Nested.size(); ++i) {
    if (SameText(m_Nested[i].Name, name)) {
      dispId = kFirstNested + static_cast<DISPID>(i);
      return S_OK;
    }
  }
  // The translator's language, then "---", then any language, each from the model's
  // templates down to the system templates.
  TTemplate* found = nullptr;
  int level = tlError;
  const std::string any = kAnyLanguageWin;
  for (const std::string* language :
       std::initializer_list<const std::string*>{&TranslatorLanguage, &any, nullptr}) {
    // A blank translator language is skipped; the null at the end means any language version.
    if (language && Trim(*language).empty()) continue;
    // The loop's decrement also runs after a hit, leaving level one below the match, and the
    // ++level after the loop restores it: found at level 3, the loop exits with 2, and 3 is
    // stored.
    for (level = tlModel; level >= tlSystem && !found; --level)
      found = FindAt(name, level, language);
    if (found) break;
  }
  if (!found) return DISP_E_MEMBERNOTFOUND;
  ++level;
  dispId = AppendNested({name, TNestedMember::TKind::Template, -1, found, level});
  return S_OK;
}

TMemberCall TScriptEngine2::MemberCallOf(DISPID dispId) {
  // Inside the nested range, only Procedure entries are called; templates, ancestors and positions
  // not yet handed out are read as properties.
  if (dispId >= kFirstNested && dispId <= kLastNested) {
    const std::size_t p = static_cast<std::size_t>(dispId - kFirstNested);
    return p < m_Nested.size() && m_Nested[p].Kind == TNestedMember::TKind::Procedure
               ? TMemberCall::Function
               : TMemberCall::Property;
  }
  return DeclaredMemberCall(*this, dispId);
}

TScriptEngine2* TScriptEngine2::ChildFor(const TNestedMember& member, HRESULT& hr) {
  // The key is the trimmed, upper-case name plus the level: " foo " at level 2 gives "FOO/2". The
  // same template name at two levels therefore gets two children.
  const std::string key = UpperCase(Trim(member.Name)) + "/" + std::to_string(member.Level);
  auto it = m_Children.find(key);
  if (it != m_Children.end()) return it->second.get();
  auto child = std::make_unique<TScriptEngine2>(LanguageName(member.Template->Language),
                                                member.Template, m_Model);
  // A child whose language engine cannot start is dropped, and the failure is reported through hr.
  if (!child->Initialized()) {
    hr = DISP_E_UNKNOWNINTERFACE;
    return nullptr;
  }
  // The child shares this engine's lookup sources and error handler. Its named items are copied
  // with this engine mapped to the child.
  child->m_Languages = m_Languages;
  child->m_TemplateSource = m_TemplateSource;
  child->CopyNamedItems(*this);
  child->OnError = OnError;
  return m_Children.emplace(key, std::move(child)).first->second.get();
}

HRESULT TScriptEngine2::InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                                     Variant* result) {
  if (dispId < kFirstNested || dispId > kLastNested)
    return TScriptEngine::InvokeMember(dispId, flags, params, result);
  const std::size_t p = static_cast<std::size_t>(dispId - kFirstNested);
  // Positions not yet handed out report DISP_E_MEMBERNOTFOUND.
  if (p >= m_Nested.size()) return DISP_E_MEMBERNOTFOUND;
  // This is a copy, not a reference: the script call can resolve new names through this engine,
  // which appends to m_Nested and may move its elements.
  const TNestedMember member = m_Nested[p];
  if (member.Kind == TNestedMember::TKind::Procedure) {
    // The script gets a copy of the argument block, so the caller's block is unchanged; result is
    // written only on S_OK.
    DispParams copy = params;
    Variant value;
    HRESULT hr = S_OK;
    try {
      hr = InvokeDispID(member.ScriptDispId, flags, copy, &value);
    } catch (...) {
      return hr;
    }
    if (hr == S_OK && result) *result = std::move(value);
    return hr;
  }
  // Reading a template or ancestor without a result slot creates no child.
  if (!result) return S_OK;
  HRESULT hr = S_OK;
  TScriptEngine2* child = ChildFor(member, hr);
  if (!child) return hr;
  *result = Variant::Dispatch(child);
  return S_OK;
}
