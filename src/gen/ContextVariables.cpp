/*
 * Answers the expression calculator's variable names during template generation, pushing one value
 * per lookup onto the TZasobnik stack. Install hooks TGenerator's OnVariable, OnVariableStep and
 * OnBeforeMacro to this object. A name is tried in turn as OBJECT.MEMBER on an automation
 * interface, then as one of the fixed names built once by FixedNames, then as a user variable of
 * the current context objects, the model and the database definition. Most fixed names read the
 * generator's current context (table, column, index, relationship, role and so on) when called, so
 * one handler gives different values as the generator moves. The title fields are a copy of the
 * model's stamp taken at construction, at Install and before each macro. A compiled step caches
 * which of these sources answers its name.
 */
#include "gen/ContextVariables.h"

#include <algorithm>

#include "core/DataTypeRules.h"
#include "core/ModelDefinition.h"
#include "core/TextKey.h"
#include "core/model.h"
#include "core/tools.h"
#include "gen/compil4.h"
#include "gen/gener2.h"
#include "platform/Format.h"

namespace {

// The text without trailing blanks and line breaks.
std::string TrimTrailing(std::string text) {
  // Strips only at the end, so an all-blank text becomes empty. Example: "Text \r\n" gives "Text".
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                           text.back() == '\n')) {
    text.pop_back();
  }
  return text;
}

// Lines joined by carriage returns, the generator's line separator.
std::string LinesText(const TStrings& lines) {
  // No separator follows the last line: {"a","b"} gives "a\rb" and an empty list gives "".
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) out += '\r';
    out += lines[i];
  }
  return out;
}

// Used by the ...EXIST names, so a text that Trim reduces to nothing counts as absent.
bool NotBlank(const std::string& text) {
  return !Trim(text).empty();
}

// A rule of a relationship is declared when the relationship says so (1) or leaves it to
// the model (0) while the model declares the rule; by trigger when it says 2, or 0 while
// the model uses a trigger.
bool Declared(std::uint8_t choice, bool modelDeclares) {
  // Choice 1 is declared whatever the model says; choice 0 follows the model; choice 2, or any
  // other value, is not declared.
  return choice == 1 || (choice == 0 && modelDeclares);
}
// For choices 0, 1 and 2 exactly one of Declared and ByTrigger holds. For example, choice 0 with a
// model that does not declare the rule gives a trigger; any other choice gives neither.
bool ByTrigger(std::uint8_t choice, bool modelDeclares) {
  return choice == 2 || (choice == 0 && !modelDeclares);
}

// The integrity derivations of one relationship.
struct TRelationRules {
  // One flag per rule that can be declared. All start false, so a missing relationship or a rule
  // set to none reads false.
  bool ParUpdRestDekl = false, ParUpdCascDekl = false, ParUpdSetNullDekl = false,
       ParUpdSetDefaultDekl = false;
  bool ParDelRestDekl = false, ParDelCascDekl = false, ParDelSetNullDekl = false,
       ParDelSetDefaultDekl = false;
  bool ChildInsRestDekl = false, ChildUpdRestDekl = false;
  // UpdTrig collects both the parent-update rule and the child-update restrict; DelTrig comes only
  // from the parent-delete rule and InsTrig only from the child-insert restrict.
  bool UpdTrig = false, DelTrig = false, InsTrig = false;

  bool ParUpdDekl() const {
    return ParUpdRestDekl || ParUpdCascDekl || ParUpdSetNullDekl || ParUpdSetDefaultDekl;
  }
  bool ParDelDekl() const {
    return ParDelRestDekl || ParDelCascDekl || ParDelSetNullDekl || ParDelSetDefaultDekl;
  }
  // AnyDekl adds both child restricts to the parent update and delete rules.
  bool AnyDekl() const {
    return ParUpdDekl() || ParDelDekl() || ChildInsRestDekl || ChildUpdRestDekl;
  }
};

// Looks only at the rule the relationship chose for each event and weighs that rule's
// declared-or-trigger choice against the model's choice in m. Example: ParentDeleteIntegrity
// irCascade with DriParDelCascade 0 and m.ParDelCasc false gives ParDelCascDekl false and DelTrig
// true, and the other delete flags stay false.
TRelationRules RulesOf(const TRelace* r, const TIntegrityChoices& m) {
  TRelationRules x;
  if (!r) return x;
  // One parent rule: declared or by trigger by the relationship's choice for that rule.
  const auto parent = [](std::uint8_t code, std::uint8_t rest, std::uint8_t casc,
                         std::uint8_t setNull, std::uint8_t setDefault, bool mRest, bool mCasc,
                         bool mSetNull, bool mSetDefault, bool& dRest, bool& dCasc, bool& dSetNull,
                         bool& dSetDefault, bool& trig) {
    // irNone and unknown codes set nothing. trig is ORed rather than assigned, so a trigger
    // already asked for by an earlier rule is kept.
    switch (code) {
      case irRestrict:
        dRest = Declared(rest, mRest);
        trig |= ByTrigger(rest, mRest);
        break;
      case irCascade:
        dCasc = Declared(casc, mCasc);
        trig |= ByTrigger(casc, mCasc);
        break;
      case irSetNull:
        dSetNull = Declared(setNull, mSetNull);
        trig |= ByTrigger(setNull, mSetNull);
        break;
      case irSetDefault:
        dSetDefault = Declared(setDefault, mSetDefault);
        trig |= ByTrigger(setDefault, mSetDefault);
        break;
      default:
        break;
    }
  };
  // Arguments follow the lambda's order: the rule code, four relationship choices, four model
  // choices, four declared outputs, then the trigger flag.
  parent(r->ParentUpdateIntegrity, r->DriParUpdRestrict, r->DriParUpdCascade, r->DriParUpdSetNull,
         r->DriParUpdSetDefault, m.ParUpdRest, m.ParUpdCasc, m.ParUpdSetNull, m.ParUpdSetDefault,
         x.ParUpdRestDekl, x.ParUpdCascDekl, x.ParUpdSetNullDekl, x.ParUpdSetDefaultDekl,
         x.UpdTrig);
  parent(r->ParentDeleteIntegrity, r->DriParDelRestrict, r->DriParDelCascade, r->DriParDelSetNull,
         r->DriParDelSetDefault, m.ParDelRest, m.ParDelCasc, m.ParDelSetNull, m.ParDelSetDefault,
         x.ParDelRestDekl, x.ParDelCascDekl, x.ParDelSetNullDekl, x.ParDelSetDefaultDekl,
         x.DelTrig);
  // Child insert and child update know only restrict here; other child rules set no flag.
  if (r->ChildInsertIntegrity == irRestrict) {
    x.ChildInsRestDekl = Declared(r->DriChildInsRestrict, m.ChildInsRest);
    x.InsTrig = ByTrigger(r->DriChildInsRestrict, m.ChildInsRest);
  }
  if (r->ChildUpdateIntegrity == irRestrict) {
    x.ChildUpdRestDekl = Declared(r->DriChildUpdRestrict, m.ChildUpdRest);
    // ORed because the parent-update call above may already have asked for an update trigger.
    x.UpdTrig |= ByTrigger(r->DriChildUpdRestrict, m.ChildUpdRest);
  }
  return x;
}

