// The loop macros of the template engine and the macros that read the current objects.
// Each loop collects the objects that pass its filter first (the count decides where
// Between turns into Last), then for each sets the context and expands First or Next,
// Body, and Between or Last.

#include <algorithm>
#include <array>
#include <cmath>

#include "core/tools.h"
#include "gen/gener2.h"
#include "platform/Format.h"

namespace {

// True when the child column takes its value from the given parent attribute through the given
// relationship. Either its single pair (AttrFkId, RelationFkId) or any pair at the same index of
// AttrFkIds and RelationFkIds matches, and both ids must match within one pair.
bool FedFrom(const TAttribute& child, std::int32_t parentAttrId, std::int32_t relationId) {
  if (child.AttrFkId == parentAttrId && child.RelationFkId == relationId) return true;
  // Walks only up to the shorter of the two parallel lists, so lists of unequal length are never
  // indexed past their end.
  const std::size_t n = std::min(child.AttrFkIds.size(), child.RelationFkIds.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (child.AttrFkIds[i] == parentAttrId && child.RelationFkIds[i] == relationId) return true;
  }
  return false;
}

// A rule of a relationship is implemented by trigger when the relationship says so (2),
// or leaves it to the model (0) while the model's choice for the rule is the trigger.
bool ByTrigger(std::uint8_t relationChoice, bool modelDeclares) {
  // Worked cases: choice 2 gives true whatever the model says. Choice 0 gives true only when
  // modelDeclares is false. Any other choice, such as 1, gives false.
  return relationChoice == 2 || (relationChoice == 0 && !modelDeclares);
}

// Permission records name their object and owner by kind. Entities are 0; the other
// codes follow the kinds of the trigger list (1 view, 2 procedure).
constexpr std::uint8_t kPermissEntity = 0;
constexpr std::uint8_t kPermissView = 1;
constexpr std::uint8_t kPermissProcedure = 2;
// Owner kinds as stored in a permission's OwnerType: users are 0 and roles are 1. Permission
// compares against these.
constexpr std::uint8_t kOwnerUser = 0;
constexpr std::uint8_t kOwnerRole = 1;

// Takes the vector by value, so the caller's vector keeps its order and only the copy is reversed.
template <class T>
std::vector<T*> Reversed(std::vector<T*> items) {
  std::reverse(items.begin(), items.end());
  return items;
}

}  // namespace

// For each object setContext runs first, and then three arguments are expanded. The first object
// gets first+0 and later ones first+1; each gets first+2; the last gets first+4 and every other
// one first+3. With three objects: 0 2 3, 1 2 3, 1 2 4. With one object: 0 2 4. An empty list
// gives an empty string and never calls setContext.
template <class T, class SetContext>
std::string TGenerator::Loop(const std::vector<T*>& objects, const TMacroArgs& a, std::size_t first,
                             SetContext setContext) {
  const std::size_t n = objects.size();
  std::string out;
  // Each argument is read on its first use and its steps serve every object after.
  const auto expand = [&](std::size_t i) { out += m_Sablona.Expand(*a.Program(first + i)); };
  for (std::size_t k = 0; k < n; ++k) {
    setContext(objects[k]);
    expand(k == 0 ? 0 : 1);
    expand(2);
    expand(k + 1 != n ? 3 : 4);
  }
  return out;
}

// Builds the per-entity and per-key lookups from m_Lists. The maps hold the same pointers as the
// lists, so they go stale whenever the lists change, until this runs again.
void TGenerator::RebuildIndexes() {
  m_AttributesByEntity.clear();
  // Each entity's columns keep the order of the attribute list, which is the order the column
  // loops follow.
  for (TAttribute* a : m_Lists.Attributes) m_AttributesByEntity[a->EntityId].push_back(a);
  m_RelationsByEntity.clear();
  for (TRelace* r : m_Lists.Relations) {
    m_RelationsByEntity[r->ParentEntityId].push_back(r);
    // A relationship from an entity to itself is filed only once under that entity, so its list
    // never holds it twice.
    if (r->ChildEntityId != r->ParentEntityId) m_RelationsByEntity[r->ChildEntityId].push_back(r);
  }
  m_AlterKeyItemsByKey.clear();
  for (TAlterKeyItem* i : m_Lists.AlterKeyItems) m_AlterKeyItemsByKey[i->AlterKeyId].push_back(i);
}

