// The shipped definitions: every template of every database is well formed (checked
// without expanding anything), names only known macros, functions, templates and
// variables, and every type reference of a definition stays inside that definition.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "core/DataType.h"
#include "core/Template.h"
#include "core/UserEdit.h"
#include "core/tools.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionFiles.h"
#include "dbdef/ListSady.h"
#include "gen/MacroCall.h"
#include "gen/compil4.h"
#include "tools/DefinitionSources.h"

namespace fs = std::filesystem;

namespace {

// Macros with their argument counts (-1: two or more).
const std::map<std::string, int> kMacros = {{"FORTABLE", 5},
                                            {"FORTABLER", 5},
                                            {"FORCOL", 5},
                                            {"FORPKCOL", 5},
                                            {"FORPFKCOL", 5},
                                            {"FORALTERKEY", 5},
                                            {"FORALTERKEYCOL", 5},
                                            {"FORINDEX", 5},
                                            {"FORINDEXCOL", 5},
                                            {"FORPARENT", 5},
                                            {"FORCHILD", 5},
                                            {"FORRELPK", 5},
                                            {"FORDICT", 5},
                                            {"FORTRIGGER", 5},
                                            {"FORTRIGGERR", 5},
                                            {"FORTABLETRIGGER", 5},
                                            {"FORPROCEDURE", 5},
                                            {"FORPROCEDURER", 5},
                                            {"FORVIEW", 5},
                                            {"FORVIEWR", 5},
                                            {"FORTEXTOBJECT", 6},
                                            {"FORROLE", 5},
                                            {"FORUSER", 5},
                                            {"PERMISSTABLEROLE", 1},
                                            {"PERMISSTABLEUSER", 1},
                                            {"PERMISSPROCEDUREROLE", 1},
                                            {"PERMISSPROCEDUREUSER", 1},
                                            {"PERMISSVIEWROLE", 1},
                                            {"PERMISSVIEWUSER", 1},
                                            {"USERROLEUSER", 1},
                                            {"IFF", 3},
                                            {"EVALCHECK2", 1},
                                            {"SETFLAG", 2},
                                            {"TEMPLATE", 1},
                                            {"TEMPLATE2", 1},
                                            {"MACRO", 1},
                                            {"MACRO2", 1},
                                            {"VARIABLE", 1},
                                            {"INCLUDEFROMFILE", 1},
                                            {"TEMPLATEFROMFILE", 2},
                                            {"TEMPLATETOFILE", 2},
                                            {"SCRIPT", 1},
                                            {"VBSCRIPT", 1},
                                            {"JSCRIPT", 1},
                                            {"SCRIPTLANG", 2},
                                            {"SCRIPTPROC", -1}};

// The context variables the generator offers.
const std::set<std::string> kContextVariables = [] {
  // The set is built once, during static initialization, from several space-separated groups of
  // names. Each group's spaces are turned into ';' before SplitList breaks it into single names,
  // and all names are upper case because Name looks up upper-cased identifiers.
  std::set<std::string> s;
  for (const char* list :
       {"PROJECTNAME MODELNAME AUTHORNAME COMPANY VERSION CREATEDDATE MODIFIEDDATE DATABASETYPE "
        "DATE TIME NOW HTMLFILENAME HTMLDIRECTORY HTMLIMAGESDIRECTORY BEFORESCRIPT AFTERSCRIPT "
        "FLAG1 FLAG2 FLAG3 MODEL TR C6 C1 C2 C3 C4 C5 LINDEXEXIST",
        "LTABLEGENER LDROPTABLEGENER LPKGENER LINDEXGENER LDROPINDEXGENER LREFINTEGGENER "
        "LTRIGGERSGENER LDROPTRIGGERGENER LTRIGGERSUSERGENER LDROPTRIGGERSLISTGENER LDOMAINGENER "
        "LDROPDOMAINGENER LALTERKEYSGENER LPROCEDURESGENER LDROPPROCEDURESGENER LVIEWSGENER "
        "LDROPVIEWSGENER LROLEGENER LROLEPERMISSGENER LUSERPERMISSGENER LUSERTOROLEGENER "
        "LBEFORESCRIPT LAFTERSCRIPT LPKASCONSTRAINT LFKASCONSTRAINT LENTITYOTHERS",
        "LPARUPDRESTDEKL LPARUPDCASCDEKL LPARUPDSETNULLDEKL LPARUPDSETDEFAULTDEKL LPARDELRESTDEKL "
        "LPARDELCASCDEKL LPARDELSETNULLDEKL LPARDELSETDEFAULTDEKL LCHILDINSRESTDEKL "
        "LCHILDUPDRESTDEKL LUPDDEKL LUPDTRIG LDELTRIG LINSTRIG LDELDEKL",
        "TABLENAME ENTNAME CONSTRAINTPKNAME USERTRIGGER ENTITYOTHERS TABLESTORAGE ENTDESCRIPTION "
        "EXISTPK LEXISTSPK TABLE ITABLE",
        "LENTPARUPDREST LENTPARUPDCASC LENTPARUPDSETNULL LENTPARUPDSETDEFAULT LENTPARDELREST "
        "LENTPARDELCASC LENTPARDELSETNULL LENTPARDELSETDEFAULT LENTPARUPD LENTPARDEL "
        "LENTPARUPDTRIG LENTPARDELTRIG LENTCHILDINSREST LENTCHILDUPDREST LENTCHILDINS "
        "LENTCHILDUPD LENTCHILDINSTRIG LENTCHILDUPDTRIG",
        "ATRNAME ATTRNAME COLNAME ATRDESCRIPTION ATTRDESCRIPTION TYPE TYPSQL LENGTH DECIMAL "
        "NOTNULL UNIQUEATR UNIQUEATTR OVERRIDECHECK OVERRIDEDEFAULT DEFAULTVALUE DEFAULT CHECK "
        "CHECKVALUE CONSTRAINT CONSTRAINTCHECK CONSTRAINTDEFAULT CONSTRAINTATRUNIQUE DEF DEF2 "
        "DEF2VALUE DEFVALUE DEFAULTEXIST CHECKEXIST CONSTRAINTEXIST DEFEXIST DEF2EXIST EVALCHECK "
        "USERDATATYPE DICTNAME ATRISDICT ATTRISDICT COLUMN ICOLUMN",
        "DICTDESCRIPTION DEFDICT DEF2DICT DICTTYPE IDICTTYPE ALTERKEYNAME ALTERKEYCONSTRAINTNAME "
        "ALTERKEYKEYS ALTERKEYCOLDESC ALTERKEY ALTERKEYCOL INDEXNAME INDEXEXPR LINDEXEXPR "
        "INDEXFILTER INDEXFILTEREXIST UNIQUE CLUSTERED DESC INDEXSTORAGE INDEXCOLDESC INDEX "
        "INDEXCOL",
        "RELNAME FRELNAME RELDESCRIPTION CARDINALITY PARENTTABLENAME CHILDTABLENAME PARENTKEYS "
        "CHILDKEYS ISPARENT ISCHILD PARUPDNONE PARUPDRESTRICT PARUPDCASCADE PARUPDSETNULL "
        "PARUPDSETDEFAULT PARDELNONE PARDELRESTRICT PARDELCASCADE PARDELSETNULL PARDELSETDEFAULT "
        "CHILDINSNONE CHILDINSRESTRICT CHILDINSSETNULL CHILDINSSETDEFAULT CHILDUPDNONE "
        "CHILDUPDRESTRICT CHILDUPDSETNULL CHILDUPDSETDEFAULT LRELPARNONE LRELPARUPDRESTDEKL "
        "LRELPARUPDCASCDEKL LRELPARUPDSETNULLDEKL LRELPARUPDSETDEFAULTDEKL LRELPARDELRESTDEKL "
        "LRELPARDELCASCDEKL LRELPARDELSETNULLDEKL LRELPARDELSETDEFAULTDEKL LRELCHILDINSRESTDEKL "
        "LRELCHILDUPDRESTDEKL LRELPARUPDDEKL LRELUPDDEKL LRELPARDELDEKL LRELDELDEKL "
        "LRELCHILDUPDDEKL LRELCHILDINSDEKL LRELANYDEKL LRELUPDTRIG LRELDELTRIG LRELINSTRIG "
        "PKPARENTNAME PKCHILDNAME PKCHILDDEFAULTVALUE RELATION IRELATION PARENTTABLE CHILDTABLE",
        "TRIGGERNAME TRIGGER PROCEDURENAME PROCEDURE VIEWNAME VIEW TEXTOBJECTNAME TEXTOBJECT "
        "ITRIGGER IPROCEDURE IVIEW ROLENAME USERNAME USERORROLENAME LROLE LUSER LPERMISSSELECT "
        "LPERMISSINSERT LPERMISSUPDATE LPERMISSDELETE LPERMISSEXEC LPERMISSDRI LUSERROLEUSER"}) {
    // A name listed in more than one group is stored once, since std::set drops duplicates.
    for (const auto& name : SplitList(ReplaceAll(list, " ", ";"))) s.insert(name);
  }
  return s;
}();

// Checks template texts the way the engine reads them, evaluating nothing. Problems are
// collected with the template's name and line.
class TTemplateChecker {
 public:
  // The variable lines are parsed before any check, because Name asks m_Def.FindVariable about
  // every unknown identifier. User-edit names are stored upper-cased to match the upper-cased
  // names that Expression produces. m_Def is kept as a reference, so the definition must outlive
  // the checker.
  TTemplateChecker(TModelDef& def) : m_Def(def) {
    m_Def.Variables.ParseLines();
    for (const TUserEdit* u : def.UserEdits) m_Known.insert(UpperCase(u->Name));
  }