// What serves a variable name that is no fixed name (see TContextVariables::ServerOf).
struct TNameServer {
  // Only the addresses of the two instances matter: Resolve(step) compares its cached server
  // against them.
  int Kind;
};
const TNameServer kServedAsMember{1};
const TNameServer kServedAsUserVariable{2};

}  // namespace

// --- Set-up

TContextVariables::TContextVariables(TGenerator& generator)
    : m_Gen(generator), m_Model(generator.Model()) {
  // The title copy is taken now and again at Install and before each macro; a stamp change in
  // between is not seen until the next refresh.
  RefreshTitle();
}

void TContextVariables::Install() {
  // The lambdas capture this, so the generator must not call these hooks after this object is
  // destroyed.
  m_Gen.OnVariable = [this](const std::string& name, TZasobnik& stack) {
    return Resolve(name, stack);
  };
  m_Gen.OnVariableStep = [this](const TCalcStep& step, TZasobnik& stack) {
    return Resolve(step, stack);
  };
  // A macro reads one title copy for its whole run, and it includes stamp changes made before the
  // macro started.
  m_Gen.OnBeforeMacro = [this] { RefreshTitle(); };
  RefreshTitle();
}

void TContextVariables::RefreshTitle() {
  const TRazitko& s = m_Model.Stamp;
  m_Title.ProjectName = s.ProjectName;
  m_Title.ModelName = s.ModelName;
  m_Title.Author = s.Author;
  m_Title.Company = s.Company;
  m_Title.Version = s.Version;
  m_Title.Created = s.Created;
  m_Title.Modified = s.Modified;
}

// --- Resolution

bool TContextVariables::Resolve(const std::string& name, TZasobnik& stack) {
  // Only a name with exactly one dot is tried as a member call; "A.B.C" and names without a dot go
  // straight to the fixed names. ResolveMember returns false only for an unknown object name, so
  // "FOO.BAR" falls through to the fixed and user names.
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos && name.find('.', dot + 1) == std::string::npos) {
    if (ResolveMember(name, stack)) return true;
  }
  const auto& fixed = FixedNames();
  const auto it = fixed.find(name);
  if (it != fixed.end()) {
    it->second(*this, stack);
    return true;
  }
  // False when no user variable matches either, which leaves the unknown name to the calculator.
  return ResolveUserVariable(name, stack);
}

// Makes the same choice as Resolve(name) without evaluating anything, so the choice can be cached.
// Handlers live in a function-local static unordered_map, and map elements keep their addresses,
// so a pointer to one stays valid.
const void* TContextVariables::ServerOf(const std::string& name) {
  const std::size_t dot = name.find('.');
  if (dot != std::string::npos && name.find('.', dot + 1) == std::string::npos) {
    bool known = false;
    // Only whether the object name is known matters here. A known object that is null at this
    // moment still routes to ResolveMember, which raises the error when the step runs.
    ObjectOf(name.substr(0, dot), known);
    if (known) return &kServedAsMember;
  }
  const auto& fixed = FixedNames();
  const auto it = fixed.find(name);
  return it != fixed.end() ? static_cast<const void*>(&it->second) : &kServedAsUserVariable;
}

bool TContextVariables::Resolve(const TCalcStep& step, TZasobnik& stack) {
  // Aliasing constructor with an empty owner: Memo holds the raw address with nothing to delete.
  // Once set, the step keeps that server for every later evaluation.
  if (!step.Memo) {
    // The server is static (a fixed name's handler or a tag), so the memo owns nothing.
    step.Memo = std::shared_ptr<const void>(std::shared_ptr<const void>(), ServerOf(step.Text));
  }
  // Any address other than the two tags is a handler from FixedNames.
  const void* server = step.Memo.get();
  if (server == &kServedAsMember) return ResolveMember(step.Text, stack);
  if (server == &kServedAsUserVariable) return ResolveUserVariable(step.Text, stack);
  (*static_cast<const TFixed*>(server))(*this, stack);
  return true;
}

IDispatch* TContextVariables::ObjectOf(const std::string& objectName, bool& known) {
  const TGenContext& c = m_Gen.Context();
  known = true;
  // b defaults to nullptr so single-spelling entries compare only once.
  const auto is = [&objectName](const char* a, const char* b = nullptr) {
    return objectName == a || (b && objectName == b);
  };
  if (is("ITABLE", "TABLE")) return c.Table;
  if (is("PARENTTABLE")) return c.ParentTable;
  if (is("CHILDTABLE")) return c.ChildTable;
  if (is("IMODEL", "MODEL")) return &m_Model;
  if (is("ICOLUMN", "COLUMN")) return c.Column;
  if (is("IDICTTYPE", "DICTTYPE")) return c.DictType;
  if (is("IALTERKEY", "ALTERKEY")) return c.AlterKey;
  if (is("IALTERKEYCOL", "ALTERKEYCOL")) return c.AlterKeyItem;
  if (is("IINDEX", "INDEX")) return c.Index;
  if (is("IINDEXCOL", "INDEXCOL")) return c.IndexItem;
  if (is("IRELATION", "RELATION")) return c.Relation;
  if (is("ITRIGGER")) return c.Trigger;
  if (is("IPROCEDURE")) return c.Procedure;
  if (is("IVIEW")) return c.View;
  // known false tells callers the name is no object at all, as opposed to a known object whose
  // context pointer is null.
  known = false;
  return nullptr;
}

// OBJECT.MEMBER: the member is looked up on the object's automation interface and invoked
// as a method or a property get without arguments.
bool TContextVariables::ResolveMember(const std::string& name, TZasobnik& stack) {
  // Callers pass names holding exactly one dot; "TABLE.NAME" gives object TABLE and member NAME.
  const std::size_t dot = name.find('.');
  const std::string objectName = name.substr(0, dot);
  const std::string member = name.substr(dot + 1);
  bool known = false;
  IDispatch* object = ObjectOf(objectName, known);
  if (!known) return false;
  // A known object with a null context pointer is an error rather than a fall-through to other
  // names.
  if (!object) throw ECalcError(Format(kMsgUninitialized, objectName));
  std::vector<DISPID> ids;
  // A failed lookup and an empty ID list give the same message.
  if (object->GetIDsOfNames({member}, ids) != S_OK || ids.empty()) {
    // The object's name comes first in the message's arguments but second in its text.
    throw ECalcError("Unknown method " + member + " of COM object " + objectName + ".");
  }
  DispParams params;
  Variant result;
  ExcepInfo info;
  // No arguments are passed, so the member must work as a parameterless method or property get;
  // both flags let the object take either form.
  const HRESULT hr =
      object->Invoke(ids[0], DISPATCH_METHOD | DISPATCH_PROPERTYGET, params, &result, &info);
  if (hr != S_OK) {
    // The object's own error description is preferred when it gave one.
    throw ECalcError(!info.Description.empty()
                         ? info.Description
                         : "Unknown method " + member + " of COM object " + objectName + ".");
  }
  const Variant& v = result.Deref();
  // Integer and floating-point variants are both pushed as reals. Any variant type not listed
  // raises an error naming the object, the member and the type number.
  switch (v.BaseType()) {
    case VT_I2:
    case VT_I4:
      stack.PushReal(v.AsInt());
      return true;
    case VT_R4:
    case VT_R8:
      stack.PushReal(v.AsReal());
      return true;
    case VT_BSTR:
      stack.PushString(v.AsString());
      return true;
    case VT_DISPATCH:
      stack.PushObject(v.AsDispatch());
      return true;
    case VT_BOOL:
      stack.PushBoolean(v.AsBool());
      return true;
    default:
      throw ECalcError(Format(kMsgUnsupportedType, objectName, member, v.BaseType()));
  }
}

