/*
 * Resolves a template variable name for the test bed's variable hook. The test's own Strings and
 * then Booleans maps are searched first, so a test can override any context name. Otherwise the
 * name is matched against a fixed set of upper-case names read from the generator's current
 * context. Text-valued names push a string and flag-valued names push a boolean. A name outside
 * the set returns false and pushes nothing.
 */
#include "gen/GenTestSupport.h"

#include "core/tools.h"

bool TGenTestBed::Variable(const std::string& name, TZasobnik& stack) {
  if (auto it = Strings.find(name); it != Strings.end()) {
    stack.PushConvertibleString(it->second);
    return true;
  }
  if (auto it = Booleans.find(name); it != Booleans.end()) {
    stack.PushConvertibleBoolean(it->second);
    return true;
  }
  // The context is read afresh on each lookup, so the value follows whatever object the generator
  // is on when the template asks.
  const TGenContext& c = Gen.Context();
  std::string value;
  // A missing context object gives an empty string, not a failure: TABLENAME asked outside any
  // table still pushes "" and returns true.
  if (name == "TABLENAME") {
    value = c.Table ? c.Table->TableName : "";
  } else if (name == "COLNAME") {
    // The index item comes first, then the alternate key item, then the column. For items, the
    // attribute is looked up by id in the model, and an id that is not found leaves the name
    // empty.
    if (c.IndexItem) {
      if (const TAttribute* a = Model.Attributes.FindById(c.IndexItem->AttributeId))
        value = a->ColName;
    } else if (c.AlterKeyItem) {
      if (const TAttribute* a = Model.Attributes.FindById(c.AlterKeyItem->AttributeId))
        value = a->ColName;
    } else if (c.Column) {
      value = c.Column->ColName;
    }
  } else if (name == "DICTNAME") {
    value = c.DictType ? c.DictType->DictName : "";
  } else if (name == "INDEXNAME") {
    value = c.Index ? c.Index->Name : "";
  } else if (name == "ALTERKEYNAME") {
    value = c.AlterKey ? c.AlterKey->AlterKeyName : "";
  } else if (name == "RELNAME") {
    value = c.Relation ? c.Relation->Name : "";
  } else if (name == "PARENTTABLENAME") {
    value = c.ParentTable ? c.ParentTable->TableName : "";
  } else if (name == "CHILDTABLENAME") {
    value = c.ChildTable ? c.ChildTable->TableName : "";
  } else if (name == "PKPARENTNAME") {
    value = c.PKParentName;
  } else if (name == "PKCHILDNAME") {
    value = c.PKChildName;
  } else if (name == "PKCHILDDEFAULTVALUE") {
    value = c.PKChildDefaultValue;
  } else if (name == "ISPARENT") {
    stack.PushConvertibleBoolean(c.IsParent);
    return true;
  } else if (name == "ISCHILD") {
    stack.PushConvertibleBoolean(c.IsChild);
    return true;
  } else if (name == "TRIGGERNAME") {
    value = c.Trigger ? c.Trigger->Name : "";
  } else if (name == "TRIGGER") {
    value = c.TriggerText;
  } else if (name == "VIEWNAME") {
    value = c.View ? c.View->Name : "";
  } else if (name == "PROCEDURENAME") {
    value = c.Procedure ? c.Procedure->Name : "";
  } else if (name == "TEXTOBJECTNAME") {
    value = c.TextObject ? c.TextObject->Name : "";
  } else if (name == "ROLENAME") {
    value = c.Role ? c.Role->Name : "";
  } else if (name == "USERNAME") {
    value = c.User ? c.User->Name : "";
  } else if (name == "USERORROLENAME") {
    value = c.LastRoleOrUser ? c.LastRoleOrUser->Name : "";
  } else if (name == "LPERMISSSELECT") {
    // This is false when no permission is in context, so a null Permission is never dereferenced.
    stack.PushConvertibleBoolean(c.Permission && c.Permission->Select);
    return true;
  } else if (name == "LUSERROLEUSER") {
    stack.PushConvertibleBoolean(c.UserRoleUser);
    return true;
  } else if (name == "LENTPARDELCASC") {
    stack.PushConvertibleBoolean(c.TableFlags.ParDelCasc);
    return true;
  } else if (name == "LENTPARDELTRIG") {
    stack.PushConvertibleBoolean(c.TableFlags.ParDelTrig);
    return true;
  } else if (name == "LENTCHILDINSREST") {
    stack.PushConvertibleBoolean(c.TableFlags.ChildInsRest);
    return true;
  } else {
    // Unknown names leave the stack as it was, so the caller can try other sources.
    return false;
  }
  // Only the string-valued branches reach here; every boolean branch has already pushed and
  // returned.
  stack.PushConvertibleString(value);
  return true;
}
