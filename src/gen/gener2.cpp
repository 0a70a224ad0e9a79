/*
 * Expands template-language text into script text by routing a tsablona calculator's variable,
 * macro, message and nesting hooks back into the generator. The first time a macro call text is
 * seen it is split, upper-cased and matched against MacroTable, and the result is cached. After
 * that, RunCall checks for a user abort, runs OnBeforeMacro, checks the argument count and calls
 * the member handler. TEMPLATE and MACRO go through LookupTemplate, which moves the current level
 * and name that INHERITED later searches from. They also push a TActiveExpansion so that
 * NestingCulprit can name a self-calling template. CopyModelLists must run before the loop macros
 * so that they have working copies and indexes to walk.
 */
#include "gen/gener2.h"

#include <cmath>
#include <filesystem>

#include "core/ModelDefinition.h"
#include "core/tools.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

// m_Templates starts at the generator's own wrapper of the model's templates. The hooks below
// capture this, so the generator must stay at its address, which is why copying is deleted.
TGenerator::TGenerator(TModel& model) : m_Model(model) {
  m_ModelTemplates.SetModelTemplates(&model.Templates);
  m_Templates = &m_ModelTemplates;
  m_Sablona.OnVariableStep = [this](const TCalcStep& step, TZasobnik& stack) {
    // A set OnVariableStep wins. With neither hook set the variable is reported as unknown
    // (false).
    if (OnVariableStep) return OnVariableStep(step, stack);
    return OnVariable && OnVariable(step.Text, stack);
  };
  m_Sablona.OnMacro = [this](const std::string& callText) { return Macro(callText); };
  m_Sablona.OnMacroStep = [this](const TCalcStep& step) { return MacroStep(step); };
  m_Sablona.OnMessage = [this](const std::string& text) {
    if (OnMessage) OnMessage(text);
  };
  m_Sablona.OnNestingCulprit = [this] { return NestingCulprit(); };
}

// --- Nesting

TGenerator::TActiveExpansion::TActiveExpansion(TGenerator& gen, const char* kind, std::string name)
    : m_Gen(gen) {
  // The destructor pops the entry even when the expansion throws, so m_Active always mirrors the
  // current nesting.
  m_Gen.m_Active.push_back({kind, std::move(name)});
}

TGenerator::TActiveExpansion::~TActiveExpansion() {
  m_Gen.m_Active.pop_back();
}

// The innermost template, macro or variable that is already being expanded further out.
std::string TGenerator::NestingCulprit() const {
  // Walks from the innermost entry outward and reports the first one that repeats an outer entry
  // of the same kind and name (case-insensitive). For example, [Template A, Macro B, Template A]
  // gives "Template "A" calls itself". With no repeat the result is an empty string.
  for (std::size_t i = m_Active.size(); i-- > 0;) {
    for (std::size_t j = 0; j < i; ++j) {
      // Kind is a const char*, so string_view compares the text rather than the pointer.
      if (std::string_view(m_Active[j].Kind) == m_Active[i].Kind &&
          SameText(m_Active[j].Name, m_Active[i].Name)) {
        return Format("%s \"%s\" calls itself", m_Active[i].Kind, m_Active[i].Name);
      }
    }
  }
  return {};
}

void TGenerator::SelectAllEntities() {
  // Cleared first so that repeated calls do not add the entities twice.
  SelectedObjects.clear();
  for (TEntity* e : m_Model.Entities) SelectedObjects.push_back(e);
}

void TGenerator::CopyModelLists() {
  m_Templates->TemplatesChanged();
  // Resetting the lists keeps a second call from appending duplicates.
  m_Lists = TGenWorkingLists();
  for (TEntity* o : m_Model.Entities) m_Lists.Entities.push_back(o);
  for (TAttribute* o : m_Model.Attributes) m_Lists.Attributes.push_back(o);
  for (TAlterKey* o : m_Model.AlterKeys) m_Lists.AlterKeys.push_back(o);
  for (TAlterKeyItem* o : m_Model.AlterKeyItems) m_Lists.AlterKeyItems.push_back(o);
  for (TIndex* o : m_Model.Indexes) m_Lists.Indexes.push_back(o);
  for (TIndex_Item* o : m_Model.IndexItems) m_Lists.IndexItems.push_back(o);
  for (TRelace* o : m_Model.Relations) m_Lists.Relations.push_back(o);
  // The per-entity and per-key maps point into the fresh copies, so they are rebuilt only after
  // every list is filled.
  RebuildIndexes();
}