bool TContextVariables::PushUserVariable(TListVars& vars, const std::string& name,
                                         const std::string& key, TZasobnik& stack) {
  // No match returns false so the caller moves on to the next owner of variables.
  const TVariable* v = vars.FindKeyed(name, key);
  if (!v) return false;
  switch (v->VarType) {
    case vtInteger: {
      long long n = 0;
      // A value that TryStrToInt rejects is pushed as 0.
      stack.PushReal(TryStrToInt(v->Value, n) ? static_cast<double>(n) : 0.0);
      break;
    }
    case vtBoolean: {
      long long n = 0;
      // True only for an integer other than 0; text that is not an integer reads false.
      stack.PushConvertibleBoolean(TryStrToInt(v->Value, n) && n != 0);
      break;
    }
    default:
      // String variables and every other type push their stored text.
      stack.PushConvertibleString(v->Value);
      break;
  }
  return true;
}

bool TContextVariables::ResolveUserVariable(const std::string& name, TZasobnik& stack) {
  const TGenContext& c = m_Gen.Context();
  // The calculator's names are upper-case ASCII already, which is their own key.
  const bool ownKey = !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
    return ch > ' ' && static_cast<unsigned char>(ch) < 0x80 && !(ch >= 'a' && ch <= 'z');
  });
  // TextKey is called only for names with lower-case letters, blanks, control characters or
  // non-ASCII bytes, or for an empty name. "ABC_1" is used as its own key.
  const std::string made = ownKey ? std::string() : TextKey(name);
  const std::string& key = ownKey ? name : made;
  // The first owner holding the variable wins, so a column variable hides a table variable of the
  // same name. Null context pointers are skipped.
  TBase* const objects[] = {c.Column, c.Index, c.AlterKey, c.Relation, c.DictType, c.Table};
  for (TBase* o : objects) {
    if (o && PushUserVariable(o->UserVariables, name, key, stack)) return true;
  }
  // After the context objects come the model, then the definition's user variables, then the
  // definition's own variables.
  if (PushUserVariable(m_Model.UserVariables, name, key, stack)) return true;
  IModelDefinition* definition = m_Model.Definition;
  // Without a database definition, only context and model variables are searched.
  if (!definition) return false;
  if (TListVars* user = definition->UserDefinitionVariables();
      user && PushUserVariable(*user, name, key, stack))
    return true;
  return PushUserVariable(definition->Variables(), name, key, stack);
}

// --- Helpers of the fixed names

std::string TContextVariables::ConvertConstraint(const std::string& name) const {
  // Without a definition the name is returned as written.
  return m_Model.Definition ? m_Model.Definition->ConvertName(TNameKind::Constraint, name) : name;
}

std::string TContextVariables::TableText(const std::string& text) const {
  const TEntity* t = m_Gen.Context().Table;
  // The inner ReplaceAll runs first. Without a current table both placeholders become "".
  return ReplaceAll(ReplaceAll(text, "%tablename%", t ? t->TableName : std::string()), "%entname%",
                    t ? t->Name : std::string());
}

std::string TContextVariables::ColumnText(const std::string& text) const {
  const TGenContext& c = m_Gen.Context();
  return ReplaceAll(ReplaceAll(text, "%tablename%", c.Table ? c.Table->TableName : std::string()),
                    "%colname%", c.Column ? c.Column->ColName : std::string());
}

// The data type a column is described with: a foreign key of a user-defined type whose
// data type has an export type is described with the export type.
const TDataType* TContextVariables::ColumnType(const TAttribute& c, bool& exported) const {
  exported = false;
  // exported is reset first, so callers read a defined value even when no type is found.
  const TDataType* type = DataTypeOf(m_Model, c);
  if (!type || !m_Model.Definition) return type;
  // All three must hold: the column is a foreign key, its type has a foreign-key transformation,
  // and the column has a user-defined type. The export target is then used if the definition knows
  // its ID; otherwise the column keeps its own type.
  if (c.IsForeignKey() && HasForeignKeyTransformation(*type) && DictTypeOf(m_Model, c)) {
    if (const TDataType* target = m_Model.Definition->DataTypes().FindById(type->ExportToId)) {
      exported = true;
      return target;
    }
  }
  return type;
}

std::string TContextVariables::TypSql() const {
  const TGenContext& c = m_Gen.Context();
  if (c.Column) {
    bool exported = false;
    const TDataType* type = ColumnType(*c.Column, exported);
    // Not exported: SQLDataType gives the column's usual type text.
    if (!exported) return SQLDataType(m_Model, *c.Column);
    const TDataType* source = DataTypeOf(m_Model, *c.Column);
    // Exported: the target type's text, using the length and decimals the source type gives for
    // export. source cannot be null here, because ColumnType found it.
    return TypeText(*type, source->ExportToLength, source->ExportToDecimal);
  }
  if (c.DictType) {
    const TDataType* type = DataTypeOf(m_Model, *c.DictType);
    // With a user-defined type current and no column, the type's own length and decimals are used.
    return type ? TypeText(*type, c.DictType->Length, c.DictType->Decimal) : std::string();
  }
  return {};
}

std::string TContextVariables::DefaultText() const {
  const TGenContext& c = m_Gen.Context();
  // A current column wins over a current user-defined type. The column's effective default gets
  // %tablename% and %colname% replaced.
  if (c.Column) return ColumnText(EffectiveDefault(m_Model, *c.Column));
  return c.DictType ? c.DictType->Default : std::string();
}

std::string TContextVariables::CheckText() const {
  const TGenContext& c = m_Gen.Context();
  if (c.Column) return ColumnText(EffectiveCheck(m_Model, *c.Column));
  return c.DictType ? c.DictType->Check : std::string();
}

std::string TContextVariables::PlainForeignKeyName(const TRelace& r) const {
  const TEntity* p = m_Model.Entities.FindById(r.ParentEntityId);
  // A missing parent or child entity replaces its placeholder with "".
  const TEntity* ch = m_Model.Entities.FindById(r.ChildEntityId);
  std::string text =
      ReplaceAll(r.FKConstraint, "%parenttablename%", p ? p->TableName : std::string());
  text = ReplaceAll(text, "%childtablename%", ch ? ch->TableName : std::string());
  // %relname% is replaced last, and then the definition's constraint conversion is applied.
  return ConvertConstraint(ReplaceAll(text, "%relname%", r.Name));
}

