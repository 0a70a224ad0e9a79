#pragma once
// The scripting host: TScriptEngine runs a script text in one language with named items
// and calls its procedures by name; TScriptEngine2 runs a script template and lets the
// script reach its own procedures, other templates and its ancestor template through
// "Scripting" (Scripting.OtherTemplate.Proc(), Scripting.inherited.Proc()).
//
//   TScriptEngine2 engine("JScript", nullptr, &model);
//   if (engine.Initialized()) {
//     engine.AddNamedItem("Model", &model, false);
//     engine.AddNamedItem("Scripting", &engine, false);
//     Variant result;
//     engine.ExecuteText(text, "Main", result);   // EScriptingError without a "Main"
//   }
//
// Script errors go to OnError when it is set, else to an error box; they never raise.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/ScriptLanguage.h"
#include "script/ScriptSite.h"
#include "script/kvao/KVAO.h"

class TModel;
class TTemplate;
class TListScriptLang;
class ITemplateSource;

class TScriptEngine : public TKVAO2 {
 public:
  static constexpr const char* kMsgNotSupported = "Scriping language %s is not supported.";
  static constexpr const char* kMsgMethodNotFound =
      "The method \"%s\" was not found in the script...";
  static constexpr const char* kMsgMethodNotFoundArgs =
      "The method %s was not found in the script...";

  // (engine, source, column, line, description); numbers zero-based.
  using TErrorEvent = std::function<void(TScriptEngine& sender, const std::string& source,
                                         int column, int line, const std::string& description)>;

  // Creates the engine of the language; an unsupported language shows kMsgNotSupported
  // (one Cancel button) and leaves the engine uninitialised, and every later call does
  // nothing.
  explicit TScriptEngine(std::string language);
  ~TScriptEngine() override;

  const std::string& Language() const { return m_Language; }
  bool Initialized() const { return m_Initialized; }
  bool Loaded() const { return m_Loaded; }
  // True once the run was stopped because the user asked for it.
  bool Aborted() const;

  const std::string& ErrorSource() const { return m_ErrorSource; }
  const std::string& ErrorDescription() const { return m_ErrorDescription; }
  int ErrorLine() const { return m_ErrorLine; }
  int ErrorColumn() const { return m_ErrorColumn; }
  TErrorEvent OnError;

  // Registers a named item (not owned): first in the site's list, then with the engine.
  void AddNamedItem(const std::string& name, IDispatch* item, bool globalMembers);
  // Parses the text, running its top-level code; the outcome is also kept in Loaded().
  bool LoadScript(const std::string& text);
  // Loads the text and calls its "Main" procedure.
  void ExecuteText(const std::string& text);
  // Loads the text and calls the procedure; its value goes to result.
  void ExecuteText(const std::string& text, const std::string& procedure, Variant& result);
  // Calls a procedure of the loaded script without arguments. EScriptingError when the
  // script has no such procedure.
  HRESULT CallProcedure(const std::string& name, Variant& result);
  // Calls a procedure with arguments (last first, as in every argument block).
  HRESULT CallProcedureWithArgs(const std::string& name, std::uint16_t flags, Variant& result,
                                DispParams& args);
  HRESULT InvokeDispID(DISPID dispId, std::uint16_t flags, DispParams& args, Variant* result);
  // The DISPID of a name of the script's global object, or -1.
  DISPID GetDispID(const std::string& name);

  TActiveScriptSite& Site() { return m_Site; }

 protected:
  // Stores the error and hands it to OnError or an error box.
  virtual void HandleError(std::string source, int column, int line,
                           const std::string& description);
  IScriptLanguageEngine* Engine() { return m_Engine.get(); }
  void SetLoaded(bool loaded) { m_Loaded = loaded; }

 private:
  std::string m_Language;
  std::unique_ptr<IScriptLanguageEngine> m_Engine;
  TActiveScriptSite m_Site;
  bool m_Initialized = false;
  bool m_Loaded = false;
  std::string m_ErrorSource;
  std::string m_ErrorDescription;
  int m_ErrorLine = 0;
  int m_ErrorColumn = 0;
};

// One name a template script resolved through "Scripting".
struct TNestedMember {
  enum class TKind { Procedure = 0, Template = 1, Inherited = 2 };
  std::string Name;
  TKind Kind = TKind::Procedure;
  DISPID ScriptDispId = -1;       // Procedure
  TTemplate* Template = nullptr;  // Template, Inherited
  int Level = 0;
};

class TScriptEngine2 : public TScriptEngine, public IMemberKinds {
 public:
  // DISPIDs handed out for nested members: kFirstNested + position in the list.
  static constexpr DISPID kFirstNested = 4006;
  static constexpr DISPID kLastNested = 5006;

  // template_ may be null (a script that is no template); model may be null.
  TScriptEngine2(std::string language, TTemplate* template_, TModel* model);
  ~TScriptEngine2() override;

  TTemplate* Template() const { return m_Template; }
  TModel* Model() const { return m_Model; }
  // The template's text, lines joined with CR LF; taken on first need.
  const std::string& ScriptText();
  void SetScriptText(std::string text);
  std::string TranslatorLanguage;
  // The template levels that other templates and ancestors are looked up in (the
  // generator's); without them the model's template search.
  void SetTemplateSource(const ITemplateSource* source) { m_TemplateSource = source; }
  // The script language list that names the languages of other templates; the two
  // built-in languages when none is set.
  void SetLanguages(const TListScriptLang* languages) { m_Languages = languages; }

  // Registers the named items of another engine: the other engine itself as this one,
  // its template as this one's template, every other object as it is.
  void CopyNamedItems(TScriptEngine& source);

  const std::vector<TNestedMember>& NestedMembers() const { return m_Nested; }
  // Procedures of the script are called, other templates and declared properties read.
  TMemberCall MemberCallOf(DISPID dispId) override;

 protected:
  HRESULT LookupMember(const std::vector<std::string>& names, DISPID& dispId) override;
  HRESULT InvokeMember(DISPID dispId, std::uint16_t flags, DispParams& params,
                       Variant* result) override;
  void HandleError(std::string source, int column, int line,
                   const std::string& description) override;

 private:
  bool EnsureScriptParsed();
  DISPID AppendNested(TNestedMember member);
  TScriptEngine2* ChildFor(const TNestedMember& member, HRESULT& hr);
  std::string LanguageName(int number) const;
  // The enabled template of a name at one level (levels 0 to 4), in the language version
  // given or, without one, in any; none when there is none.
  TTemplate* FindAt(const std::string& name, int level,
                    const std::string* languageWin = nullptr) const;

  TTemplate* m_Template;
  TModel* m_Model;
  const TListScriptLang* m_Languages = nullptr;
  const ITemplateSource* m_TemplateSource = nullptr;
  std::string m_ScriptText;
  bool m_ScriptTextTaken = false;
  bool m_ScriptParsed = false;
  std::vector<TNestedMember> m_Nested;
  std::map<std::string, std::unique_ptr<TScriptEngine2>> m_Children;
};