  // Each entry reads "template:line: message" and entries are appended in the order they are
  // found. An empty list means nothing was reported.
  std::vector<std::string> Problems;

  // Line numbers in m_Where start at 1, so the first line of template "t" is reported as "t:1".
  void CheckTemplate(const std::string& name, const TStrings& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      m_Where = name + ":" + std::to_string(i + 1);
      const std::string& line = lines[i];
      // A line that begins with '{' is a condition line. Only the text between that brace and the
      // first '}' is checked as an expression, so `{LTABLEGENER}` checks "LTABLEGENER" and
      // anything after the brace is ignored.
      if (!line.empty() && line[0] == '{') {
        const std::size_t close = line.find('}');
        if (close == std::string::npos) {
          Problem("condition line without }");
          continue;
        }
        // For "{X}", close is 2 and substr(1, 1) yields "X", the text between the braces.
        Expression(line.substr(1, close - 1));
        continue;
      }
      TextLine(line);
    }
  }

  // One line of text mode.
  void TextLine(const std::string& line) {
    for (std::size_t pos = 0; pos < line.size(); ++pos) {
      const char c = line[pos];
      if (c == '%') {
        // For "%TABLENAME%" at pos 0, close is 10 and the expression is "TABLENAME". pos then
        // jumps to the closing % so that it is not read as a new opening.
        const std::size_t close = line.find('%', pos + 1);
        if (close == std::string::npos) return Problem("missing % in \"" + line + "\"");
        Expression(line.substr(pos + 1, close - pos - 1));
        pos = close;
      } else if (c == '{') {
        const std::size_t close = line.find('}', pos + 1);
        if (close == std::string::npos) return Problem("missing } in \"" + line + "\"");
        Expression(line.substr(pos + 1, close - pos - 1));
        pos = close;
      } else if (c == '@') {
        // The macro name after '@' may hold only letters, digits and '_', and it must be followed
        // directly by '('. "@ FORCOL" fails here because no name character follows the '@'.
        std::size_t p = pos + 1;
        while (p < line.size() &&
               (std::isalnum(static_cast<unsigned char>(line[p])) || line[p] == '_'))
          ++p;
        if (p == pos + 1 || p >= line.size() || line[p] != '(')
          return Problem("@ without a macro call in \"" + line + "\"");
        // The call runs to the matching bracket; brackets inside double quotes do not count.
        int depth = 0;
        // Quote state is toggled before the depth is counted, so a ')' inside a double-quoted
        // argument neither closes the call nor underflows the depth.
        bool quoted = false;
        std::size_t q = p;
        // Counting starts at the '(' found after the name, so depth becomes 1 there and the loop
        // stops when it returns to 0. In "@FORCOL('', '', TEMPLATE(Column), ','" the outer bracket
        // never closes, q reaches the end and the macro is reported as incomplete.
        for (; q < line.size(); ++q) {
          if (line[q] == '"') quoted = !quoted;
          if (quoted) continue;
          if (line[q] == '(') ++depth;
          if (line[q] == ')' && --depth == 0) break;
        }
        if (q >= line.size()) return Problem("uncomplete macro in \"" + line + "\"");
        // The substring runs from after '@' through the closing ')'. "@FORCOL(a)" therefore
        // becomes "FORCOL(a)", which Expression treats as a call named FORCOL.
        Expression(line.substr(pos + 1, q - pos));
        pos = q;
      }
    }
  }