std::string TContextVariables::ForeignKeyName(const TRelace& r) const {
  const std::string name = PlainForeignKeyName(r);
  // Only a name at the length limit can have lost what told it apart: one more character
  // is cut away again.
  if (name.empty() || ConvertConstraint(name + "x") != name) return name;
  // Only relationships listed before r, and only those with the same child table, can claim the
  // name first. The earliest one keeps the plain name.
  bool taken = false;
  for (const TRelace* other : m_Model.Relations) {
    if (other == &r) break;
    if (other->ChildEntityId == r.ChildEntityId && PlainForeignKeyName(*other) == name) {
      taken = true;
      break;
    }
  }
  if (!taken) return name;
  // Example: ID 42 gives the suffix "_42". If conversion cuts names at 30 bytes, characters leave
  // the base until base + "_42" passes through unchanged, which is 27 bytes for an ASCII name.
  const std::string suffix = "_" + std::to_string(r.ID);
  std::vector<std::size_t> starts = Utf8CharOffsets(name);
  std::string base = name;
  // Each step cuts base at the last offset in the list and drops that offset. If the list runs
  // out, the loop stops with whatever base is left.
  while (!starts.empty() && ConvertConstraint(base + suffix) != base + suffix) {
    base.resize(starts.back());
    starts.pop_back();
  }
  return base + suffix;
}

std::string TContextVariables::RelationKeys(bool parent) const {
  const TRelace* r = m_Gen.Context().Relation;
  if (!r) return {};
  std::string keys;
  bool first = true;
  // Names follow the pair order and are comma-separated. A pair without the wanted side still adds
  // its comma, giving for example "A,,C".
  for (const auto& [p, child] : m_Gen.RelationKeyPairs(*r)) {
    if (!first) keys += ',';
    first = false;
    const TAttribute* a = parent ? p : child;
    if (a) keys += a->ColName;
  }
  return keys;
}

