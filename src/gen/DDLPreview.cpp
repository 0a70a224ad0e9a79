/*
 * Builds the DDL preview of an entity or relationship being edited. The objects are copied into a
 * throwaway model that shares the real model's database definition, user variables and
 * user-defined types, and a preview template is expanded there. PreviewEntityDDL copies the entity
 * with its attributes, indexes and alternate keys. PreviewRelationDDL copies the relationship, its
 * parent and child and the parent's attributes, then builds the foreign-key columns the
 * relationship would feed into the child. Both end in Expand, which sets up a generator with
 * template levels, preview switches and integrity choices, and returns the text or the error
 * message.
 */
#include "gen/DDLPreview.h"

#include <memory>

#include "core/Synchronize.h"
#include "core/UserEditorDefaults.h"
#include "core/model.h"
#include "gen/ContextVariables.h"
#include "gen/GenerationRun.h"
#include "gen/gener2.h"

namespace {

// Makes a new object owned by the given model, copies the source into it with Assign and appends
// it to the list. It returns the pointer the list now holds, so callers can put it in a selection.
template <class T>
T* CopyInto(TListOf<T>& list, TModel& model, const T& source) {
  auto copy = std::make_unique<T>(&model);
  copy->Assign(source);
  return list.Append(std::move(copy));
}

// A temporary model on the same database definition, with copies of the real model's
// user variables and user-defined types.
std::unique_ptr<TModel> TemporaryModel(const TModel& model) {
  // The model starts empty apart from the definition binding, user variables and user-defined
  // types. Templates therefore see the real model's types and variables, while every entity and
  // relationship comes from the caller's copies.
  auto temp = std::make_unique<TModel>();
  temp->DatabaseId = model.DatabaseId;
  temp->Definition = model.Definition;
  temp->UserVariables = model.UserVariables;
  for (const TDictType* d : model.DictTypes) CopyInto(temp->DictTypes, *temp, *d);
  return temp;
}

// Every switch on, except the constraint names and "user-defined types as domains",
// which follow the real model's generation defaults.
TGenerationSwitches PreviewSwitches(const TModel& model) {
  // The switches default to false. The loop turns on every switch except PKAsConstraint,
  // FKAsConstraint and DictAsDomains, which are set below from the real model's generation
  // defaults.
  TGenerationSwitches s;
  for (bool* b : {&s.TableGener,
                  &s.DropTableGener,
                  &s.PKGener,
                  &s.IndexGener,
                  &s.DropIndexGener,
                  &s.RefIntegGener,
                  &s.TriggersGener,
                  &s.DropTriggerGener,
                  &s.TriggersUserGener,
                  &s.DropTriggersListGener,
                  &s.DomainGener,
                  &s.DropDomainGener,
                  &s.AlterKeysGener,
                  &s.ProceduresGener,
                  &s.DropProceduresGener,
                  &s.ViewsGener,
                  &s.DropViewsGener,
                  &s.RoleGener,
                  &s.RolePermissGener,
                  &s.UserPermissGener,
                  &s.UserToRoleGener,
                  &s.BeforeScript,
                  &s.AfterScript,
                  &s.EntityOthers}) {
    *b = true;
  }
  s.PKAsConstraint = model.PKAsConstraintGener;
  s.FKAsConstraint = model.FKAsConstraintGener;
  s.DictAsDomains = model.DictAsDomainsGener;
  return s;
}

// Copies the model's ten declared-integrity settings one to one. PreviewEntityDDL passes them
// unchanged; PreviewRelationDDL uses them as the fallback for rules the relationship leaves to the
// model.
TIntegrityChoices ModelChoices(const TModel& m) {
  TIntegrityChoices c;
  c.ParUpdRest = m.DriParUpdRestrict;
  c.ParUpdCasc = m.DriParUpdCascade;
  c.ParUpdSetNull = m.DriParUpdSetNull;
  c.ParUpdSetDefault = m.DriParUpdSetDefault;
  c.ParDelRest = m.DriParDelRestrict;
  c.ParDelCasc = m.DriParDelCascade;
  c.ParDelSetNull = m.DriParDelSetNull;
  c.ParDelSetDefault = m.DriParDelSetDefault;
  c.ChildInsRest = m.DriChildInsRestrict;
  c.ChildUpdRest = m.DriChildUpdRestrict;
  return c;
}

// Runs the preview template on the temporary model for the selected entities.
std::string Expand(TModel& temp, const TModel& real, const std::vector<TEntity*>& selection,
                   const TIntegrityChoices& choices, const std::string& templateName,
                   const ITemplateSource* levels) {
  // Brings the temporary model's ID counters in line with the objects copied into it, before
  // editor defaults and generation run on it.
  temp.RecomputeLastIds();
  ApplyAllEditorDefaults(temp);
  TGenerator gen(temp);
  // Used only when the caller passes no levels. It must outlive gen.Run, because the generator is
  // given its address.
  TTemplateLevels own;
  own.SetModelTemplates(&temp.Templates);
  own.SetDefinition(temp.Definition);
  if (temp.Definition) gen.SetDelimiterFrom(*temp.Definition);
  gen.SetTemplateSource(levels ? levels : &own);
  // Install hooks vars into gen, so vars has to live until Run returns.
  TContextVariables vars(gen);
  vars.Switches = PreviewSwitches(real);
  vars.Install();
  gen.IntegrityDeclared = choices;
  gen.SelectedObjects = selection;
  gen.CopyModelLists();
  std::string text;
  // Errors do not propagate. An ECalcError returns its message and any other std::exception its
  // what() text, so the caller shows the error in place of the DDL. A run that yields no value
  // gives empty text.
  try {
    text = gen.Run("template(" + templateName + ")").value_or(std::string());
  } catch (const ECalcError& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return e.what();
  }
  // The text is split into lines, passed through CutBlankLines and joined again before it is
  // returned.
  return JoinLines(CutBlankLines(SplitLines(text), 2, 1));
}

}  // namespace

