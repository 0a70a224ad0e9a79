#pragma once
// TGenerator: the template engine. It turns a model into the text of a script by
// expanding templates of the template language: text mode and expression mode (see
// tsablona), macros that walk the model's objects (FORTABLE, FORCOL, ...), include other
// templates with inheritance between the template levels, read and write files, and run
// procedures of script templates.
//
//   TGenerator gen(model);
//   gen.SetTemplateSource(&levels);          // the six template levels
//   gen.OnVariable = contextVariables;       // variables of the template language
//   gen.SetOutputFileName("/out/script.sql"); // also the folder of the file macros
//   gen.SelectAllEntities();
//   gen.CopyModelLists();
//   std::string script = gen.Expand("template(createdatabase)");
//
// Errors raise ECalcError whose message grows by one line per template, MACRO and
// INCLUDEFROMFILE it passes on its way out. Silent stops raise EGeneratorStop.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/model.h"
#include "gen/GenContext.h"
#include "gen/MacroCall.h"
#include "gen/Sablona.h"
#include "gen/ScriptRunner.h"
#include "gen/TemplateSource.h"

class IModelDefinition;

// The entities chosen for generation, in selection order (FORTABLE walks them).
using TGeneratorSelectedObjects = std::vector<TEntity*>;

// Working copies of the model's lists, in model order, that the loop macros walk. They
// hold the model's objects without owning them.
struct TGenWorkingLists {
  std::vector<TEntity*> Entities;
  std::vector<TAttribute*> Attributes;
  std::vector<TAlterKey*> AlterKeys;
  std::vector<TAlterKeyItem*> AlterKeyItems;
  std::vector<TIndex*> Indexes;
  std::vector<TIndex_Item*> IndexItems;
  std::vector<TRelace*> Relations;
};

// The model-level choice for each integrity rule: true when declared, false when it is
// implemented by trigger (set from the generation dialog).
struct TIntegrityChoices {
  bool ParUpdRest = true, ParUpdCasc = true, ParUpdSetNull = true, ParUpdSetDefault = true;
  bool ParDelRest = true, ParDelCasc = true, ParDelSetNull = true, ParDelSetDefault = true;
  bool ChildInsRest = true, ChildUpdRest = true;
};

class TGenerator {
 public:
  static constexpr int kFlagCount = 10;

  explicit TGenerator(TModel& model);
  TGenerator(const TGenerator&) = delete;
  TGenerator& operator=(const TGenerator&) = delete;

  TModel& Model() { return m_Model; }

  // --- Set-up

  TGeneratorSelectedObjects SelectedObjects;
  // Selects every entity of the model in model order.
  void SelectAllEntities();
  // Takes the working copies of the model's lists (without it, loops over columns, keys,
  // indexes and relationships visit nothing).
  void CopyModelLists();
  const TGenWorkingLists& WorkingLists() const { return m_Lists; }

  // The template levels; without one set, only the model's own templates are seen.
  void SetTemplateSource(const ITemplateSource* source);
  // The template levels in use (the model's own templates when none was set).
  const ITemplateSource& TemplateSource() const { return *m_Templates; }
  // The scripting host for the script macros; none: every language is unsupported.
  void SetScriptRunner(IScriptRunner* runner) { m_ScriptRunner = runner; }
  // The configured default language version that script templates are matched against.
  void SetLanguageWin(std::string languageWin) { m_LanguageWin = std::move(languageWin); }

  // The string delimiter (first character of the definition's DELIMCHARACTERSPARSER).
  void SetDelimiter(char delimiter) { m_Sablona.Delimiter = delimiter; }
  // Takes the delimiter from a database definition; an empty setting keeps the apostrophe.
  void SetDelimiterFrom(const IModelDefinition& definition);
  char Delimiter() const { return m_Sablona.Delimiter; }