void TGenerator::SetTemplateSource(const ITemplateSource* source) {
  // Passing null goes back to the model's own templates.
  m_Templates = source ? source : &m_ModelTemplates;
}

void TGenerator::SetDelimiterFrom(const IModelDefinition& definition) {
  // A definition that gives no delimiter leaves the current one in place.
  if (const std::optional<char> delimiter = definition.TemplateDelimiter()) {
    m_Sablona.Delimiter = *delimiter;
  }
}

void TGenerator::SetOutputFileName(const std::string& fileName) {
  m_OutputFileName = fileName;
  // For a bare name such as "script.sql", parent_path is empty, so the folder becomes an empty
  // string.
  m_Folder = std::filesystem::path(fileName).parent_path().string();
}

bool TGenerator::Flag(int index) const {
  // Flags are numbered 1 to 10 and stored at 0 to 9. For example, Flag(1) reads m_Flags[0], while
  // 0 and 11 give false.
  if (index < 1 || index > kFlagCount) return false;
  return m_Flags[static_cast<std::size_t>(index - 1)];
}

void TGenerator::SetCurrentTemplate(int level, std::string name) {
  m_CurrentLevel = level;
  m_CurrentName = std::move(name);
}

// --- Expansion

std::string TGenerator::Expand(const std::string& text) {
  return m_Sablona.Expand(text);
}

std::string TGenerator::ExpandLine(const std::string& text) {
  return m_Sablona.ExpandLine(text);
}

std::optional<std::string> TGenerator::Run(const std::string& text) {
  try {
    // Only EGeneratorStop is swallowed; ECalcError still propagates to the caller.
    return Expand(text);
  } catch (const EGeneratorStop&) {
    return std::nullopt;
  }
}

std::string TGenerator::ExpandTemplate(const std::string& name, TEntity* table) {
  const TFound found = LookupTemplate(name, table);
  if (!found.Template) throw ECalcError(Format("Template %s doesn't exist", found.Name));
  // Pushed after the lookup, so the nesting stack holds the found template's own name.
  const TActiveExpansion active(*this, "Template", found.Template->Name);
  try {
    return m_Sablona.ExpandText(found.Template->Value);
  } catch (ECalcError& e) {
    // Adds one trace line naming the level category and template, then rethrows the same exception
    // object.
    e.AppendTrace(Format("Template: %s.%S", CalcCategoryName(found.Level), found.Template->Name));
    throw;
  }
}

// --- Template lookup

// A plain name is searched from the entity templates of the table down to the system
// templates. "INHERITED" searches the current template's name one level below the
// current level only. The hit becomes the current template; nothing restores the
// previous one when a nested expansion returns.
TGenerator::TFound TGenerator::LookupTemplate(const std::string& name, TEntity* table) {
  const bool inherited = SameText(name, "INHERITED");
  const std::string& wanted = inherited ? m_CurrentName : name;
  TFound found;
  const auto search = [&](int level) {
    // Entity templates need a table; without one, this level is skipped.
    if (level == tlEntity && !table) return false;
    const auto accept = [&](const TTemplate& t) {
      if (!t.Enabled) return false;
      // At entity level a template counts only if it belongs to the given table through IdParent.
      return level != tlEntity || t.IdParent == table->ID;
    };
    if (const TTemplate* t = m_Templates->FindNamed(level, wanted, accept)) {
      found.Template = t;
      found.Level = level;
      return true;
    }
    return false;
  };
  if (inherited) {
    search(m_CurrentLevel - 1);
  } else {
    // Searches from tlEntity down to tlSystem and stops at the first hit, so a more specific level
    // shadows the ones below it.
    for (int level = tlEntity; level >= tlSystem; --level) {
      if (search(level)) break;
    }
  }
  if (found.Template) {
    m_CurrentLevel = found.Level;
    // INHERITED keeps the name and only lowers the level. If X is current at level 4 and INHERITED
    // finds X at level 3, the next INHERITED searches level 2.
    if (!inherited) m_CurrentName = found.Template->Name;
  } else {
    // Name is filled only on a miss, for the caller's error message.
    found.Name = Trim(wanted);
  }
  return found;
}