// Attributes, indexes and alternate keys are picked by EntityId. The items of each index or key
// are picked by its ID, with a full scan of the item list per index or key.
TEntityPreviewObjects EntityPreviewObjectsOf(const TModel& model, const TEntity& entity) {
  TEntityPreviewObjects o;
  o.Entity = &entity;
  for (const TAttribute* a : model.Attributes)
    if (a->EntityId == entity.ID) o.Attributes.push_back(a);
  for (const TIndex* i : model.Indexes) {
    if (i->EntityId != entity.ID) continue;
    o.Indexes.push_back(i);
    for (const TIndex_Item* item : model.IndexItems)
      if (item->IndexId == i->ID) o.IndexItems.push_back(item);
  }
  for (const TAlterKey* k : model.AlterKeys) {
    if (k->EntityId != entity.ID) continue;
    o.AlterKeys.push_back(k);
    for (const TAlterKeyItem* item : model.AlterKeyItems)
      if (item->AlterKeyId == k->ID) o.AlterKeyItems.push_back(item);
  }
  return o;
}

// Without an entity the result is empty. Copies are made from the objects as given rather than
// from the model, so values edited in the dialog appear in the preview. The selection holds only
// the copied entity.
std::string PreviewEntityDDL(TModel& model, const TEntityPreviewObjects& objects,
                             const ITemplateSource* levels) {
  if (!objects.Entity) return {};
  auto temp = TemporaryModel(model);
  TEntity* entity = CopyInto(temp->Entities, *temp, *objects.Entity);
  for (const TAttribute* a : objects.Attributes) CopyInto(temp->Attributes, *temp, *a);
  for (const TIndex* i : objects.Indexes) CopyInto(temp->Indexes, *temp, *i);
  for (const TIndex_Item* i : objects.IndexItems) CopyInto(temp->IndexItems, *temp, *i);
  for (const TAlterKey* k : objects.AlterKeys) CopyInto(temp->AlterKeys, *temp, *k);
  for (const TAlterKeyItem* k : objects.AlterKeyItems) CopyInto(temp->AlterKeyItems, *temp, *k);
  return Expand(*temp, model, {entity}, ModelChoices(model), "PreviewTable", levels);
}