  // The output file; its folder becomes the folder of the file macros.
  void SetOutputFileName(const std::string& fileName);
  const std::string& OutputFileName() const { return m_OutputFileName; }
  // The folder against which the file macros resolve relative names.
  void SetFolder(std::string folder) { m_Folder = std::move(folder); }
  const std::string& Folder() const { return m_Folder; }

  // The file macros read and write only inside trusted folders: the generator's folder,
  // the output file's folder and the folders allowed here (with everything below them).
  // A name is resolved against the generator's folder, then symbolic links and ".." are
  // resolved as the system would; the result must lie in a trusted folder, resolved the
  // same way.
  void AllowFileAccess(const std::string& folder) { m_AllowedFolders.push_back(folder); }
  void ClearFileAccess() { m_AllowedFolders.clear(); }
  const std::vector<std::string>& AllowedFolders() const { return m_AllowedFolders; }

  // Variables of the template language: the upper-cased name and the stack; push the
  // value and return true when the name is known.
  std::function<bool(const std::string& name, TZasobnik& stack)> OnVariable;
  // Variables by their calculator step, in place of OnVariable when set: the step's Text is
  // the upper-cased name, and its Memo is this hook's own to keep what it found out.
  std::function<bool(const TCalcStep& step, TZasobnik& stack)> OnVariableStep;
  // The text of SHOWMESSAGE.
  std::function<void(const std::string& text)> OnMessage;
  // Called before every macro runs (after the abort check), so that values the variables
  // read, such as the model's title data, can be brought up to date.
  std::function<void()> OnBeforeMacro;

  TIntegrityChoices IntegrityDeclared;

  // --- Expansion

  // Expression mode: the string result of the text.
  std::string Expand(const std::string& text);
  // Looks the template up for the table's entity templates and expands it in text mode.
  std::string ExpandTemplate(const std::string& name, TEntity* table);
  // One line of text mode.
  std::string ExpandLine(const std::string& text);
  // Expand, with the silent stops giving no result instead of raising.
  std::optional<std::string> Run(const std::string& text);

  // --- State of the run

  TGenContext& Context() { return m_Context; }
  const TGenContext& Context() const { return m_Context; }
  // Flags 1 to 10 of SETFLAG; false for other numbers.
  bool Flag(int index) const;
  int CurrentTemplateLevel() const { return m_CurrentLevel; }
  const std::string& CurrentTemplateName() const { return m_CurrentName; }
  // Used by the script runner: a running script is the current template of level 6.
  void SetCurrentTemplate(int level, std::string name);

  // --- Pieces the later code reads

  // The attributes of an entity among the working copies, in model order.
  const std::vector<TAttribute*>& AttributesOf(std::int32_t entityId);
  // The pairs (parent key column, child foreign-key column) of a relationship: the
  // parent's primary key, unique attribute or alternate key items by the key type, each
  // with the child attribute the relationship fed from it (none when there is none).
  std::vector<std::pair<TAttribute*, TAttribute*>> RelationKeyPairs(const TRelace& relation);