const std::vector<TRelace*>& TGenerator::RelationsOf(std::int32_t entityId) const {
  // The static empty vector lets the lookup return a reference for an id with no entry without
  // inserting into the map.
  static const std::vector<TRelace*> kNone;
  const auto it = m_RelationsByEntity.find(entityId);
  return it == m_RelationsByEntity.end() ? kNone : it->second;
}

const std::vector<TAlterKeyItem*>& TGenerator::AlterKeyItemsOf(std::int32_t alterKeyId) const {
  static const std::vector<TAlterKeyItem*> kNone;
  const auto it = m_AlterKeyItemsByKey.find(alterKeyId);
  return it == m_AlterKeyItemsByKey.end() ? kNone : it->second;
}

const std::vector<TAttribute*>& TGenerator::AttributesOf(std::int32_t entityId) {
  static const std::vector<TAttribute*> kNone;
  const auto it = m_AttributesByEntity.find(entityId);
  return it == m_AttributesByEntity.end() ? kNone : it->second;
}

// --- Tables

namespace {

// Gathers, over the relationships that are generated and propagate, which parent update and delete
// rules and which child restrict rules bear on the table. Each Trig flag is OR-ed across
// relationships, so one relationship needing a trigger sets it for the whole table.
TEntityIntegrityFlags IntegrityFlags(const TEntity& table, const std::vector<TRelace*>& relations,
                                     const TIntegrityChoices& model) {
  TEntityIntegrityFlags f;
  for (const TRelace* r : relations) {
    if (!r->Generate || !r->Propagates()) continue;
    // A self-referencing relationship passes both this test and the child test below, and
    // contributes both sides.
    if (r->ParentEntityId == table.ID) {
      switch (r->ParentUpdateIntegrity) {
        case irRestrict:
          f.ParUpdRest = true;
          f.ParUpdTrig |= ByTrigger(r->DriParUpdRestrict, model.ParUpdRest);
          break;
        case irCascade:
          f.ParUpdCasc = true;
          f.ParUpdTrig |= ByTrigger(r->DriParUpdCascade, model.ParUpdCasc);
          break;
        case irSetNull:
          f.ParUpdSetNull = true;
          f.ParUpdTrig |= ByTrigger(r->DriParUpdSetNull, model.ParUpdSetNull);
          break;
        case irSetDefault:
          f.ParUpdSetDefault = true;
          f.ParUpdTrig |= ByTrigger(r->DriParUpdSetDefault, model.ParUpdSetDefault);
          break;
        default:
          break;
      }
      switch (r->ParentDeleteIntegrity) {
        case irRestrict:
          f.ParDelRest = true;
          f.ParDelTrig |= ByTrigger(r->DriParDelRestrict, model.ParDelRest);
          break;
        case irCascade:
          f.ParDelCasc = true;
          f.ParDelTrig |= ByTrigger(r->DriParDelCascade, model.ParDelCasc);
          break;
        case irSetNull:
          f.ParDelSetNull = true;
          f.ParDelTrig |= ByTrigger(r->DriParDelSetNull, model.ParDelSetNull);
          break;
        case irSetDefault:
          f.ParDelSetDefault = true;
          f.ParDelTrig |= ByTrigger(r->DriParDelSetDefault, model.ParDelSetDefault);
          break;
        default:
          break;
      }
    }
    if (r->ChildEntityId == table.ID) {
      // On the child side only restrict rules are looked at; any other child rule sets no flag.
      if (r->ChildInsertIntegrity == irRestrict) {
        f.ChildInsRest = true;
        f.ChildInsTrig |= ByTrigger(r->DriChildInsRestrict, model.ChildInsRest);
      }
      if (r->ChildUpdateIntegrity == irRestrict) {
        f.ChildUpdRest = true;
        f.ChildUpdTrig |= ByTrigger(r->DriChildUpdRestrict, model.ChildUpdRest);
      }
    }
  }
  // ParUpd and ParDel tell whether the table is the parent in any update or delete rule at all,
  // whatever its kind.
  f.ParUpd = f.ParUpdRest || f.ParUpdCasc || f.ParUpdSetNull || f.ParUpdSetDefault;
  f.ParDel = f.ParDelRest || f.ParDelCasc || f.ParDelSetNull || f.ParDelSetDefault;
  return f;
}

}  // namespace