std::string PreviewRelationDDL(TModel& model, const TRelace& relation,
                               const ITemplateSource* levels) {
  auto temp = TemporaryModel(model);
  TRelace* r = CopyInto(temp->Relations, *temp, relation);
  std::vector<TEntity*> selection;
  // Parent and child are looked up in the real model. A missing one is left out of the selection.
  // For a recursive relationship, parent and child are the same entity, which is copied once.
  const TEntity* parent = model.Entities.FindById(relation.ParentEntityId);
  const TEntity* child = model.Entities.FindById(relation.ChildEntityId);
  if (parent) selection.push_back(CopyInto(temp->Entities, *temp, *parent));
  if (child && child != parent) selection.push_back(CopyInto(temp->Entities, *temp, *child));

  // The parent's attributes, and the key columns the relationship feeds into the child.
  std::vector<const TAttribute*> keys;
  // The key attributes depend on KeyType. For a primary key they are the parent's PK attributes.
  // For a unique attribute it is the one attribute named by AttributeKeyId. For an alternate key
  // they are the attributes listed by that key's items, found below.
  if (parent) {
    for (const TAttribute* a : model.Attributes) {
      if (a->EntityId != parent->ID) continue;
      CopyInto(temp->Attributes, *temp, *a);
      if ((relation.KeyType == ktPrimaryKey && a->PK) ||
          (relation.KeyType == ktUniqueAttribute && a->ID == relation.AttributeKeyId)) {
        keys.push_back(a);
      }
    }
  }
  if (relation.KeyType == ktAlternateKey) {
    if (const TAlterKey* k = model.AlterKeys.FindById(relation.AttributeKeyId)) {
      CopyInto(temp->AlterKeys, *temp, *k);
      for (const TAlterKeyItem* item : model.AlterKeyItems) {
        if (item->AlterKeyId != k->ID) continue;
        CopyInto(temp->AlterKeyItems, *temp, *item);
        if (const TAttribute* a = model.Attributes.FindById(item->AttributeId)) keys.push_back(a);
      }
    }
  }
  // Recomputed before NextId so that the new foreign-key columns get IDs above every copied
  // attribute.
  temp->Attributes.RecomputeLastId();
  if (child) {
    for (const TAttribute* key : keys) {
      // A recursive relationship's child is its parent, whose attributes are copied
      // already: a foreign key the relationship fed there is among them, and a second
      // column of the key's name would be a duplicate.
      if (child == parent && FindForeignKey(model, key->ID, relation.ID, child->ID) >= 0) continue;
      // The new column takes the key attribute's properties but gets a fresh ID and belongs to the
      // child. It is part of the child's primary key only for an identifying relationship and is
      // never unique. It points at the key attribute, this relationship and the key's entity
      // through the single foreign-key fields, with the ID lists cleared.
      auto fk = std::make_unique<TAttribute>(temp.get());
      fk->Assign(*key);
      fk->ID = temp->Attributes.NextId();
      fk->EntityId = child->ID;
      fk->ForcedPK = false;
      fk->SetPK(relation.Type == rtIdentifying);
      fk->Unique = false;
      fk->AttrFkId = key->ID;
      fk->RelationFkId = relation.ID;
      fk->EntityFkId = key->EntityId;
      fk->AttrFkIds.clear();
      fk->RelationFkIds.clear();
      fk->EntityFkIds.clear();
      temp->Attributes.Append(std::move(fk));
    }
  }

  // Each rule is declared when the relationship says so, or leaves it to the model while
  // the model declares it.
  const TIntegrityChoices m = ModelChoices(model);
  // A choice of 1 declares the rule, 0 defers to the model, and any other value leaves it
  // undeclared. For example, DriParDelCascade 0 with the model declaring cascade gives true; 2
  // gives false whatever the model says.
  const auto declared = [](std::uint8_t choice, bool modelDeclares) {
    return choice == 1 || (choice == 0 && modelDeclares);
  };
  TIntegrityChoices c;
  c.ParUpdRest = declared(r->DriParUpdRestrict, m.ParUpdRest);
  c.ParUpdCasc = declared(r->DriParUpdCascade, m.ParUpdCasc);
  c.ParUpdSetNull = declared(r->DriParUpdSetNull, m.ParUpdSetNull);
  c.ParUpdSetDefault = declared(r->DriParUpdSetDefault, m.ParUpdSetDefault);
  c.ParDelRest = declared(r->DriParDelRestrict, m.ParDelRest);
  c.ParDelCasc = declared(r->DriParDelCascade, m.ParDelCasc);
  c.ParDelSetNull = declared(r->DriParDelSetNull, m.ParDelSetNull);
  c.ParDelSetDefault = declared(r->DriParDelSetDefault, m.ParDelSetDefault);
  c.ChildInsRest = declared(r->DriChildInsRestrict, m.ChildInsRest);
  c.ChildUpdRest = declared(r->DriChildUpdRestrict, m.ChildUpdRest);
  return Expand(*temp, model, selection, c, "PreviewRelation", levels);
}