  // One expression of the calculator: literals, names, calls, brackets.
  void Expression(const std::string& text) {
    // depth counts only free brackets, such as grouping or those after AND/OR/NOT. Call brackets
    // are consumed whole through MatchingBracket and never reach this counter.
    int depth = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      const char c = text[pos];
      // A single-quoted literal is checked again as a text-mode line, because arguments such as
      // '%COLNAME% %TYPSQL%' carry embedded expressions.
      if (c == '\'') {
        const std::size_t close = text.find('\'', pos + 1);
        if (close == std::string::npos) return Problem("unclosed string in \"" + text + "\"");
        TextLine(text.substr(pos + 1, close - pos - 1));
        pos = close;
      } else if (c == '(') {
        ++depth;
      } else if (c == ')') {
        if (--depth < 0) return Problem("unbalanced ) in \"" + text + "\"");
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        std::size_t end = pos;
        while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) ||
                                     text[end] == '_' || text[end] == '.'))
          ++end;
        const std::string name = UpperCase(text.substr(pos, end - pos));
        std::size_t next = end;
        while (next < text.size() && text[next] == ' ') ++next;
        // AND, OR and NOT followed by '(' are not treated as calls. The '(' then falls to the
        // free-bracket branch and the bracket's contents are scanned as ordinary expression text.
        const bool isOperator = name == "AND" || name == "OR" || name == "NOT";
        if (!isOperator && next < text.size() && text[next] == '(') {
          // Call receives the text from the start of the name through the matching ')', for
          // example "COPY(TABLENAME, 1, 3)".
          const std::size_t close = MatchingBracket(text, next);
          if (close == std::string::npos) return Problem("unbalanced ( in \"" + text + "\"");
          Call(name, text.substr(pos, close - pos + 1));
          pos = close;
        } else {
          Name(name);
          // end points past the identifier and the loop adds one, so end - 1 makes the next
          // character checked the first one after the name.
          pos = end - 1;
        }
      }
    }
    // Reports open brackets that were never closed, once for the whole expression.
    if (depth != 0) Problem("unbalanced ( in \"" + text + "\"");
  }

 private:
  // Returns the index of the ')' that closes the '(' at open, skipping single-quoted strings
  // whole. An unterminated quote or a missing ')' gives npos, so "COPY(TABLENAME, 1, 3" is
  // reported as an unbalanced '('.
  static std::size_t MatchingBracket(const std::string& text, std::size_t open) {
    int depth = 0;
    for (std::size_t p = open; p < text.size(); ++p) {
      if (text[p] == '\'') {
        p = text.find('\'', p + 1);
        // find returned npos here, and that is passed straight up as the not-found result.
        if (p == std::string::npos) return p;
      } else if (text[p] == '(') {
        ++depth;
      } else if (text[p] == ')' && --depth == 0) {
        return p;
      }
    }
    return std::string::npos;
  }

  // Names outside kMacros must be functions the calculator knows. Their argument text, without the
  // outer brackets, is then checked as one expression. Macros instead have their arguments split
  // and counted.
  void Call(const std::string& name, const std::string& callText) {
    auto macro = kMacros.find(name);
    if (macro == kMacros.end()) {
      if (!m_Calc.FindFunction(name)) return Problem("unknown function " + name);
      const std::size_t open = callText.find('(');
      // The call text ends with ')', so the length minus open minus 2 keeps exactly the text
      // between the brackets.
      Expression(callText.substr(open + 1, callText.size() - open - 2));
      return;
    }
    // The arguments are split with '\'' as the quote character, so commas inside quoted arguments
    // do not split them.
    const TMacroCall call = SplitMacroCall(callText, '\'');
    const int given = static_cast<int>(call.Arguments.size());
    // A count of -1 in kMacros means at least two arguments. "FORCOL('', '', '%COLNAME%', ',')"
    // gives 4 where 5 are needed and is reported.
    if (macro->second >= 0 ? given != macro->second : given < 2)
      return Problem("macro " + name + " has " + std::to_string(given) + " arguments");
    // For TEMPLATE and MACRO, the first argument must name a template of this definition. It is
    // reported only when neither FindByName nor the case-insensitive scan in FindTemplate finds
    // it.
    if (name == "TEMPLATE" || name == "MACRO") {
      if (!m_Def.Templates.FindByName(Trim(call.Arguments[0])) && !FindTemplate(call.Arguments[0]))
        Problem("no template " + Trim(call.Arguments[0]));
      return;
    }
    // TEMPLATE2's argument is read as text, so its embedded %...% and @ markers are checked.
    if (name == "TEMPLATE2") return TextLine(call.Arguments[0]);
    // Every argument of any other macro is checked as an expression. Quoted arguments therefore go
    // through the quote branch into TextLine.
    for (const auto& a : call.Arguments) Expression(a);
  }

  // Compares names with SameText, so a reference matches whatever the case, after its surrounding
  // spaces are trimmed.
  bool FindTemplate(const std::string& name) const {
    for (const TTemplate* t : m_Def.Templates)
      if (SameText(t->Name, Trim(name))) return true;
    return false;
  }

  // Names are accepted in order: operators and calculator constants, context variables, user-edit
  // names, the definition's own variables, and finally a dotted name whose part before the first
  // dot is a context variable. So "TABLE.X" is accepted because of TABLE.
  void Name(const std::string& name) {
    // Operators and the calculator's own constants.
    for (const char* own : {"AND", "OR", "NOT", "TRUE", "FALSE", "CR", "TB"})
      if (name == own) return;
    if (kContextVariables.count(name) || m_Known.count(name)) return;
    if (m_Def.FindVariable(name)) return;
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos && kContextVariables.count(name.substr(0, dot))) return;
    Problem("unknown variable " + name);
  }

  // Each problem is prefixed with m_Where, the template name and line of the line being checked.
  void Problem(const std::string& what) { Problems.push_back(m_Where + ": " + what); }

  TModelDef& m_Def;
  // Used only to ask whether a function name exists. Nothing is ever evaluated with it.
  TCalc m_Calc;
  std::set<std::string> m_Known;
  // Set by CheckTemplate for each line, so problems found in nested expressions still point at
  // their source line.
  std::string m_Where;
};

