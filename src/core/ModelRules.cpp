// The model's database binding, naming rules and reset operations.

#include <functional>

#include "core/DataTypeRules.h"
#include "core/model.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// A name as it is inserted into a naming pattern.
std::string Cut(const std::string& name) {
  // Every name inserted into a naming pattern or a reset rule passes through here, so each
  // placeholder occurrence adds at most the prefix Utf8Prefix keeps for 255, however long the
  // stored name is.
  return std::string(Utf8Prefix(name, 255));
}

// An entity id with no entity gives an empty text, so its placeholder is replaced by nothing
// rather than left in place; EntityNameOf does the same for the entity's name.
std::string TableNameOf(const TModel& model, std::int32_t entityId) {
  const TEntity* e = model.Entities.FindById(entityId);
  return e ? e->TableName : std::string();
}

std::string EntityNameOf(const TModel& model, std::int32_t entityId) {
  const TEntity* e = model.Entities.FindById(entityId);
  return e ? e->Name : std::string();
}

// The shared dialogue of the resets: a warning, then a confirmation per object in list
// order. apply(i) changes object i; prompt(i) is its question.
template <class List>
void RunReset(TModel& model, const List& list, const char* warning,
              const std::function<std::string(int)>& prompt,
              const std::function<void(int)>& apply) {
  // Any answer but Yes to the opening warning changes no object. Per object, Cancel stops, All
  // applies this object and every later one without asking, and No skips one; answers Yes, No, All
  // over five objects change objects 0, 2, 3 and 4.
  IUserInteraction& ui = UserInteraction();
  if (ui.ShowMessage(TMessageKind::Warning, warning, mbYes | mbNo | mbCancel) !=
      TModalResult::Yes) {
    model.SetModified(true);
    return;
  }
  bool all = false;
  for (int i = 0; i < list.Count(); ++i) {
    if (!all) {
      TModalResult answer =
          ui.ShowMessage(TMessageKind::Confirmation, prompt(i), mbYes | mbNo | mbCancel | mbAll);
      if (answer == TModalResult::Cancel) break;
      if (answer == TModalResult::All)
        all = true;
      else if (answer != TModalResult::Yes)
        continue;
    }
    apply(i);
  }
  // Objects changed before a Cancel stay changed, so the model is modified either way.
  model.SetModified(true);
}

}  // namespace

// Only stores the id and the definition; the foreign key name and the DRI switches follow the
// definition only once TakeDatabaseDefaults runs.
void TModel::BindDatabase(std::int32_t databaseId, IModelDefinition* definition) {
  DatabaseId = databaseId;
  Definition = definition;
}

// Without a bound definition every default stays as it is; otherwise the foreign key name and the
// ten DRI switches are overwritten from it.
void TModel::TakeDatabaseDefaults() {
  if (!Definition) return;
  DefaultPhRelName = Definition->DefaultForeignKeyName();
  IModelDefinition& d = *Definition;
  DriParUpdRestrict = d.DefinitionSwitch("lDriParUpdRestrict");
  DriParUpdCascade = d.DefinitionSwitch("lDriParUpdCascade");
  DriParUpdSetNull = d.DefinitionSwitch("lDriParUpdSetNull");
  DriParUpdSetDefault = d.DefinitionSwitch("lDriParUpdSetDefault");
  DriParDelRestrict = d.DefinitionSwitch("lDriParDelRestrict");
  DriParDelCascade = d.DefinitionSwitch("lDriParDelCascade");
  DriParDelSetNull = d.DefinitionSwitch("lDriParDelSetNull");
  DriParDelSetDefault = d.DefinitionSwitch("lDriParDelSetDefault");
  DriChildInsRestrict = d.DefinitionSwitch("lDriChildInsRestrict");
  DriChildUpdRestrict = d.DefinitionSwitch("lDriChildUpdRestrict");
}

// Without a definition only a user variable of that name counts: a value "2" gives true, while
// "0", a non-numeric text or a missing variable give false.
bool TModel::DatabaseSwitch(const std::string& name) {
  if (Definition) return Definition->Switch(name, &UserVariables);
  const TVariable* own = UserVariables.Find(name);
  long long value = 0;
  return own && TryStrToInt(own->Value, value) && value != 0;
}