// The values of the fixed names. Each handler reads the generator's context when it is
// called; names of a context that is not set give empty strings and false.
const std::unordered_map<std::string, TContextVariables::TFixed>& TContextVariables::FixedNames() {
  using S = TContextVariables;
  using Z = TZasobnik;
  // Built once on first use as a function-local static and shared by every TContextVariables.
  // Handlers receive the object as a parameter instead of capturing it, which is what lets one
  // table serve every instance.
  static const std::unordered_map<std::string, TFixed> kNames = [] {
    std::unordered_map<std::string, TFixed> n;

    // Model and run.
    n["PROJECTNAME"] = [](S& s, Z& z) { z.PushString(s.m_Title.ProjectName); };
    n["MODELNAME"] = [](S& s, Z& z) { z.PushString(s.m_Title.ModelName); };
    n["AUTHORNAME"] = [](S& s, Z& z) { z.PushString(s.m_Title.Author); };
    n["COMPANY"] = [](S& s, Z& z) { z.PushString(s.m_Title.Company); };
    n["VERSION"] = [](S& s, Z& z) { z.PushString(s.m_Title.Version); };
    // Dates are formatted from the title copy taken at the last refresh.
    n["CREATEDDATE"] = [](S& s, Z& z) { z.PushString(ShortDateText(s.m_Title.Created)); };
    n["MODIFIEDDATE"] = [](S& s, Z& z) { z.PushString(ShortDateText(s.m_Title.Modified)); };
    n["DATABASETYPE"] = [](S& s, Z& z) {
      z.PushString(s.m_Model.Definition ? s.m_Model.Definition->Name() : std::string());
    };
    // DATE, TIME and NOW read the clock on every use, so two reads in one template can differ.
    n["DATE"] = [](S&, Z& z) { z.PushString(ShortDateText(Now())); };
    n["TIME"] = [](S&, Z& z) { z.PushString(ShortTimeText(Now())); };
    n["NOW"] = [](S&, Z& z) {
      const TDateTime now = Now();
      z.PushString(ShortDateText(now) + " " + ShortTimeText(now));
    };
    n["HTMLFILENAME"] = [](S& s, Z& z) { z.PushString(s.HtmlFileName); };
    n["HTMLDIRECTORY"] = [](S& s, Z& z) { z.PushString(s.HtmlDirectory); };
    // Always an empty text.
    n["HTMLIMAGESDIRECTORY"] = [](S&, Z& z) { z.PushString(std::string()); };
    n["BEFORESCRIPT"] = [](S& s, Z& z) { z.PushString(LinesText(s.m_Model.ScriptBefore)); };
    n["AFTERSCRIPT"] = [](S& s, Z& z) { z.PushString(LinesText(s.m_Model.ScriptAfter)); };
    n["FLAG1"] = [](S& s, Z& z) { z.PushBoolean(s.m_Gen.Flag(1)); };
    n["FLAG2"] = [](S& s, Z& z) { z.PushBoolean(s.m_Gen.Flag(2)); };
    n["FLAG3"] = [](S& s, Z& z) { z.PushBoolean(s.m_Gen.Flag(3)); };
    n["MODEL"] = [](S& s, Z& z) { z.PushObject(&s.m_Model); };
    // Chained assignment: TR and C6 share one handler.
    n["TR"] = n["C6"] = [](S&, Z& z) { z.PushString("'"); };
    n["C1"] = [](S&, Z& z) { z.PushString("@"); };
    n["C2"] = [](S&, Z& z) { z.PushString("%"); };
    n["C3"] = [](S&, Z& z) { z.PushString("{"); };
    n["C4"] = [](S&, Z& z) { z.PushString("}"); };
    n["C5"] = [](S&, Z& z) { z.PushString("\""); };
    // True when the model has any index at all, whatever table is current.
    n["LINDEXEXIST"] = [](S& s, Z& z) { z.PushBoolean(s.m_Model.Indexes.Count() > 0); };

    // Generation switches.
#define VELTRAND_SWITCH(NAME, FIELD) n[NAME] = [](S& s, Z& z) { z.PushBoolean(s.Switches.FIELD); }
    // Each switch pushes the matching Switches field as it stands when the name is read.
    VELTRAND_SWITCH("LTABLEGENER", TableGener);
    VELTRAND_SWITCH("LDROPTABLEGENER", DropTableGener);
    VELTRAND_SWITCH("LPKGENER", PKGener);
    VELTRAND_SWITCH("LINDEXGENER", IndexGener);
    VELTRAND_SWITCH("LDROPINDEXGENER", DropIndexGener);
    VELTRAND_SWITCH("LREFINTEGGENER", RefIntegGener);
    VELTRAND_SWITCH("LTRIGGERSGENER", TriggersGener);
    VELTRAND_SWITCH("LDROPTRIGGERGENER", DropTriggerGener);
    VELTRAND_SWITCH("LTRIGGERSUSERGENER", TriggersUserGener);
    VELTRAND_SWITCH("LDROPTRIGGERSLISTGENER", DropTriggersListGener);
    VELTRAND_SWITCH("LDOMAINGENER", DomainGener);
    VELTRAND_SWITCH("LDROPDOMAINGENER", DropDomainGener);
    VELTRAND_SWITCH("LALTERKEYSGENER", AlterKeysGener);
    VELTRAND_SWITCH("LPROCEDURESGENER", ProceduresGener);
    VELTRAND_SWITCH("LDROPPROCEDURESGENER", DropProceduresGener);
    VELTRAND_SWITCH("LVIEWSGENER", ViewsGener);
    VELTRAND_SWITCH("LDROPVIEWSGENER", DropViewsGener);
    VELTRAND_SWITCH("LROLEGENER", RoleGener);
    VELTRAND_SWITCH("LROLEPERMISSGENER", RolePermissGener);
    VELTRAND_SWITCH("LUSERPERMISSGENER", UserPermissGener);
    VELTRAND_SWITCH("LUSERTOROLEGENER", UserToRoleGener);
    VELTRAND_SWITCH("LBEFORESCRIPT", BeforeScript);
    VELTRAND_SWITCH("LAFTERSCRIPT", AfterScript);
    VELTRAND_SWITCH("LPKASCONSTRAINT", PKAsConstraint);
    VELTRAND_SWITCH("LFKASCONSTRAINT", FKAsConstraint);
    VELTRAND_SWITCH("LENTITYOTHERS", EntityOthers);
#undef VELTRAND_SWITCH

    // Model-level integrity choices and what they give.
#define VELTRAND_CHOICE(NAME, FIELD) \
  n[NAME] = [](S& s, Z& z) { z.PushBoolean(s.m_Gen.IntegrityDeclared.FIELD); }
    // The model-wide integrity choices held by the generator, one boolean each.
    VELTRAND_CHOICE("LPARUPDRESTDEKL", ParUpdRest);
    VELTRAND_CHOICE("LPARUPDCASCDEKL", ParUpdCasc);
    VELTRAND_CHOICE("LPARUPDSETNULLDEKL", ParUpdSetNull);
    VELTRAND_CHOICE("LPARUPDSETDEFAULTDEKL", ParUpdSetDefault);
    VELTRAND_CHOICE("LPARDELRESTDEKL", ParDelRest);
    VELTRAND_CHOICE("LPARDELCASCDEKL", ParDelCasc);
    VELTRAND_CHOICE("LPARDELSETNULLDEKL", ParDelSetNull);
    VELTRAND_CHOICE("LPARDELSETDEFAULTDEKL", ParDelSetDefault);
    VELTRAND_CHOICE("LCHILDINSRESTDEKL", ChildInsRest);
    VELTRAND_CHOICE("LCHILDUPDRESTDEKL", ChildUpdRest);
#undef VELTRAND_CHOICE
    // True when any update rule, parent or child, is declared at model level.
    n["LUPDDEKL"] = [](S& s, Z& z) {
      const TIntegrityChoices& m = s.m_Gen.IntegrityDeclared;
      z.PushBoolean(m.ParUpdRest || m.ParUpdCasc || m.ParUpdSetNull || m.ParUpdSetDefault ||
                    m.ChildUpdRest);
    };
    // True unless all five update rules are declared. Example: all true except ChildUpdRest gives
    // true.
    n["LUPDTRIG"] = [](S& s, Z& z) {
      const TIntegrityChoices& m = s.m_Gen.IntegrityDeclared;
      z.PushBoolean(!(m.ParUpdRest && m.ParUpdCasc && m.ParUpdSetNull && m.ParUpdSetDefault &&
                      m.ChildUpdRest));
    };
    // The same test over the four parent-delete rules; the child rules play no part.
    n["LDELTRIG"] = [](S& s, Z& z) {
      const TIntegrityChoices& m = s.m_Gen.IntegrityDeclared;
      z.PushBoolean(!(m.ParDelRest && m.ParDelCasc && m.ParDelSetNull && m.ParDelSetDefault));
    };
    // Inserts have only the child restrict, so no insert trigger is needed only when it is
    // declared.
    n["LINSTRIG"] = [](S& s, Z& z) { z.PushBoolean(!s.m_Gen.IntegrityDeclared.ChildInsRest); };

    // Table.
    n["TABLENAME"] = [](S& s, Z& z) {
      const TEntity* t = s.m_Gen.Context().Table;
      z.PushString(t ? t->TableName : std::string());
    };
    n["ENTNAME"] = [](S& s, Z& z) {
      const TEntity* t = s.m_Gen.Context().Table;
      z.PushString(t ? t->Name : std::string());
    };
    n["CONSTRAINTPKNAME"] = [](S& s, Z& z) {
      const TEntity* t = s.m_Gen.Context().Table;
      // The primary-key constraint text gets its placeholders replaced first and is then converted
      // by the definition.
      z.PushString(t ? s.ConvertConstraint(s.TableText(t->PKConstraint)) : std::string());
    };
    // USERTRIGGER and ENTITYOTHERS share one handler, and both read the table's UserTrigger lines.
    n["USERTRIGGER"] = n["ENTITYOTHERS"] = [](S& s, Z& z) {
      const TEntity* t = s.m_Gen.Context().Table;
      z.PushString(t ? s.TableText(LinesText(t->UserTrigger)) : std::string());
    };
    n["TABLESTORAGE"] = [](S& s, Z& z) {
      const TEntity* t = s.m_Gen.Context().Table;
      z.PushString(t ? s.TableText(LinesText(t->Storage)) : std::string());
    };
    n["ENTDESCRIPTION"] = [](S& s, Z& z) {
      const TEntity* t = s.m_Gen.Context().Table;
      // The description is only trimmed at the end; no placeholders are replaced.
      z.PushString(t ? TrimTrailing(LinesText(t->Description)) : std::string());
    };
    n["EXISTPK"] = n["LEXISTSPK"] = [](S& s, Z& z) {
      const TEntity* t = s.m_Gen.Context().Table;
      bool pk = false;
      if (t) {
        // Stops at the first primary-key attribute. Without a current table the answer is false.
        for (const TAttribute* a : s.m_Gen.AttributesOf(t->ID)) {
          if (a->PK) {
            pk = true;
            break;
          }
        }
      }
      z.PushBoolean(pk);
    };
    n["TABLE"] = n["ITABLE"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().Table); };

    // Entity integrity flags.
#define VELTRAND_ENTFLAG(NAME, FIELD) \
  n[NAME] = [](S& s, Z& z) { z.PushBoolean(s.m_Gen.Context().TableFlags.FIELD); }
    VELTRAND_ENTFLAG("LENTPARUPDREST", ParUpdRest);
    VELTRAND_ENTFLAG("LENTPARUPDCASC", ParUpdCasc);
    VELTRAND_ENTFLAG("LENTPARUPDSETNULL", ParUpdSetNull);
    VELTRAND_ENTFLAG("LENTPARUPDSETDEFAULT", ParUpdSetDefault);
    VELTRAND_ENTFLAG("LENTPARDELREST", ParDelRest);
    VELTRAND_ENTFLAG("LENTPARDELCASC", ParDelCasc);
    VELTRAND_ENTFLAG("LENTPARDELSETNULL", ParDelSetNull);
    VELTRAND_ENTFLAG("LENTPARDELSETDEFAULT", ParDelSetDefault);
    VELTRAND_ENTFLAG("LENTPARUPD", ParUpd);
    VELTRAND_ENTFLAG("LENTPARDEL", ParDel);
    VELTRAND_ENTFLAG("LENTPARUPDTRIG", ParUpdTrig);
    VELTRAND_ENTFLAG("LENTPARDELTRIG", ParDelTrig);
    VELTRAND_ENTFLAG("LENTCHILDINSREST", ChildInsRest);
    VELTRAND_ENTFLAG("LENTCHILDUPDREST", ChildUpdRest);
    // LENTCHILDINS and LENTCHILDUPD read the same fields as LENTCHILDINSREST and LENTCHILDUPDREST.
    VELTRAND_ENTFLAG("LENTCHILDINS", ChildInsRest);
    VELTRAND_ENTFLAG("LENTCHILDUPD", ChildUpdRest);
    VELTRAND_ENTFLAG("LENTCHILDINSTRIG", ChildInsTrig);
    VELTRAND_ENTFLAG("LENTCHILDUPDTRIG", ChildUpdTrig);
#undef VELTRAND_ENTFLAG

    // Column; with no column current, the names shared with the user-defined type read
    // the current type (FORDICT).
    n["ATRNAME"] = n["ATTRNAME"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushString(c ? c->Name : std::string());
    };
    // An index item is checked first, then an alternate key item, then the column. The items
    // supply an attribute ID that is looked up in the model.
    n["COLNAME"] = [](S& s, Z& z) {
      const TGenContext& c = s.m_Gen.Context();
      std::int32_t attributeId = 0;
      if (c.IndexItem) {
        attributeId = c.IndexItem->AttributeId;
      } else if (c.AlterKeyItem) {
        attributeId = c.AlterKeyItem->AttributeId;
      } else if (c.Column) {
        z.PushString(c.Column->ColName);
        return;
      }
      // An ID of 0, or one that is not found, gives an empty name.
      const TAttribute* a = attributeId ? s.m_Model.Attributes.FindById(attributeId) : nullptr;
      z.PushString(a ? a->ColName : std::string());
    };
    n["ATRDESCRIPTION"] = n["ATTRDESCRIPTION"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushString(c ? c->Description : std::string());
    };
    n["TYPE"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      std::string name;
      bool exported = false;
      if (c) {
        // This is the type's name, or the export type's name for a transformed foreign key as
        // ColumnType decides.
        if (const TDataType* t = s.ColumnType(*c, exported)) name = t->Name;
      }
      z.PushString(name);
    };
    n["TYPSQL"] = [](S& s, Z& z) { z.PushString(s.TypSql()); };
    n["LENGTH"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      // LENGTH and DECIMAL are pushed as text, not as numbers.
      z.PushString(c ? std::to_string(c->Length) : std::string());
    };
    n["DECIMAL"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushString(c ? std::to_string(c->Decimal) : std::string());
    };
    n["NOTNULL"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushBoolean(c && c->NotNull);
    };
    n["UNIQUEATR"] = n["UNIQUEATTR"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushBoolean(c && c->Unique);
    };
    n["OVERRIDECHECK"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushBoolean(c && c->OverrideCheck);
    };
    n["OVERRIDEDEFAULT"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushBoolean(c && c->OverrideDefault);
    };
    n["DEFAULTVALUE"] = n["DEFAULT"] = [](S& s, Z& z) { z.PushString(s.DefaultText()); };
    n["CHECK"] = n["CHECKVALUE"] = [](S& s, Z& z) { z.PushString(s.CheckText()); };
    // A default or check that is only blanks counts as absent.
    n["DEFAULTEXIST"] = [](S& s, Z& z) { z.PushBoolean(NotBlank(s.DefaultText())); };
    n["CHECKEXIST"] = [](S& s, Z& z) { z.PushBoolean(NotBlank(s.CheckText())); };
    n["CONSTRAINT"] = n["CONSTRAINTCHECK"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      // An empty check constraint skips conversion. CONSTRAINTDEFAULT and CONSTRAINTATRUNIQUE
      // below convert even an empty text.
      z.PushString(c && !c->CheckConstraint.empty()
                       ? s.ConvertConstraint(s.ColumnText(c->CheckConstraint))
                       : std::string());
    };
    n["CONSTRAINTEXIST"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushBoolean(c && NotBlank(c->CheckConstraint));
    };
    n["CONSTRAINTDEFAULT"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushString(s.ConvertConstraint(s.ColumnText(c ? c->DefaultConstraint : std::string())));
    };
    n["CONSTRAINTATRUNIQUE"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushString(s.ConvertConstraint(s.ColumnText(c ? c->UniqueConstraint : std::string())));
    };
    n["DEF"] = n["DEFVALUE"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushString(c ? c->Def : std::string());
    };
    n["DEF2"] = n["DEF2VALUE"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushString(c ? c->Def2 : std::string());
    };
    n["DEFEXIST"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushBoolean(c && NotBlank(c->Def));
    };
    n["DEF2EXIST"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      z.PushBoolean(c && NotBlank(c->Def2));
    };
    // For a column, CheckText has already replaced %colname%. For a user-defined type with no
    // column, col is empty, so both placeholders become "".
    n["EVALCHECK"] = [](S& s, Z& z) {
      const TAttribute* c = s.m_Gen.Context().Column;
      const std::string col = c ? c->ColName : std::string();
      z.PushString(ReplaceAll(ReplaceAll(s.CheckText(), "%value%", col), "%colname%", col));
    };
    n["USERDATATYPE"] = [](S& s, Z& z) {
      const TGenContext& c = s.m_Gen.Context();
      // The column's own user data type wins when it is not blank; otherwise the current
      // user-defined type's value is used.
      if (c.Column && NotBlank(c.Column->UserDataType)) {
        z.PushString(c.Column->UserDataType);
      } else {
        z.PushString(c.DictType ? c.DictType->UserDataType : std::string());
      }
    };
    n["DICTNAME"] = [](S& s, Z& z) {
      const TDictType* d = s.m_Gen.Context().DictType;
      z.PushString(d ? d->Name : std::string());
    };
    n["ATRISDICT"] = n["ATTRISDICT"] = [](S& s, Z& z) {
      const TGenContext& c = s.m_Gen.Context();
      // True only with both a column and a user-defined type current and the DictAsDomains switch
      // on.
      z.PushBoolean(c.Column && c.DictType && s.Switches.DictAsDomains);
    };
    n["COLUMN"] = n["ICOLUMN"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().Column); };

    // User-defined type.
    n["DICTDESCRIPTION"] = [](S& s, Z& z) {
      const TDictType* d = s.m_Gen.Context().DictType;
      z.PushString(d ? d->Description : std::string());
    };
    n["DEFDICT"] = [](S& s, Z& z) {
      const TDictType* d = s.m_Gen.Context().DictType;
      z.PushString(d ? d->Def : std::string());
    };
    n["DEF2DICT"] = [](S& s, Z& z) {
      const TDictType* d = s.m_Gen.Context().DictType;
      z.PushString(d ? d->Def2 : std::string());
    };
    n["DICTTYPE"] = n["IDICTTYPE"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().DictType); };

    // Alternate key.
    n["ALTERKEYNAME"] = [](S& s, Z& z) {
      const TAlterKey* k = s.m_Gen.Context().AlterKey;
      z.PushString(k ? k->Name : std::string());
    };
    n["ALTERKEYCONSTRAINTNAME"] = [](S& s, Z& z) {
      const TAlterKey* k = s.m_Gen.Context().AlterKey;
      z.PushString(k ? s.ConvertConstraint(k->AlterKeyName) : std::string());
    };
    n["ALTERKEYKEYS"] = [](S& s, Z& z) {
      const TAlterKey* k = s.m_Gen.Context().AlterKey;
      std::string keys;
      if (k) {
        // Items come in the order AlterKeyItemsOf gives them. An item whose attribute is not found
        // still adds its comma with an empty name.
        for (const TAlterKeyItem* i : s.m_Gen.AlterKeyItemsOf(k->ID)) {
          const TAttribute* a = s.m_Model.Attributes.FindById(i->AttributeId);
          if (!keys.empty()) keys += ',';
          keys += a ? a->ColName : std::string();
        }
      }
      z.PushString(keys);
    };
    n["ALTERKEYCOLDESC"] = [](S& s, Z& z) {
      const TAlterKeyItem* i = s.m_Gen.Context().AlterKeyItem;
      z.PushBoolean(i && i->Descending);
    };
    n["ALTERKEY"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().AlterKey); };
    n["ALTERKEYCOL"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().AlterKeyItem); };

    // Index.
    n["INDEXNAME"] = [](S& s, Z& z) {
      const TIndex* i = s.m_Gen.Context().Index;
      z.PushString(i ? i->Name : std::string());
    };
    n["INDEXEXPR"] = [](S& s, Z& z) {
      const TIndex* i = s.m_Gen.Context().Index;
      z.PushString(i ? i->Expression : std::string());
    };
    n["LINDEXEXPR"] = [](S& s, Z& z) {
      const TIndex* i = s.m_Gen.Context().Index;
      z.PushBoolean(i && !i->Standard);  // stored inverted as EXPRTYPE
    };
    n["INDEXFILTER"] = [](S& s, Z& z) {
      const TIndex* i = s.m_Gen.Context().Index;
      z.PushString(i ? i->Filter : std::string());
    };
    n["INDEXFILTEREXIST"] = [](S& s, Z& z) {
      const TIndex* i = s.m_Gen.Context().Index;
      z.PushBoolean(i && NotBlank(i->Filter));
    };
    n["UNIQUE"] = [](S& s, Z& z) {
      const TIndex* i = s.m_Gen.Context().Index;
      z.PushBoolean(i && i->Unique);
    };
    n["CLUSTERED"] = [](S& s, Z& z) {
      const TIndex* i = s.m_Gen.Context().Index;
      z.PushBoolean(i && i->Clustered);
    };
    n["DESC"] = [](S& s, Z& z) {
      const TIndex* i = s.m_Gen.Context().Index;
      z.PushBoolean(i && i->Descending);
    };
    n["INDEXSTORAGE"] = [](S& s, Z& z) {
      const TGenContext& c = s.m_Gen.Context();
      std::string text;
      if (c.Index) {
        // %tablename% comes from the current table, or "" without one; %indexname% is the index's
        // Name.
        text = ReplaceAll(ReplaceAll(LinesText(c.Index->Storage), "%tablename%",
                                     c.Table ? c.Table->TableName : std::string()),
                          "%indexname%", c.Index->Name);
      }
      z.PushString(text);
    };
    n["INDEXCOLDESC"] = [](S& s, Z& z) {
      const TIndex_Item* i = s.m_Gen.Context().IndexItem;
      z.PushBoolean(i && i->Descending);
    };
    n["INDEX"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().Index); };
    n["INDEXCOL"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().IndexItem); };

    // Relationship.
    n["RELNAME"] = [](S& s, Z& z) {
      const TRelace* r = s.m_Gen.Context().Relation;
      z.PushString(r ? r->Name : std::string());
    };
    n["FRELNAME"] = [](S& s, Z& z) {
      const TGenContext& c = s.m_Gen.Context();
      z.PushString(c.Relation ? s.ForeignKeyName(*c.Relation) : std::string());
    };
    n["RELDESCRIPTION"] = [](S& s, Z& z) {
      const TRelace* r = s.m_Gen.Context().Relation;
      z.PushString(r ? r->Description : std::string());
    };
    n["CARDINALITY"] = [](S& s, Z& z) {
      const TRelace* r = s.m_Gen.Context().Relation;
      // Pushed as a number, and 0 without a relationship.
      z.PushReal(r ? r->CardinalityN : 0);
    };
    n["PARENTTABLENAME"] = [](S& s, Z& z) {
      const TEntity* t = s.m_Gen.Context().ParentTable;
      z.PushString(t ? t->TableName : std::string());
    };
    n["CHILDTABLENAME"] = [](S& s, Z& z) {
      const TEntity* t = s.m_Gen.Context().ChildTable;
      z.PushString(t ? t->TableName : std::string());
    };
    n["PARENTKEYS"] = [](S& s, Z& z) { z.PushString(s.RelationKeys(true)); };
    n["CHILDKEYS"] = [](S& s, Z& z) { z.PushString(s.RelationKeys(false)); };
    n["ISPARENT"] = [](S& s, Z& z) { z.PushBoolean(s.m_Gen.Context().IsParent); };
    n["ISCHILD"] = [](S& s, Z& z) { z.PushBoolean(s.m_Gen.Context().IsChild); };