// --- Macro dispatch

void TGenerator::CheckAbort() {
  IUserInteraction& ui = UserInteraction();
  if (!ui.AbortRequested()) return;
  // The request is cleared before asking, so answering No continues and the prompt comes back only
  // on a new request.
  ui.SetAbortRequested(false);
  if (ui.ShowMessage(TMessageKind::Confirmation, "Abort script generating ?", mbYes | mbNo) ==
      TModalResult::Yes) {
    throw EGeneratorStop(EGeneratorStop::TReason::UserAbort);
  }
}

std::shared_ptr<const TGenerator::TReadCall> TGenerator::ReadCall(const std::string& callText) {
  // Split results depend on the delimiter, so a changed delimiter empties the cache. Reaching
  // kMaxReadCalls entries also empties it, which bounds memory.
  if (m_ReadCallsDelimiter != m_Sablona.Delimiter || m_ReadCalls.size() >= kMaxReadCalls) {
    m_ReadCalls.clear();
    m_ReadCallsDelimiter = m_Sablona.Delimiter;
  }
  auto found = m_ReadCalls.find(callText);
  if (found == m_ReadCalls.end()) {
    auto read = std::make_shared<TReadCall>();
    read->Call = SplitMacroCall(callText, m_Sablona.Delimiter);
    read->Delimiter = m_Sablona.Delimiter;
    // One slot per argument; each argument is compiled lazily in TMacroArgs::Program.
    read->Programs.resize(read->Call.Arguments.size());
    // The name is upper-cased so that macro lookup ignores case against the upper-case keys of
    // MacroTable. Unknown names leave Entry null.
    read->Name = UpperAscii(read->Call.Name);
    const auto& table = MacroTable();
    const auto it = table.find(read->Name);
    if (it != table.end()) read->Entry = &it->second;
    // Entries are shared so that step memos keep them alive after the cache is cleared.
    found = m_ReadCalls.emplace(callText, std::move(read)).first;
  }
  return found->second;
}

std::string TGenerator::Macro(const std::string& callText) {
  const std::shared_ptr<const TReadCall> read = ReadCall(callText);
  return RunCall(*read);
}

std::string TGenerator::MacroStep(const TCalcStep& step) {
  const auto* kept = static_cast<const TReadCall*>(step.Memo.get());
  // The memo is reused unless it is missing or was split with a different delimiter.
  if (!kept || kept->Delimiter != m_Sablona.Delimiter) step.Memo = ReadCall(step.Text);
  // Held here as well: a nested expansion may read the step again and replace its memo.
  const std::shared_ptr<const void> memo = step.Memo;
  return RunCall(*static_cast<const TReadCall*>(memo.get()));
}

std::string TGenerator::RunCall(const TReadCall& read) {
  CheckAbort();
  if (OnBeforeMacro) OnBeforeMacro();
  if (!read.Entry) return {};  // registered with the calculator, handled nowhere
  const TMacroEntry& entry = *read.Entry;
  const int given = static_cast<int>(read.Call.Arguments.size());
  // An Args of -1 skips this check. For example, IFF given 2 arguments raises "Macro IFF has 2
  // parameters, should have 3".
  if (entry.Args >= 0 && given != entry.Args) {
    throw ECalcError(m_CurrentLevel, "Macro %s has %d parameters, should have %d", read.Name, given,
                     entry.Args);
  }
  return (this->*entry.Handler)(TMacroArgs(read, m_Sablona));
}