// The selection is copied: a script run inside the loop may change it.
std::string TGenerator::MacroForTable(const TMacroArgs& a) {
  const TGeneratorSelectedObjects selection = SelectedObjects;
  const std::string out = Loop(selection, a, 0, [this](TEntity* e) {
    m_Context.Table = e;
    m_Context.TableFlags = IntegrityFlags(*e, RelationsOf(e->ID), IntegrityDeclared);
  });
  // Clearing the context after the loop leaves later macros with no current table. MacroForTableR
  // does not do this.
  m_Context.Table = nullptr;
  m_Context.TableFlags = {};
  return out;
}

// The table context stays on the last entity visited.
std::string TGenerator::MacroForTableR(const TMacroArgs& a) {
  // Reversed works on a copy, so SelectedObjects itself keeps model order.
  return Loop(Reversed(SelectedObjects), a, 0, [this](TEntity* e) {
    m_Context.Table = e;
    m_Context.TableFlags = IntegrityFlags(*e, RelationsOf(e->ID), IntegrityDeclared);
  });
}

// --- Columns

namespace {

// Keeps the matching items in their original order.
template <class Pred>
std::vector<TAttribute*> Filtered(const std::vector<TAttribute*>& items, Pred pred) {
  std::vector<TAttribute*> out;
  for (TAttribute* a : items) {
    if (pred(*a)) out.push_back(a);
  }
  return out;
}

}  // namespace

std::string TGenerator::MacroForCol(const TMacroArgs& a) {
  // Outside a table loop there is no current table, and every column loop expands to nothing.
  if (!m_Context.Table) return {};
  const auto set = [this](TAttribute* c) {
    m_Context.Column = c;
    // The current user-defined type follows the column: its type when it names one that is found,
    // otherwise null.
    m_Context.DictType = c->DictTypeId ? m_Model.DictTypes.FindById(c->DictTypeId) : nullptr;
  };
  const std::string out = Loop(AttributesOf(m_Context.Table->ID), a, 0, set);
  // Column and type are cleared after the loop, so a column macro placed after the loop sees no
  // column.
  m_Context.Column = nullptr;
  m_Context.DictType = nullptr;
  return out;
}

std::string TGenerator::MacroForPKCol(const TMacroArgs& a) {
  if (!m_Context.Table) return {};
  const auto set = [this](TAttribute* c) {
    m_Context.Column = c;
    m_Context.DictType = c->DictTypeId ? m_Model.DictTypes.FindById(c->DictTypeId) : nullptr;
  };
  const std::string out =
      Loop(Filtered(AttributesOf(m_Context.Table->ID), [](const TAttribute& c) { return c.PK; }), a,
           0, set);
  m_Context.Column = nullptr;
  m_Context.DictType = nullptr;
  return out;
}

std::string TGenerator::MacroForPFKCol(const TMacroArgs& a) {
  if (!m_Context.Table) return {};
  const auto set = [this](TAttribute* c) {
    m_Context.Column = c;
    m_Context.DictType = c->DictTypeId ? m_Model.DictTypes.FindById(c->DictTypeId) : nullptr;
  };
  const std::string out =
      Loop(Filtered(AttributesOf(m_Context.Table->ID),
                    [](const TAttribute& c) { return c.PK || c.IsForeignKey(); }),
           a, 0, set);
  m_Context.Column = nullptr;
  m_Context.DictType = nullptr;
  return out;
}

// The check of the current column (its user-defined type's unless overridden) with
// "%value%" and "%colname%" replaced by the argument's value.
std::string TGenerator::MacroEvalCheck2(const TMacroArgs& a) {
  const TAttribute* c = m_Context.Column;
  // The argument is expanded even when there is neither a column nor a type and the check stays
  // empty.
  const std::string value = m_Sablona.Expand(*a.Program(0));
  std::string check;
  if (c) {
    check = c->Check;
    // A column with a user-defined type that it does not override takes the type's check. If the
    // type id is not found, the column's own check is kept.
    if (c->DictTypeId && !c->OverrideCheck) {
      if (const TDictType* d = m_Model.DictTypes.FindById(c->DictTypeId)) check = d->Check;
    }
  } else if (m_Context.DictType) {
    // Outside a column, in a user-defined type's loop: the type's own check, so that a
    // domain can name the checked value the way its database does.
    check = m_Context.DictType->Check;
  }
  // Both placeholders receive the same expanded argument.
  return ReplaceAll(ReplaceAll(check, "%value%", value), "%colname%", value);
}

