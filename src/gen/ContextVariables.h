#pragma once
// TContextVariables: the variables that templates read the model through. Installed on a
// generator, it resolves every name the calculator does not know itself, in this order:
//   1. OBJECT.MEMBER (TABLE.Name, MODEL.ID, ...): the member of the current object,
//      reached through its automation interface;
//   2. the fixed names (TABLENAME, COLNAME, LTABLEGENER, ...), valued from the context the
//      loop macros set, the generation switches and the model's title data;
//   3. user variables of the current column, index, alternate key, relationship,
//      user-defined type and table, of the model, the user definition and the database
//      definition (the first that has the name wins).
//
//   TGenerator gen(model);
//   TContextVariables vars(gen);
//   vars.Switches.TableGener = true;
//   vars.Install();                       // gen.OnVariable and gen.OnBeforeMacro
//   gen.Expand("template(createdatabase)");

#include <string>
#include <unordered_map>

#include "core/Dates.h"
#include "gen/Zasobnik.h"

class TGenerator;
class TModel;
class TListVars;
class TEntity;
class TAttribute;
class TRelace;
class IDispatch;
class TDataType;
struct TCalcStep;

// The generation switches of the generation dialog, read by templates as booleans.
struct TGenerationSwitches {
  bool TableGener = false;             // LTABLEGENER
  bool DropTableGener = false;         // LDROPTABLEGENER
  bool PKGener = false;                // LPKGENER
  bool IndexGener = false;             // LINDEXGENER
  bool DropIndexGener = false;         // LDROPINDEXGENER
  bool RefIntegGener = false;          // LREFINTEGGENER
  bool TriggersGener = false;          // LTRIGGERSGENER
  bool DropTriggerGener = false;       // LDROPTRIGGERGENER
  bool TriggersUserGener = false;      // LTRIGGERSUSERGENER
  bool DropTriggersListGener = false;  // LDROPTRIGGERSLISTGENER
  bool DomainGener = false;            // LDOMAINGENER
  bool DropDomainGener = false;        // LDROPDOMAINGENER
  bool AlterKeysGener = false;         // LALTERKEYSGENER
  bool ProceduresGener = false;        // LPROCEDURESGENER
  bool DropProceduresGener = false;    // LDROPPROCEDURESGENER
  bool ViewsGener = false;             // LVIEWSGENER
  bool DropViewsGener = false;         // LDROPVIEWSGENER
  bool RoleGener = false;              // LROLEGENER
  bool RolePermissGener = false;       // LROLEPERMISSGENER
  bool UserPermissGener = false;       // LUSERPERMISSGENER
  bool UserToRoleGener = false;        // LUSERTOROLEGENER
  bool BeforeScript = false;           // LBEFORESCRIPT
  bool AfterScript = false;            // LAFTERSCRIPT
  bool PKAsConstraint = false;         // LPKASCONSTRAINT
  bool FKAsConstraint = false;         // LFKASCONSTRAINT
  bool EntityOthers = false;           // LENTITYOTHERS
  // "User-defined types as domains": ATRISDICT is true only with it on.
  bool DictAsDomains = false;

  bool operator==(const TGenerationSwitches&) const = default;
};

class TContextVariables {
 public:
  // Messages of the OBJECT.MEMBER form.
  static constexpr const char* kMsgUninitialized = "Calling of an uninitializate COM object %s.";
  static constexpr const char* kMsgUnsupportedType = "Variable %s.%s in an unsupported type %d.";

  // Reads the definitions from the model's bound definition, when it is a database
  // definition's binding.
  explicit TContextVariables(TGenerator& generator);
  TContextVariables(const TContextVariables&) = delete;
  TContextVariables& operator=(const TContextVariables&) = delete;

  TGenerationSwitches Switches;
  // The output file and its folder of an HTML report run; empty in script generation.
  std::string HtmlFileName;
  std::string HtmlDirectory;

  // Becomes the generator's variable hook, and refreshes the title data before every
  // macro call.
  void Install();
  // Takes the model's title data (project, model, author, ..., dates).
  void RefreshTitle();

  // Resolves an upper-cased name: pushes its value and returns true, or returns false
  // when no step knows it. Raises ECalcError for the failures of OBJECT.MEMBER.
  bool Resolve(const std::string& name, TZasobnik& stack);
  // Resolve of a calculator step's variable. Which of the three steps serves the name is
  // found out once and kept in the step.
  bool Resolve(const TCalcStep& step, TZasobnik& stack);

 private:
  using TFixed = void (*)(TContextVariables& self, TZasobnik& stack);
  // The fixed names and the handlers that push their values.
  static const std::unordered_map<std::string, TFixed>& FixedNames();

  // What serves a name: a fixed name's handler, or one of the two tags below.
  const void* ServerOf(const std::string& name);
  bool ResolveMember(const std::string& name, TZasobnik& stack);
  IDispatch* ObjectOf(const std::string& objectName, bool& known);
  bool ResolveUserVariable(const std::string& name, TZasobnik& stack);
  // key: TextKey(name), made once for all the lists.
  static bool PushUserVariable(TListVars& vars, const std::string& name, const std::string& key,
                               TZasobnik& stack);

  std::string ConvertConstraint(const std::string& name) const;
  // %tablename% and %colname% of the current table and column replaced.
  std::string ColumnText(const std::string& text) const;
  std::string TableText(const std::string& text) const;
  const TDataType* ColumnType(const TAttribute& column, bool& exported) const;
  std::string TypSql() const;
  // DEFAULTVALUE and CHECK of the current column, or of the current user-defined type.
  std::string DefaultText() const;
  std::string CheckText() const;
  // The relationship's foreign-key constraint name: its pattern filled in and converted as
  // a constraint name. A name the conversion cut to the length limit that an earlier
  // relationship of the same child already has ends in "_" and the relationship's ID
  // instead, so that the cut names of one table stay apart.
  std::string ForeignKeyName(const TRelace& relation) const;
  std::string PlainForeignKeyName(const TRelace& relation) const;
  // PARENTKEYS (parent) or CHILDKEYS of the current relationship.
  std::string RelationKeys(bool parent) const;

  TGenerator& m_Gen;
  TModel& m_Model;

  struct TTitle {
    std::string ProjectName, ModelName, Author, Company, Version;
    TDateTime Created = 0, Modified = 0;
  } m_Title;
};