// All tests of this fixture share one loaded list of definitions, built once per suite rather than
// per test.
class ShippedDefinitions : public ::testing::Test {
 protected:
  // The definitions are loaded once for the whole suite. users receives whatever
  // LoadAllDefinitions gathers for the user file and is discarded when setup returns.
  static void SetUpTestSuite() {
    s_Defs = new tlist_sady;
    TCustomList_Sady users;
    TDefinitionLoadOptions o;
    o.DefinitionFile = VELTRAND_SHIPPED_QDF;
    // The user file points at a fixed name under the temporary directory, so only the shipped
    // file's definitions are expected in s_Defs.
    o.UserDefinitionFile = (fs::temp_directory_path() / "veltrand_no_such_user_file.qut").string();
    LoadAllDefinitions(o, *s_Defs, users);
  }
  // s_Defs is a raw owning pointer, so it is freed here and reset so that no later use sees a
  // dangling list.
  static void TearDownTestSuite() {
    delete s_Defs;
    s_Defs = nullptr;
  }
  static tlist_sady* s_Defs;
};
tlist_sady* ShippedDefinitions::s_Defs = nullptr;

// The order is checked as well as the names, because SwitchesFollowTheDatabases indexes the list
// 0, 1, 2 as PostgreSQL, MariaDB and SQLite.
TEST_F(ShippedDefinitions, HoldTheThreeDatabases) {
  std::vector<std::string> names;
  for (TModelDef* def : *s_Defs) names.push_back(def->Name);
  EXPECT_EQ((std::vector<std::string>{"PostgreSQL 15", "MariaDB 10.11 / MySQL 8", "SQLite 3"}),
            names);
}