// Each pushes whether the relationship's rule for that event equals the code; all read false
// without a relationship.
#define VELTRAND_RULE(NAME, FIELD, CODE)           \
  n[NAME] = [](S& s, Z& z) {                       \
    const TRelace* r = s.m_Gen.Context().Relation; \
    z.PushBoolean(r && r->FIELD == (CODE));        \
  }
    VELTRAND_RULE("PARUPDNONE", ParentUpdateIntegrity, irNone);
    VELTRAND_RULE("PARUPDRESTRICT", ParentUpdateIntegrity, irRestrict);
    VELTRAND_RULE("PARUPDCASCADE", ParentUpdateIntegrity, irCascade);
    VELTRAND_RULE("PARUPDSETNULL", ParentUpdateIntegrity, irSetNull);
    VELTRAND_RULE("PARUPDSETDEFAULT", ParentUpdateIntegrity, irSetDefault);
    VELTRAND_RULE("PARDELNONE", ParentDeleteIntegrity, irNone);
    VELTRAND_RULE("PARDELRESTRICT", ParentDeleteIntegrity, irRestrict);
    VELTRAND_RULE("PARDELCASCADE", ParentDeleteIntegrity, irCascade);
    VELTRAND_RULE("PARDELSETNULL", ParentDeleteIntegrity, irSetNull);
    VELTRAND_RULE("PARDELSETDEFAULT", ParentDeleteIntegrity, irSetDefault);
    VELTRAND_RULE("CHILDINSNONE", ChildInsertIntegrity, irNone);
    VELTRAND_RULE("CHILDINSRESTRICT", ChildInsertIntegrity, irRestrict);
    VELTRAND_RULE("CHILDINSSETNULL", ChildInsertIntegrity, irSetNull);
    VELTRAND_RULE("CHILDINSSETDEFAULT", ChildInsertIntegrity, irSetDefault);
    VELTRAND_RULE("CHILDUPDNONE", ChildUpdateIntegrity, irNone);
    VELTRAND_RULE("CHILDUPDRESTRICT", ChildUpdateIntegrity, irRestrict);
    VELTRAND_RULE("CHILDUPDSETNULL", ChildUpdateIntegrity, irSetNull);
    VELTRAND_RULE("CHILDUPDSETDEFAULT", ChildUpdateIntegrity, irSetDefault);