 private:
  class TMacroArgs;
  using THandler = std::string (TGenerator::*)(const TMacroArgs& args);
  struct TMacroEntry {
    int Args;          // required count; -1: the handler checks it itself
    THandler Handler;  // none: the macro cannot run yet (see MacroTable)
  };
  struct TFound {
    const TTemplate* Template = nullptr;
    int Level = tlError;
    std::string Name;  // none found: the name searched (the current name for INHERITED)
  };
  static const std::unordered_map<std::string, TMacroEntry>& MacroTable();
  // A macro call text split and its macro found, kept for the next call of the same text
  // and with the calculator step that makes the call.
  struct TReadCall {
    TMacroCall Call;
    std::string Name;                    // upper case
    const TMacroEntry* Entry = nullptr;  // none: handled nowhere
    char Delimiter = '\0';               // the string delimiter the text was split with
    // The steps of each argument, read on first use with the delimiter beside them.
    struct TArgProgram {
      std::shared_ptr<const TCalcProgram> Program;
      char Delimiter = '\0';
    };
    mutable std::vector<TArgProgram> Programs;
    // VARIABLE: the text its argument gave last, read as a line of text mode. Not owned:
    // the line may call this very macro again, and owning it would make a cycle.
    mutable std::string LastText;
    mutable std::weak_ptr<const tsablona::TReadLine> LastLine;
  };
  // The arguments of the macro call being run: their texts as written and their steps.
  class TMacroArgs {
   public:
    TMacroArgs(const TReadCall& call, tsablona& sablona) : m_Call(call), m_Sablona(sablona) {}
    const std::string& operator[](std::size_t i) const { return m_Call.Call.Arguments[i]; }
    std::size_t size() const { return m_Call.Call.Arguments.size(); }
    const std::vector<std::string>& Texts() const { return m_Call.Call.Arguments; }
    // The steps of argument i, read once for the call text. The caller holds them while
    // it evaluates them: a nested call of the same text may read them anew.
    std::shared_ptr<const TCalcProgram> Program(std::size_t i) const;
    // A text the call's argument gave, read as a line of text mode; the line read last is
    // kept, as a VARIABLE call mostly gives the same text.
    std::shared_ptr<const tsablona::TReadLine> LineOf(const std::string& text) const;

   private:
    const TReadCall& m_Call;
    tsablona& m_Sablona;
  };
  std::shared_ptr<const TReadCall> ReadCall(const std::string& callText);
  // A macro call made by a calculator step; what was read of the call is kept in the step.
  std::string MacroStep(const TCalcStep& step);
  std::string RunCall(const TReadCall& read);
  static constexpr std::size_t kMaxReadCalls = 20000;
  std::unordered_map<std::string, std::shared_ptr<const TReadCall>> m_ReadCalls;
  char m_ReadCallsDelimiter = '\0';

  // A template, MACRO or VARIABLE being expanded, innermost last; it names the culprit
  // when expansions nest too deep.
  struct TActive {
    const char* Kind;
    std::string Name;
  };
  class TActiveExpansion {
   public:
    TActiveExpansion(TGenerator& gen, const char* kind, std::string name);
    ~TActiveExpansion();
    TActiveExpansion(const TActiveExpansion&) = delete;
    TActiveExpansion& operator=(const TActiveExpansion&) = delete;

   private:
    TGenerator& m_Gen;
  };
  std::string NestingCulprit() const;

  std::string Macro(const std::string& callText);
  void CheckAbort();
  // Template lookup from a plain name or INHERITED; sets the current template.
  TFound LookupTemplate(const std::string& name, TEntity* table);
  const TTemplate* LookupScriptTemplate(const std::string& name);
  std::string RunScript(const std::string& name, std::string language, const std::string& procedure,
                        const std::vector<std::string>* extra);
  std::string ResolveFileName(const std::string& name) const;
  // The resolved name when it lies in a trusted folder; ECalcError otherwise.
  std::string TrustedFileName(const std::string& name) const;
  void RebuildIndexes();

  std::string Permission(const std::string& argument, bool ofRole, int objectKind);

  // Loop driver: First/Next, Body, Between/Last for each of n objects.
  template <class T, class SetContext>
  std::string Loop(const std::vector<T*>& objects, const TMacroArgs& args, std::size_t firstArg,
                   SetContext setContext);