// Each %entname% in the rule takes the cut entity name, so rule "T_%entname%" and entity "Order"
// give "T_Order", which a bound definition then converts as a table name.
std::string TModel::TableNameFor(const std::string& entityName) const {
  std::string text = ReplaceAll(RuleTableName, "%entname%", Cut(entityName));
  return Definition ? Definition->ConvertName(TNameKind::Table, text) : text;
}

std::string TModel::ColumnNameFor(const std::string& attributeName,
                                  const std::string& entityName) const {
  // The attribute name is inserted first, so a %entname% inside that name is replaced by the
  // entity name in the next step as well; the Expand methods below fill their placeholders in
  // sequence the same way.
  std::string text = ReplaceAll(RuleColName, "%atrname%", Cut(attributeName));
  text = ReplaceAll(text, "%entname%", Cut(entityName));
  return Definition ? Definition->ConvertName(TNameKind::Column, text) : text;
}

std::string TModel::DictNameFor(const std::string& typeName) const {
  return DictPhysicalName(*this, typeName);
}

std::string TModel::ExpandEntityText(const TEntity& entity, const std::string& text) const {
  std::string s = ReplaceAll(text, "%tablename%", Cut(entity.TableName));
  return ReplaceAll(s, "%entname%", Cut(entity.Name));
}

std::string TModel::ExpandAttributeText(const TAttribute& attribute,
                                        const std::string& text) const {
  std::string s = ReplaceAll(text, "%tablename%", Cut(TableNameOf(*this, attribute.EntityId)));
  return ReplaceAll(s, "%colname%", Cut(attribute.ColName));
}

std::string TModel::ExpandRelationshipText(const TRelace& relation, const std::string& text) const {
  std::string s =
      ReplaceAll(text, "%parenttablename%", Cut(TableNameOf(*this, relation.ParentEntityId)));
  s = ReplaceAll(s, "%childtablename%", Cut(TableNameOf(*this, relation.ChildEntityId)));
  return ReplaceAll(s, "%relname%", Cut(relation.Name));
}

std::string TModel::ExpandIndexText(const TIndex& index, const std::string& text) const {
  std::string s = ReplaceAll(text, "%tablename%", Cut(TableNameOf(*this, index.EntityId)));
  return ReplaceAll(s, "%indexname%", Cut(index.Name));
}

// The rule's placeholders take entity names, not table names, and %relname% takes the
// relationship's current name. For example, rule "FK_%parententityname%_%childentityname%" gives
// "FK_Customer_Order" for parent Customer and child Order.
void TModel::ResetRelationshipNames(const std::string& rule) {
  RunReset(
      *this, Relations, kMsgResetRelNames,
      [&](int i) { return Format(kMsgResetRelName, Relations[i]->Name); },
      [&](int i) {
        TRelace& r = *Relations[i];
        std::string name =
            ReplaceAll(rule, "%parententityname%", Cut(EntityNameOf(*this, r.ParentEntityId)));
        name = ReplaceAll(name, "%childentityname%", Cut(EntityNameOf(*this, r.ChildEntityId)));
        r.Name = ReplaceAll(name, "%relname%", Cut(r.Name));
      });
}

// Every confirmed relationship gets the same literal constraint name; unlike the relationship
// names, no placeholder is filled here.
void TModel::ResetForeignKeyNames(const std::string& name) {
  RunReset(
      *this, Relations, kMsgResetFkNames,
      [&](int i) { return Format(kMsgResetFkName, Relations[i]->Name); },
      [&](int i) { Relations[i]->FKConstraint = name; });
}

void TModel::ResetPrimaryKeyNames(const std::string& name) {
  RunReset(
      *this, Entities, kMsgResetPkNames,
      [&](int i) { return Format(kMsgResetPkName, Entities[i]->Name, name); },
      [&](int i) { Entities[i]->PKConstraint = name; });
}

void TModel::ResetStorage(const TStrings& text) {
  RunReset(
      *this, Entities, kMsgResetStorages,
      [&](int i) { return Format(kMsgResetStorage, Entities[i]->Name); },
      [&](int i) { Entities[i]->Storage = text; });
}