#undef VELTRAND_RULE
    // True when neither parent update nor parent delete has a rule.
    n["LRELPARNONE"] = [](S& s, Z& z) {
      const TRelace* r = s.m_Gen.Context().Relation;
      z.PushBoolean(r && r->ParentUpdateIntegrity == irNone && r->ParentDeleteIntegrity == irNone);
    };
// RulesOf runs anew on every read, against the current relationship and the generator's model
// choices.
#define VELTRAND_DERIVED(NAME, EXPR)                                                         \
  n[NAME] = [](S& s, Z& z) {                                                                 \
    const TRelationRules x = RulesOf(s.m_Gen.Context().Relation, s.m_Gen.IntegrityDeclared); \
    z.PushBoolean(EXPR);                                                                     \
  }
    VELTRAND_DERIVED("LRELPARUPDRESTDEKL", x.ParUpdRestDekl);
    VELTRAND_DERIVED("LRELPARUPDCASCDEKL", x.ParUpdCascDekl);
    VELTRAND_DERIVED("LRELPARUPDSETNULLDEKL", x.ParUpdSetNullDekl);
    VELTRAND_DERIVED("LRELPARUPDSETDEFAULTDEKL", x.ParUpdSetDefaultDekl);
    VELTRAND_DERIVED("LRELPARDELRESTDEKL", x.ParDelRestDekl);
    VELTRAND_DERIVED("LRELPARDELCASCDEKL", x.ParDelCascDekl);
    VELTRAND_DERIVED("LRELPARDELSETNULLDEKL", x.ParDelSetNullDekl);
    VELTRAND_DERIVED("LRELPARDELSETDEFAULTDEKL", x.ParDelSetDefaultDekl);
    VELTRAND_DERIVED("LRELCHILDINSRESTDEKL", x.ChildInsRestDekl);
    VELTRAND_DERIVED("LRELCHILDUPDRESTDEKL", x.ChildUpdRestDekl);
    // LRELPARUPDDEKL and LRELUPDDEKL give the same value. Unlike LUPDDEKL, neither includes the
    // child-update restrict, which LRELCHILDUPDDEKL gives.
    VELTRAND_DERIVED("LRELPARUPDDEKL", x.ParUpdDekl());
    VELTRAND_DERIVED("LRELUPDDEKL", x.ParUpdDekl());
    VELTRAND_DERIVED("LRELPARDELDEKL", x.ParDelDekl());
    VELTRAND_DERIVED("LRELDELDEKL", x.ParDelDekl());
    // LDELDEKL reads the current relationship, not the model-wide choices.
    VELTRAND_DERIVED("LDELDEKL", x.ParDelDekl());
    VELTRAND_DERIVED("LRELCHILDUPDDEKL", x.ChildUpdRestDekl);
    VELTRAND_DERIVED("LRELCHILDINSDEKL", x.ChildInsRestDekl);
    VELTRAND_DERIVED("LRELANYDEKL", x.AnyDekl());
    VELTRAND_DERIVED("LRELUPDTRIG", x.UpdTrig);
    VELTRAND_DERIVED("LRELDELTRIG", x.DelTrig);
    VELTRAND_DERIVED("LRELINSTRIG", x.InsTrig);