  // Macros (argument texts as written).
  std::string MacroForTable(const TMacroArgs& a);
  std::string MacroForTableR(const TMacroArgs& a);
  std::string MacroForCol(const TMacroArgs& a);
  std::string MacroForPKCol(const TMacroArgs& a);
  std::string MacroForPFKCol(const TMacroArgs& a);
  std::string MacroForAlterKey(const TMacroArgs& a);
  std::string MacroForAlterKeyCol(const TMacroArgs& a);
  std::string MacroForIndex(const TMacroArgs& a);
  std::string MacroForIndexCol(const TMacroArgs& a);
  std::string MacroForParent(const TMacroArgs& a);
  std::string MacroForChild(const TMacroArgs& a);
  std::string MacroForRelPK(const TMacroArgs& a);
  std::string MacroForDict(const TMacroArgs& a);
  std::string MacroForTrigger(const TMacroArgs& a);
  std::string MacroForTriggerR(const TMacroArgs& a);
  std::string MacroForTableTrigger(const TMacroArgs& a);
  std::string MacroForProcedure(const TMacroArgs& a);
  std::string MacroForProcedureR(const TMacroArgs& a);
  std::string MacroForView(const TMacroArgs& a);
  std::string MacroForViewR(const TMacroArgs& a);
  // Triggers, views or procedures of the model that take part in generation, in model
  // order or reversed; triggers only when they belong to no table.
  std::vector<TTrigger*> TextsOfKind(std::uint8_t type, bool reversed) const;
  std::string MacroForRole(const TMacroArgs& a);
  std::string MacroForUser(const TMacroArgs& a);
  std::string MacroForTextObject(const TMacroArgs& a);
  std::string MacroPermissTableRole(const TMacroArgs& a);
  std::string MacroPermissTableUser(const TMacroArgs& a);
  std::string MacroPermissProcedureRole(const TMacroArgs& a);
  std::string MacroPermissProcedureUser(const TMacroArgs& a);
  std::string MacroPermissViewRole(const TMacroArgs& a);
  std::string MacroPermissViewUser(const TMacroArgs& a);
  std::string MacroUserRoleUser(const TMacroArgs& a);
  std::string MacroIff(const TMacroArgs& a);
  std::string MacroEvalCheck2(const TMacroArgs& a);
  std::string MacroSetFlag(const TMacroArgs& a);
  std::string MacroTemplate(const TMacroArgs& a);
  std::string MacroTemplate2(const TMacroArgs& a);
  std::string MacroMacro(const TMacroArgs& a);
  std::string MacroMacro2(const TMacroArgs& a);
  std::string MacroVariable(const TMacroArgs& a);
  std::string MacroIncludeFromFile(const TMacroArgs& a);
  std::string MacroTemplateFromFile(const TMacroArgs& a);
  std::string MacroTemplateToFile(const TMacroArgs& a);
  std::string MacroScript(const TMacroArgs& a);
  std::string MacroVbScript(const TMacroArgs& a);
  std::string MacroJScript(const TMacroArgs& a);
  std::string MacroScriptLang(const TMacroArgs& a);
  std::string MacroScriptProc(const TMacroArgs& a);

  TModel& m_Model;
  TGenWorkingLists m_Lists;
  TTemplateLevels m_ModelTemplates;
  const ITemplateSource* m_Templates = nullptr;
  IScriptRunner* m_ScriptRunner = nullptr;
  std::string m_LanguageWin = "---";
  tsablona m_Sablona;
  TGenContext m_Context;
  std::array<bool, kFlagCount> m_Flags{};
  int m_CurrentLevel = tlError;
  std::string m_CurrentName;
  std::string m_OutputFileName;
  std::string m_Folder;
  std::vector<TActive> m_Active;
  std::vector<std::string> m_AllowedFolders;

  // Attributes per entity ID over the working copies, rebuilt by CopyModelLists.
  std::unordered_map<std::int32_t, std::vector<TAttribute*>> m_AttributesByEntity;
  // Relationships per entity ID (as parent or child, once each), in model order, and
  // alternate key items per key ID, over the working copies.
  std::unordered_map<std::int32_t, std::vector<TRelace*>> m_RelationsByEntity;
  std::unordered_map<std::int32_t, std::vector<TAlterKeyItem*>> m_AlterKeyItemsByKey;

 public:
  // The relationships of an entity (as parent or child) among the working copies.
  const std::vector<TRelace*>& RelationsOf(std::int32_t entityId) const;
  // The items of an alternate key among the working copies, in model order.
  const std::vector<TAlterKeyItem*>& AlterKeyItemsOf(std::int32_t alterKeyId) const;
};