// --- Alternate keys and indexes

std::string TGenerator::MacroForAlterKey(const TMacroArgs& a) {
  // Alternate keys are found by scanning the whole list for the current table, keeping list order.
  if (!m_Context.Table) return {};
  std::vector<TAlterKey*> keys;
  for (TAlterKey* k : m_Lists.AlterKeys) {
    if (k->EntityId == m_Context.Table->ID) keys.push_back(k);
  }
  const std::string out = Loop(keys, a, 0, [this](TAlterKey* k) { m_Context.AlterKey = k; });
  m_Context.AlterKey = nullptr;
  return out;
}

std::string TGenerator::MacroForAlterKeyCol(const TMacroArgs& a) {
  // Needs a current alternate key, which only MacroForAlterKey's loop sets; elsewhere this expands
  // to nothing.
  if (!m_Context.AlterKey) return {};
  // The loop walks a local copy of the indexed item list rather than the list held in the map.
  const std::vector<TAlterKeyItem*> items = AlterKeyItemsOf(m_Context.AlterKey->ID);
  const std::string out =
      Loop(items, a, 0, [this](TAlterKeyItem* i) { m_Context.AlterKeyItem = i; });
  m_Context.AlterKeyItem = nullptr;
  return out;
}

std::string TGenerator::MacroForIndex(const TMacroArgs& a) {
  if (!m_Context.Table) return {};
  std::vector<TIndex*> indexes;
  for (TIndex* i : m_Lists.Indexes) {
    if (i->EntityId == m_Context.Table->ID) indexes.push_back(i);
  }
  const std::string out = Loop(indexes, a, 0, [this](TIndex* i) { m_Context.Index = i; });
  m_Context.Index = nullptr;
  return out;
}

std::string TGenerator::MacroForIndexCol(const TMacroArgs& a) {
  // Needs a current index, which MacroForIndex's loop sets. Items are found by scanning every
  // index item.
  if (!m_Context.Index) return {};
  std::vector<TIndex_Item*> items;
  for (TIndex_Item* i : m_Lists.IndexItems) {
    if (i->IndexId == m_Context.Index->ID) items.push_back(i);
  }
  const std::string out = Loop(items, a, 0, [this](TIndex_Item* i) { m_Context.IndexItem = i; });
  m_Context.IndexItem = nullptr;
  return out;
}

// --- Relationships

std::string TGenerator::MacroForParent(const TMacroArgs& a) {
  if (!m_Context.Table) return {};
  std::vector<TRelace*> relations;
  // RelationsOf lists relationships where the table is either parent or child. Keeping those where
  // it is the child makes each turn one parent of the current table.
  for (TRelace* r : RelationsOf(m_Context.Table->ID)) {
    if (r->ChildEntityId == m_Context.Table->ID && r->Propagates() && r->Generate) {
      relations.push_back(r);
    }
  }
  const std::string out = Loop(relations, a, 0, [this](TRelace* r) {
    m_Context.Relation = r;
    m_Context.ParentTable = m_Model.Entities.FindById(r->ParentEntityId);
    m_Context.ChildTable = m_Model.Entities.FindById(r->ChildEntityId);
    m_Context.IsParent = true;
    m_Context.IsChild = false;
  });
  // After the loop the relationship and both tables are cleared and IsParent is reset.
  m_Context.Relation = nullptr;
  m_Context.ParentTable = nullptr;
  m_Context.ChildTable = nullptr;
  m_Context.IsParent = false;
  return out;
}