#undef VELTRAND_DERIVED
    // The primary-key names and the child default value come ready-made from the generator's
    // context.
    n["PKPARENTNAME"] = [](S& s, Z& z) { z.PushString(s.m_Gen.Context().PKParentName); };
    n["PKCHILDNAME"] = [](S& s, Z& z) { z.PushString(s.m_Gen.Context().PKChildName); };
    n["PKCHILDDEFAULTVALUE"] = [](S& s, Z& z) {
      z.PushString(s.m_Gen.Context().PKChildDefaultValue);
    };
    n["RELATION"] = n["IRELATION"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().Relation); };
    n["PARENTTABLE"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().ParentTable); };
    n["CHILDTABLE"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().ChildTable); };

    // Text objects.
    n["TRIGGERNAME"] = [](S& s, Z& z) {
      const TTrigger* t = s.m_Gen.Context().Trigger;
      z.PushString(t ? t->Name : std::string());
    };
    // TRIGGER pushes the context's trigger text, not the trigger object's source lines.
    n["TRIGGER"] = [](S& s, Z& z) { z.PushString(s.m_Gen.Context().TriggerText); };
    n["PROCEDURENAME"] = [](S& s, Z& z) {
      const TTrigger* t = s.m_Gen.Context().Procedure;
      z.PushString(t ? t->Name : std::string());
    };
    n["PROCEDURE"] = [](S& s, Z& z) {
      const TTrigger* t = s.m_Gen.Context().Procedure;
      z.PushString(t ? LinesText(t->Source) : std::string());
    };
    n["VIEWNAME"] = [](S& s, Z& z) {
      const TTrigger* t = s.m_Gen.Context().View;
      z.PushString(t ? t->Name : std::string());
    };
    n["VIEW"] = [](S& s, Z& z) {
      const TTrigger* t = s.m_Gen.Context().View;
      z.PushString(t ? LinesText(t->Source) : std::string());
    };
    n["TEXTOBJECTNAME"] = [](S& s, Z& z) {
      const TTextObject* t = s.m_Gen.Context().TextObject;
      z.PushString(t ? t->Name : std::string());
    };
    n["TEXTOBJECT"] = [](S& s, Z& z) {
      const TTextObject* t = s.m_Gen.Context().TextObject;
      z.PushString(t ? LinesText(t->Source) : std::string());
    };
    n["ITRIGGER"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().Trigger); };
    n["IPROCEDURE"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().Procedure); };
    n["IVIEW"] = [](S& s, Z& z) { z.PushObject(s.m_Gen.Context().View); };

    // Roles and users.
    n["ROLENAME"] = [](S& s, Z& z) {
      const TUserRole* r = s.m_Gen.Context().Role;
      z.PushString(r ? r->UserRoleName : std::string());
    };
    n["USERNAME"] = [](S& s, Z& z) {
      const TUser* u = s.m_Gen.Context().User;
      z.PushString(u ? u->UserName : std::string());
    };
    n["USERORROLENAME"] = [](S& s, Z& z) {
      const TBase* o = s.m_Gen.Context().LastRoleOrUser;
      std::string name;
      // The two casts are tried in turn. A null object, or one of another class, gives an empty
      // name.
      if (const auto* r = dynamic_cast<const TUserRole*>(o)) name = r->UserRoleName;
      if (const auto* u = dynamic_cast<const TUser*>(o)) name = u->UserName;
      z.PushString(name);
    };
    n["LROLE"] = [](S& s, Z& z) {
      const TUserRole* r = s.m_Gen.Context().Role;
      z.PushBoolean(r && r->Generate);
    };
    n["LUSER"] = [](S& s, Z& z) {
      const TUser* u = s.m_Gen.Context().User;
      z.PushBoolean(u && u->Generate);
    };
#define VELTRAND_PERMISS(NAME, FIELD)                     \
  n[NAME] = [](S& s, Z& z) {                              \
    const TUserPermiss* p = s.m_Gen.Context().Permission; \
    z.PushBoolean(p && p->FIELD);                         \
  }
    // Each permission reads false when no permission is current.
    VELTRAND_PERMISS("LPERMISSSELECT", Select);
    VELTRAND_PERMISS("LPERMISSINSERT", Insert);
    VELTRAND_PERMISS("LPERMISSUPDATE", Update);
    VELTRAND_PERMISS("LPERMISSDELETE", Delete);
    VELTRAND_PERMISS("LPERMISSEXEC", Execute);
    VELTRAND_PERMISS("LPERMISSDRI", DRI);
#undef VELTRAND_PERMISS
    n["LUSERROLEUSER"] = [](S& s, Z& z) { z.PushBoolean(s.m_Gen.Context().UserRoleUser); };
    return n;
  }();
  return kNames;
}