TEST_F(ShippedDefinitions, EveryTemplateIsWellFormed) {
  for (TModelDef* def : *s_Defs) {
    // Each definition gets its own checker, so user-edit names and variables from one definition
    // never make another's templates pass.
    TTemplateChecker checker(*def);
    // Script templates are JScript or VBScript, not the template language.
    for (TTemplate* t : def->Templates)
      if (t->Language == 0) checker.CheckTemplate(t->Name, t->Value);
    // On failure, the lambda joins all collected problems, one per line, after the definition's
    // name.
    EXPECT_TRUE(checker.Problems.empty()) << def->Name << ":\n"
                                          << [&] {
                                               std::string all;
                                               for (const auto& p : checker.Problems)
                                                 all += p + "\n";
                                               return all;
                                             }();
  }
}

// The generation run verifies a model with the script template "Verification".
TEST_F(ShippedDefinitions, EachHasAVerificationScript) {
  for (TModelDef* def : *s_Defs) {
    SCOPED_TRACE(def->Name);
    const TTemplate* found = nullptr;
    for (const TTemplate* t : def->Templates)
      if (t->Name == "Verification") found = t;
    // ASSERT ends the whole test body, so a definition without the script stops the checks for the
    // definitions after it.
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(found->Language, 1);  // JScript
    EXPECT_EQ(found->Category, scModelVerification);
    EXPECT_TRUE(found->MainScript);
    EXPECT_TRUE(found->Enabled);
  }
}