// The parent and child tables stay set after the loop.
std::string TGenerator::MacroForChild(const TMacroArgs& a) {
  if (!m_Context.Table) return {};
  std::vector<TRelace*> relations;
  for (TRelace* r : RelationsOf(m_Context.Table->ID)) {
    // Keeping relationships where the current table is the parent makes each turn one child
    // relationship.
    if (r->ParentEntityId == m_Context.Table->ID && r->Propagates() && r->Generate) {
      relations.push_back(r);
    }
  }
  const std::string out = Loop(relations, a, 0, [this](TRelace* r) {
    m_Context.Relation = r;
    m_Context.ParentTable = m_Model.Entities.FindById(r->ParentEntityId);
    m_Context.ChildTable = m_Model.Entities.FindById(r->ChildEntityId);
    m_Context.IsParent = false;
    m_Context.IsChild = true;
  });
  // Only the relationship and IsChild are reset here.
  m_Context.Relation = nullptr;
  m_Context.IsChild = false;
  return out;
}

// The pairs (parent key column, child foreign-key column) of the current relationship.
// The parent key is the primary key (key type 0), the relationship's unique attribute
// (key type 1) or the items of its alternate key (key type 2). The column context stays
// on the last pair.
std::vector<std::pair<TAttribute*, TAttribute*>> TGenerator::RelationKeyPairs(const TRelace& r) {
  std::vector<TAttribute*> keys;
  const std::vector<TAttribute*>& parentColumns = AttributesOf(r.ParentEntityId);
  if (r.KeyType == ktPrimaryKey) {
    // Key type 0: every primary-key column of the parent, in column order.
    keys = Filtered(parentColumns, [](const TAttribute& c) { return c.PK; });
  } else if (r.KeyType == ktUniqueAttribute) {
    // Key type 1: at most one column, the parent column whose ID is AttributeKeyId and which is
    // marked unique. If that column is not unique, there is no key.
    keys = Filtered(parentColumns,
                    [&r](const TAttribute& c) { return c.Unique && c.ID == r.AttributeKeyId; });
  } else if (r.KeyType == ktAlternateKey) {
    // Key type 2: AttributeKeyId is used as the alternate key's id. Columns follow item order, and
    // an item whose attribute is not found is skipped.
    for (const TAlterKeyItem* item : AlterKeyItemsOf(r.AttributeKeyId)) {
      if (TAttribute* c = m_Model.Attributes.FindById(item->AttributeId)) keys.push_back(c);
    }
  }
  // Any other key type leaves keys empty, so there are no pairs.
  const std::vector<TAttribute*>& childColumns = AttributesOf(r.ChildEntityId);
  std::vector<std::pair<TAttribute*, TAttribute*>> pairs;
  pairs.reserve(keys.size());
  for (TAttribute* parent : keys) {
    // Each key column is paired with the first child column fed from it through this relationship.
    // With no such column the partner is null, but the pair is still kept, so the count equals the
    // number of key columns.
    TAttribute* fed = nullptr;
    for (TAttribute* child : childColumns) {
      if (FedFrom(*child, parent->ID, r.ID)) {
        fed = child;
        break;
      }
    }
    pairs.emplace_back(parent, fed);
  }
  return pairs;
}

std::string TGenerator::MacroForRelPK(const TMacroArgs& a) {
  const TRelace* r = m_Context.Relation;
  if (!r) return {};
  const auto pairs = RelationKeyPairs(*r);
  // Pointers into pairs stay valid because pairs lives until Loop has returned.
  std::vector<const std::pair<TAttribute*, TAttribute*>*> items;
  for (const auto& p : pairs) items.push_back(&p);
  return Loop(items, a, 0, [&](const std::pair<TAttribute*, TAttribute*>* p) {
    TAttribute* parent = p->first;
    m_Context.Column = parent;
    m_Context.DictType =
        parent->DictTypeId ? m_Model.DictTypes.FindById(parent->DictTypeId) : nullptr;
    m_Context.PKParentName = parent->ColName;
    // Without a fed child column the child name is empty.
    m_Context.PKChildName = p->second ? p->second->ColName : std::string();
    // The default comes from the parent column's user-defined type when one is found, otherwise
    // from the parent column itself.
    m_Context.PKChildDefaultValue =
        m_Context.DictType ? m_Context.DictType->Default : parent->Default;
  });
}

// --- User-defined types and text objects

std::string TGenerator::MacroForDict(const TMacroArgs& a) {
  // Types are copied into a vector in model order so Loop can count them.
  std::vector<TDictType*> types;
  for (TDictType* d : m_Model.DictTypes) types.push_back(d);
  const std::string out = Loop(types, a, 0, [this](TDictType* d) { m_Context.DictType = d; });
  m_Context.DictType = nullptr;
  return out;
}