std::shared_ptr<const TCalcProgram> TGenerator::TMacroArgs::Program(std::size_t i) const {
  TReadCall::TArgProgram& kept = m_Call.Programs[i];
  // Compiles the argument on first use and again when the delimiter has changed since it was
  // compiled.
  if (!kept.Program || kept.Delimiter != m_Sablona.Delimiter) {
    kept.Program = m_Sablona.ProgramOf(m_Call.Call.Arguments[i]);
    kept.Delimiter = m_Sablona.Delimiter;
  }
  return kept.Program;
}

std::shared_ptr<const tsablona::TReadLine> TGenerator::TMacroArgs::LineOf(
    const std::string& text) const {
  std::shared_ptr<const tsablona::TReadLine> line = m_Call.LastLine.lock();
  // The weak reference fails once no one else holds the line, and the line is then read again, as
  // it also is for a different text.
  if (!line || m_Call.LastText != text) {
    line = m_Sablona.LineOf(text);
    m_Call.LastLine = line;
    m_Call.LastText = text;
  }
  return line;
}

const std::unordered_map<std::string, TGenerator::TMacroEntry>& TGenerator::MacroTable() {
  // The map is built once on first call. Each number is the required argument count that RunCall
  // checks.
  static const std::unordered_map<std::string, TMacroEntry> kTable = {
      {"FORTABLE", {5, &TGenerator::MacroForTable}},
      {"FORTABLER", {5, &TGenerator::MacroForTableR}},
      {"FORCOL", {5, &TGenerator::MacroForCol}},
      {"FORPKCOL", {5, &TGenerator::MacroForPKCol}},
      {"FORPFKCOL", {5, &TGenerator::MacroForPFKCol}},
      {"FORALTERKEY", {5, &TGenerator::MacroForAlterKey}},
      {"FORALTERKEYCOL", {5, &TGenerator::MacroForAlterKeyCol}},
      {"FORINDEX", {5, &TGenerator::MacroForIndex}},
      {"FORINDEXCOL", {5, &TGenerator::MacroForIndexCol}},
      {"FORPARENT", {5, &TGenerator::MacroForParent}},
      {"FORCHILD", {5, &TGenerator::MacroForChild}},
      {"FORRELPK", {5, &TGenerator::MacroForRelPK}},
      {"FORDICT", {5, &TGenerator::MacroForDict}},
      {"FORTRIGGER", {5, &TGenerator::MacroForTrigger}},
      {"FORTRIGGERR", {5, &TGenerator::MacroForTriggerR}},
      {"FORTABLETRIGGER", {5, &TGenerator::MacroForTableTrigger}},
      {"FORPROCEDURE", {5, &TGenerator::MacroForProcedure}},
      {"FORPROCEDURER", {5, &TGenerator::MacroForProcedureR}},
      {"FORVIEW", {5, &TGenerator::MacroForView}},
      {"FORVIEWR", {5, &TGenerator::MacroForViewR}},
      {"FORTEXTOBJECT", {6, &TGenerator::MacroForTextObject}},
      {"FORROLE", {5, &TGenerator::MacroForRole}},
      {"FORUSER", {5, &TGenerator::MacroForUser}},
      {"PERMISSTABLEROLE", {1, &TGenerator::MacroPermissTableRole}},
      {"PERMISSTABLEUSER", {1, &TGenerator::MacroPermissTableUser}},
      {"PERMISSPROCEDUREROLE", {1, &TGenerator::MacroPermissProcedureRole}},
      {"PERMISSPROCEDUREUSER", {1, &TGenerator::MacroPermissProcedureUser}},
      {"PERMISSVIEWROLE", {1, &TGenerator::MacroPermissViewRole}},
      {"PERMISSVIEWUSER", {1, &TGenerator::MacroPermissViewUser}},
      {"USERROLEUSER", {1, &TGenerator::MacroUserRoleUser}},
      {"IFF", {3, &TGenerator::MacroIff}},
      {"EVALCHECK2", {1, &TGenerator::MacroEvalCheck2}},
      {"SETFLAG", {2, &TGenerator::MacroSetFlag}},
      {"TEMPLATE", {1, &TGenerator::MacroTemplate}},
      {"TEMPLATE2", {1, &TGenerator::MacroTemplate2}},
      {"MACRO", {1, &TGenerator::MacroMacro}},
      {"MACRO2", {1, &TGenerator::MacroMacro2}},
      {"VARIABLE", {1, &TGenerator::MacroVariable}},
      {"INCLUDEFROMFILE", {1, &TGenerator::MacroIncludeFromFile}},
      {"TEMPLATEFROMFILE", {2, &TGenerator::MacroTemplateFromFile}},
      {"TEMPLATETOFILE", {2, &TGenerator::MacroTemplateToFile}},
      {"SCRIPT", {1, &TGenerator::MacroScript}},
      {"VBSCRIPT", {1, &TGenerator::MacroVbScript}},
      {"JSCRIPT", {1, &TGenerator::MacroJScript}},
      {"SCRIPTLANG", {2, &TGenerator::MacroScriptLang}},
      {"SCRIPTPROC", {-1, &TGenerator::MacroScriptProc}},
  };
  return kTable;
}