// Each definition ships the data dictionary in RTF and HTML and the script that declares
// the HTML report's variants, all in JScript and the same text in every definition.
TEST_F(ShippedDefinitions, EachHasTheReportTemplates) {
  struct TWanted {
    const char* Name;
    int Category;
    int EventType;
  };
  const TWanted wanted[] = {{"DataDictionary", scRtfReports, 0},
                            {"DataDictionary", scHtmlReports, 0},
                            {"HtmlReportVariants", scEvents, 2}};
  // Holds the first definition's text for each category, and later definitions are compared
  // against it. The two DataDictionary entries have different categories, so their keys never
  // collide.
  std::map<int, TStrings> texts;
  for (TModelDef* def : *s_Defs) {
    SCOPED_TRACE(def->Name);
    for (const TWanted& w : wanted) {
      const TTemplate* found = nullptr;
      for (const TTemplate* t : def->Templates)
        if (t->Name == w.Name && t->Category == w.Category) found = t;
      ASSERT_NE(nullptr, found) << w.Name << " " << w.Category;
      EXPECT_EQ(1, found->Language);  // JScript
      EXPECT_TRUE(found->MainScript);
      EXPECT_TRUE(found->Enabled);
      EXPECT_EQ(w.EventType, found->EventScriptType);
      // The event script is exempt from the LanguageWin check. Only the two reports must carry
      // "enu".
      if (w.Category != scEvents) {
        EXPECT_EQ("enu", found->LanguageWin);
      }
      // emplace stores the text only on the first sight of a category. After that, first is false
      // and the text is compared line by line.
      auto [it, first] = texts.emplace(w.Category, found->Value);
      if (!first) {
        EXPECT_TRUE(SameLines(it->second, found->Value)) << w.Name << " differs";
      }
    }
  }
}

TEST_F(ShippedDefinitions, TypeReferencesStayInsideTheirDefinition) {
  for (TModelDef* def : *s_Defs) {
    SCOPED_TRACE(def->Name);
    // The default type must exist in the definition's own list.
    EXPECT_NE(nullptr, def->DataTypes.FindById(def->DefaultTypeId));
    for (TDataType* type : def->DataTypes) {
      // An ExportToId of 0 means the type exports to nothing, so there is no reference to check.
      if (type->ExportToId == 0) continue;
      // The target is looked up only in this definition's own types, so an id that exists only in
      // another database counts as missing.
      TDataType* target = def->DataTypes.FindById(type->ExportToId);
      ASSERT_NE(nullptr, target) << type->Name;
      // A foreign key never gets an auto-increment type.
      EXPECT_EQ(std::string::npos, target->TransformCode.find("AUTO")) << type->Name;
    }
  }
}