std::string TGenerator::MacroForTextObject(const TMacroArgs& a) {
  // Argument 0 is the type filter, evaluated as a value; the loop's own five parts start at
  // argument 1.
  const tpromenna kind = m_Sablona.Evaluate(a[0]);
  long long type = 0;
  if (kind.Kind == TValueKind::Real) {
    // A real is truncated toward zero; 3.7 gives 3. A magnitude of 1e15 or more becomes -1 instead
    // of being converted.
    type = std::fabs(kind.Real) < 1e15 ? static_cast<long long>(kind.Real) : -1;
  } else if (kind.Kind != TValueKind::String || !TryStrToInt(kind.String, type)) {
    throw ECalcError("Text object type must be of numerical type.");
  }
  std::vector<TTextObject*> items;
  for (TTextObject* t : m_Model.TextObjects) {
    // Type 0 selects every enabled text object. Any other type selects only enabled objects of
    // exactly that type.
    if (t->Enabled && (type == 0 || t->Type == type)) items.push_back(t);
  }
  const std::string out = Loop(items, a, 1, [this](TTextObject* t) { m_Context.TextObject = t; });
  m_Context.TextObject = nullptr;
  return out;
}

// --- Triggers, views and procedures

std::vector<TTrigger*> TGenerator::TextsOfKind(std::uint8_t type, bool reversed) const {
  std::vector<TTrigger*> items;
  for (TTrigger* t : m_Model.Triggers) {
    if (t->Type != type || !t->Enabled) continue;
    // Only triggers without a table (EntityId 0) are listed here; those of a table come through
    // MacroForTableTrigger.
    if (type == ttTrigger && t->EntityId != 0) continue;
    items.push_back(t);
  }
  if (reversed) std::reverse(items.begin(), items.end());
  return items;
}

std::string TGenerator::MacroForTrigger(const TMacroArgs& a) {
  const std::string out = Loop(TextsOfKind(ttTrigger, false), a, 0, [this](TTrigger* t) {
    m_Context.Trigger = t;
    // TriggerText holds the trigger's source lines joined into one text.
    m_Context.TriggerText = JoinLines(t->Source);
  });
  m_Context.Trigger = nullptr;
  m_Context.TriggerText.clear();
  return out;
}

std::string TGenerator::MacroForTriggerR(const TMacroArgs& a) {
  const std::string out = Loop(TextsOfKind(ttTrigger, true), a, 0, [this](TTrigger* t) {
    m_Context.Trigger = t;
    m_Context.TriggerText = JoinLines(t->Source);
  });
  m_Context.Trigger = nullptr;
  m_Context.TriggerText.clear();
  return out;
}

std::string TGenerator::MacroForTableTrigger(const TMacroArgs& a) {
  TEntity* table = m_Context.Table;
  if (!table) return {};
  std::vector<TTrigger*> items;
  for (TTrigger* t : m_Model.Triggers)
    if (t->Type == ttTrigger && t->EntityId == table->ID) items.push_back(t);
  const std::string out = Loop(items, a, 0, [this, table](TTrigger* t) {
    m_Context.Trigger = t;
    // Every "%tablename%" in the source becomes the table's name. The table is captured when the
    // macro starts.
    m_Context.TriggerText = ReplaceAll(JoinLines(t->Source), "%tablename%", table->TableName);
  });
  m_Context.Trigger = nullptr;
  m_Context.TriggerText.clear();
  return out;
}

std::string TGenerator::MacroForProcedure(const TMacroArgs& a) {
  const std::string out =
      Loop(TextsOfKind(ttProcedure, false), a, 0, [this](TTrigger* t) { m_Context.Procedure = t; });
  m_Context.Procedure = nullptr;
  return out;
}

std::string TGenerator::MacroForProcedureR(const TMacroArgs& a) {
  const std::string out =
      Loop(TextsOfKind(ttProcedure, true), a, 0, [this](TTrigger* t) { m_Context.Procedure = t; });
  m_Context.Procedure = nullptr;
  return out;
}