// --- Macros that include or evaluate texts

std::string TGenerator::MacroIff(const TMacroArgs& a) {
  // The condition of argument 0 picks argument 1 or 2, and only the chosen branch is evaluated.
  return m_Sablona.Expand(*a.Program(m_Sablona.Condition(*a.Program(0)) ? 1 : 2));
}

std::string TGenerator::MacroSetFlag(const TMacroArgs& a) {
  const tpromenna number = m_Sablona.Evaluate(*a.Program(0));
  if (number.Kind != TValueKind::Real) throw ECalcError("Flag order must be of numerical type.");
  // Truncates toward zero: 3.7 becomes 3 and sets m_Flags[2], while 0.5 becomes 0 and is rejected.
  const double index = std::trunc(number.Real);
  // Written negated so that NaN, for which every comparison is false, is also rejected. It then
  // shows as 0 in the message.
  if (!(index >= 1 && index <= kFlagCount)) {
    // Far-out values are clamped only for the message's integer.
    const long long shown = std::fabs(index) < 1e15 ? static_cast<long long>(index) : 0;
    throw ECalcError(Format("Flag index %d out of bounds.", shown));
  }
  // The value argument is evaluated only after the index has passed the check.
  m_Flags[static_cast<std::size_t>(index) - 1] = m_Sablona.Condition(*a.Program(1));
  return {};
}

std::string TGenerator::MacroTemplate(const TMacroArgs& a) {
  // Looks up against the current context table, so entity templates of that table are found first.
  return ExpandTemplate(a[0], m_Context.Table);
}

std::string TGenerator::MacroTemplate2(const TMacroArgs& a) {
  // Expands the argument text itself as one line of text mode, with no template lookup.
  return ExpandLine(a[0]);
}

std::string TGenerator::MacroMacro(const TMacroArgs& a) {
  // Uses the same lookup as TEMPLATE, so it also moves the current template. The found template's
  // lines are joined and expanded in expression mode.
  const TFound found = LookupTemplate(a[0], m_Context.Table);
  if (!found.Template) throw ECalcError(Format("Macro %s doesn't exist", found.Name));
  const TActiveExpansion active(*this, "Macro", found.Template->Name);
  try {
    return Expand(JoinLines(found.Template->Value));
  } catch (ECalcError& e) {
    e.AppendTrace("Makro: " + found.Template->Name);
    throw;
  }
}

std::string TGenerator::MacroMacro2(const TMacroArgs& a) {
  // Evaluates the argument's compiled steps in expression mode.
  return m_Sablona.Expand(*a.Program(0));
}

std::string TGenerator::MacroVariable(const TMacroArgs& a) {
  // The trimmed argument as written is the name checked for self-nesting.
  const TActiveExpansion active(*this, "Variable", Trim(a[0]));
  // The argument's value is read as a text-mode line. The local shared_ptr keeps that line alive
  // while it expands, because the call caches it only weakly.
  const std::shared_ptr<const tsablona::TReadLine> line = a.LineOf(m_Sablona.Expand(*a.Program(0)));
  return m_Sablona.ExpandLine(*line);
}