// Every transform code of a database is found among the codes or targets of the other
// two, so that a conversion never falls back to the default type.
TEST_F(ShippedDefinitions, EveryTypeHasANaturalCounterpartInTheOthers) {
  // Every ordered pair is checked, so A to B and B to A are tested separately. With three
  // databases that gives six pairs.
  for (TModelDef* from : *s_Defs)
    for (TModelDef* to : *s_Defs) {
      if (from == to) continue;
      std::set<std::string> codes;
      // The target's codes are upper-cased so the comparison ignores case.
      for (TDataType* t : to->DataTypes) codes.insert(UpperCase(t->TransformCode));
      for (TDataType* t : from->DataTypes) {
        bool found = codes.count(UpperCase(t->TransformCode)) > 0;
        // Only the part of each TransformTo entry before its first ',' is compared. An entry such
        // as "X, 2" counts as "X".
        for (const auto& target : SplitList(t->TransformTo))
          found = found || codes.count(UpperCase(Trim(target.substr(0, target.find(','))))) > 0;
        EXPECT_TRUE(found) << from->Name << " " << t->Name << " -> " << to->Name;
      }
    }
}

// Switches that differ between the databases, as each database really has them.
TEST_F(ShippedDefinitions, SwitchesFollowTheDatabases) {
  struct TCase {
    const char* Switch;
    bool Pg, Maria, Lite;
  };
  const TCase cases[] = {{"lDomainSupp", true, false, false},
                         {"lUserTypeDomainSupp", true, false, false},
                         {"lProceduresSupp", true, true, false},
                         {"lRoleSupp", true, true, false},
                         {"lIndexExprSupp", true, false, true},
                         {"lIndexFilterSupp", true, false, true},
                         {"lIndexNameUnique", true, false, true},
                         {"lDriParDelSetDefaultSupp", true, false, true},
                         {"lDRISupp", true, true, true},
                         {"lTriggerSupp", true, true, true},
                         {"lViewsSupp", true, true, true},
                         {"lIndexClusterSupp", false, false, false},
                         {"lDriParDelSetDefault", true, false, true}};
  // Guards the fixed indexes below, which follow the order checked in HoldTheThreeDatabases.
  ASSERT_EQ(3, s_Defs->Count());
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Pg, (*s_Defs)[0]->DefinitionSwitch(c.Switch)) << c.Switch;
    EXPECT_EQ(c.Maria, (*s_Defs)[1]->DefinitionSwitch(c.Switch)) << c.Switch;
    EXPECT_EQ(c.Lite, (*s_Defs)[2]->DefinitionSwitch(c.Switch)) << c.Switch;
  }
}

// The checker itself finds the faults it is meant to find.
TEST(TemplateChecker, ReportsBrokenTemplates) {
  struct TCase {
    const char* Line;
    const char* Problem;
  };
  const TCase cases[] = {{"CREATE TABLE %TABLENAME (", "missing %"},
                         {"@FORCOL('', '', TEMPLATE(Column), ','", "uncomplete macro"},
                         {"@FORCOL('', '', '%COLNAME%', ',')", "macro FORCOL has 4 arguments"},
                         {"@TEMPLATE(NoSuchTemplate)", "no template NoSuchTemplate"},
                         {"%TABLNAME%", "unknown variable TABLNAME"},
                         {"%FROBNICATE(TABLENAME)%", "unknown function FROBNICATE"},
                         {"%COPY(TABLENAME, 1, 3%", "unbalanced ("},
                         {"%'abc%", "unclosed string"},
                         {"{LTABLEGENER", "condition line without }"},
                         {"@ FORCOL", "@ without a macro call"}};
  // An empty definition leaves only context variables, constants and macros known. In the last
  // cases, "TABLNAME" is unknown and "NoSuchTemplate" finds no template.
  TModelDef def(nullptr);
  for (const TCase& c : cases) {
    // A fresh checker per case makes each case's list hold only its own problems, and exactly one
    // problem is expected.
    TTemplateChecker checker(def);
    checker.CheckTemplate("t", {c.Line});
    ASSERT_EQ(1u, checker.Problems.size()) << c.Line;
    EXPECT_NE(std::string::npos, checker.Problems[0].find(c.Problem)) << checker.Problems[0];
  }
  TTemplateChecker good(def);
  // The good template uses only context variables and a FORCOL call with its five arguments, so no
  // problem is expected.
  good.CheckTemplate("t", {"{LTABLEGENER}", "@FORCOL('', ', ', '%COLNAME% %TYPSQL%', '', '')"});
  EXPECT_TRUE(good.Problems.empty());
}