std::string TGenerator::MacroForView(const TMacroArgs& a) {
  const std::string out =
      Loop(TextsOfKind(ttView, false), a, 0, [this](TTrigger* t) { m_Context.View = t; });
  m_Context.View = nullptr;
  return out;
}

std::string TGenerator::MacroForViewR(const TMacroArgs& a) {
  const std::string out =
      Loop(TextsOfKind(ttView, true), a, 0, [this](TTrigger* t) { m_Context.View = t; });
  m_Context.View = nullptr;
  return out;
}

// --- Roles, users and permissions

std::string TGenerator::MacroForRole(const TMacroArgs& a) {
  std::vector<TUserRole*> roles;
  for (TUserRole* r : m_Model.UserRoles) roles.push_back(r);
  // LastRoleOrUser keeps the last role visited and is not cleared after the loop, unlike Role.
  const std::string out = Loop(roles, a, 0, [this](TUserRole* r) {
    m_Context.Role = r;
    m_Context.LastRoleOrUser = r;
  });
  m_Context.Role = nullptr;
  return out;
}

std::string TGenerator::MacroForUser(const TMacroArgs& a) {
  std::vector<TUser*> users;
  for (TUser* u : m_Model.Users) users.push_back(u);
  // LastRoleOrUser is shared with MacroForRole, so it holds whichever of the two loops ran last.
  const std::string out = Loop(users, a, 0, [this](TUser* u) {
    m_Context.User = u;
    m_Context.LastRoleOrUser = u;
  });
  m_Context.User = nullptr;
  return out;
}

// The permission of the current role or user on the current table, procedure or view;
// when there is one it becomes the current permission and the argument is expanded.
std::string TGenerator::Permission(const std::string& argument, bool ofRole, int objectKind) {
  // The owner is the current role or user, and the object is the current table, view or procedure
  // according to the kind. If either is missing, nothing is expanded.
  const TBase* owner = ofRole ? static_cast<const TBase*>(m_Context.Role)
                              : static_cast<const TBase*>(m_Context.User);
  const TBase* object = objectKind == kPermissEntity ? static_cast<const TBase*>(m_Context.Table)
                        : objectKind == kPermissView ? static_cast<const TBase*>(m_Context.View)
                                                     : m_Context.Procedure;
  if (!owner || !object) return {};
  const std::uint8_t ownerType = ofRole ? kOwnerRole : kOwnerUser;
  // The first record matching owner, owner kind, object and object kind wins. It is not cleared
  // afterwards, so it stays the current permission.
  for (const TUserPermiss* p : m_Model.UserPermissions) {
    if (p->OwnerId == owner->ID && p->OwnerType == ownerType && p->ObjectId == object->ID &&
        p->ObjectType == objectKind) {
      m_Context.Permission = p;
      return Expand(argument);
    }
  }
  return {};
}

std::string TGenerator::MacroPermissTableRole(const TMacroArgs& a) {
  // a[0] is passed as raw text, and Permission expands it only when a matching record exists.
  return Permission(a[0], true, kPermissEntity);
}
std::string TGenerator::MacroPermissTableUser(const TMacroArgs& a) {
  return Permission(a[0], false, kPermissEntity);
}
std::string TGenerator::MacroPermissProcedureRole(const TMacroArgs& a) {
  return Permission(a[0], true, kPermissProcedure);
}
std::string TGenerator::MacroPermissProcedureUser(const TMacroArgs& a) {
  return Permission(a[0], false, kPermissProcedure);
}
std::string TGenerator::MacroPermissViewRole(const TMacroArgs& a) {
  return Permission(a[0], true, kPermissView);
}
std::string TGenerator::MacroPermissViewUser(const TMacroArgs& a) {
  return Permission(a[0], false, kPermissView);
}

std::string TGenerator::MacroUserRoleUser(const TMacroArgs& a) {
  // The flag is reset first, so a missing role or user, or no membership record, leaves it false.
  // Once set it stays true after the expansion.
  m_Context.UserRoleUser = false;
  if (!m_Context.Role || !m_Context.User) return {};
  for (const TUserRoleUser* m : m_Model.UserRoleUsers) {
    if (m->RoleId == m_Context.Role->ID && m->UserId == m_Context.User->ID) {
      m_Context.UserRoleUser = true;
      return Expand(a[0]);
    }
  }
  return {};
}