// The sources' reader rejects what would give a broken definition file.
TEST(DefinitionSources, RejectsBrokenSources) {
  // The process id in the directory name keeps parallel runs from sharing one tree.
  const fs::path root =
      fs::temp_directory_path() / ("veltrand-defsrc-" + std::to_string(::getpid()));
  struct TCase {
    const char* File;
    const char* Text;
    const char* Message;
  };
  const TCase cases[] = {
      {"db/types.txt", "1 | Int | INT | no | no | 0 | 0 | 0 | 0 | 0 | 0 | I | | Nothing | |\n",
       "export type \"Nothing\""},
      {"db/types.txt", "1 | Int | INT | yes | no | 1 | 10 | 20 | 0 | 0 | 0 | I | | | |\n",
       "length limits"},
      {"db/definition.ini",
       "name = X\nid = 7\nguid = {00000000-0000-0000-0000-000000000001}\n"
       "maxlengthtablename = 1\nmaxlengthcolname = 1\nmaxlengthindexname = 1\n"
       "defaultchar = _\ninvalidcharacters = .\ndelimcharactersparser = '\n"
       "defaultforeignkeyname = fk\ndefaulttype = Missing\n",
       "default type \"Missing\""},
      {"db/templates/PreviewTable.tpl", "x ]]> y\n", "]]>"},
  };
  // Each case rebuilds a complete, valid minimal tree, then overwrites one file with broken text.
  // Every failure is therefore caused by that one file.
  for (const TCase& c : cases) {
    fs::remove_all(root);
    fs::create_directories(root / "db" / "templates");
    auto write = [&](const std::string& rel, const std::string& text) {
      // The temporary stream is closed at the end of the statement, so the file is complete before
      // it is read. Binary mode writes the newlines unchanged.
      std::ofstream(root / rel, std::ios::binary) << text;
    };
    write("definitions.txt", "version 1\ndb\n");
    write("db/types.txt", "1 | Int | INT | no | no | 0 | 0 | 0 | 0 | 0 | 0 | I | | | |\n");
    write("db/definition.ini",
          "name = X\nid = 7\nguid = {00000000-0000-0000-0000-000000000001}\n"
          "maxlengthtablename = 1\nmaxlengthcolname = 1\nmaxlengthindexname = 1\n"
          "defaultchar = _\ninvalidcharacters = .\ndelimcharactersparser = '\n"
          "defaultforeignkeyname = fk\ndefaulttype = Int\n");
    write("db/keywords.txt", "select\n");
    write("db/variables.txt", "lDRISupp 1\n");
    for (const char* t : {"createdatabase", "PreviewTable", "PreviewRelation"})
      write(std::string("db/templates/") + t + ".tpl", "x\n");
    tlist_sady good;
    // Only for the types cases, the intact tree is first confirmed to read without error. Its
    // keyword list is also expected to appear in the cKeyWords variable.
    if (std::string(c.File) == "db/types.txt") {
      ASSERT_NO_THROW(ReadDefinitionSources(root.string(), good));
      EXPECT_EQ("/ SELECT /", good[0]->FindVariable("cKeyWords")->Value);
    }
    write(c.File, c.Text);
    tlist_sady defs;
    // Reaching ADD_FAILURE means the broken source was accepted. The expected error must mention
    // the given fragment, and an exception of any other type fails the test.
    try {
      ReadDefinitionSources(root.string(), defs);
      ADD_FAILURE() << "accepted " << c.File;
    } catch (const EDefinitionSourceError& e) {
      EXPECT_NE(std::string::npos, std::string(e.what()).find(c.Message)) << e.what();
    }
  }
  // Removes the tree left by the last case.
  fs::remove_all(root);
}

}  // namespace
