/*
 * Implements the clipboard store. Copy clears the store and fills it with store-owned copies of
 * the selected entities, their dependent objects, the relationships between them and notes,
 * keeping the source identifiers. Paste makes a second set of copies in the Pasted lists with
 * fresh GUIDs and target identifiers, recording old-to-new identifiers in maps. It then rewrites
 * every cross-reference through those maps, and finally appends a third set of copies to the model
 * itself. PasteCounter is shared state: Clear resets it and each paste raises it, driving both
 * name suffixes and position shifts.
 */
#include "app/config/Schranka.h"

#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>

#include "core/DataTypeRules.h"
#include "core/ModelEntities.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "dbdef/ListSady.h"
#include "dbdef/NewDataType.h"
#include "dbdef/PrevodSadyMapGlobal.h"
#include "platform/Format.h"
#include "platform/Guid.h"

namespace {

using TIdMap = std::unordered_map<std::int32_t, std::int32_t>;

// A copy of an object of kind T made from `source`, belonging to `model` (none: the store).
template <class T>
std::unique_ptr<T> CopyOf(const T& source, TModel* model) {
  // The copy is created belonging to `model`, or to no model when null, and then takes the
  // source's data through Assign.
  auto copy = std::make_unique<T>(model);
  copy->Assign(source);
  return copy;
}

// Appends copies of every item of `from` to `to`, identifiers and GUIDs kept.
template <class T>
void CopyAll(const TListOf<T>& from, TListOf<T>& to, TModel* model) {
  for (const T* item : from) to.Append(CopyOf(*item, model));
}

// The pasted copy: a new GUID and the next identifier of the model's list, the old
// identifier recorded in `ids`.
template <class T>
T* PasteCopy(const T& source, TListOf<T>& modelList, TListOf<T>& pasted, TIdMap& ids,
             TModel& model) {
  // The identifier comes from the model's list while the copy goes into the pasted list.
  auto copy = CopyOf(source, &model);
  copy->GUID = NewGuid();
  copy->ID = modelList.NextId();
  // Recording the mapping lets the later remapping phase redirect references. Callers pass a
  // throwaway map for kinds that nothing points at.
  ids[source.ID] = copy->ID;
  return pasted.Append(std::move(copy));
}

std::int32_t Mapped(const TIdMap& ids, std::int32_t id) {
  auto found = ids.find(id);
  // An identifier absent from the map is returned unchanged. References to objects that were not
  // pasted, or zero, keep their value.
  return found == ids.end() ? id : found->second;
}

// The type of a pasted attribute that moves from the source database to the model's.
void ConvertType(TAttribute& a, const TListOf<TDataType>* sourceTypes, IModelDefinition& target,
                 const TPrevodSadyMap* map) {
  // Tries three routes in order. First, the user's conversion map row for the source type. Second,
  // a target type with the same trimmed TransformCode. Third, the definition's default type.
  TListOf<TDataType>& types = target.DataTypes();
  const TDataType* source = sourceTypes ? sourceTypes->FindById(a.DataTypeId) : nullptr;
  if (map && source) {
    if (const TPrevodSadyMapDataType* row = map->FindRow(source->ID)) {
      if (const TDataType* to = types.FindById(row->IdToDataType)) {
        // kKeep in the map row means the attribute keeps its own length or scale; any other value
        // replaces it.
        const std::int32_t length =
            row->Length == TPrevodSadyMapDataType::kKeep ? a.Length : row->Length;
        const std::int32_t scale =
            row->Decimal == TPrevodSadyMapDataType::kKeep ? a.Decimal : row->Decimal;
        a.DataTypeId = to->ID;
        // Length and scale go through ClampInto with the target type's bounds only when that type
        // uses them. Otherwise the type's defaults are taken.
        a.Length =
            to->IsLength ? ClampInto(length, to->MinLength, to->MaxLength) : to->DefaultLength;
        a.Decimal =
            to->IsDecimal ? ClampInto(scale, to->MinDecimal, to->MaxDecimal) : to->DefaultDecimal;
        return;
      }
    }
  }
  // Reached when there is no map, no source type, no map row, or the row names a type the target
  // lacks.
  if (source && !Trim(source->TransformCode).empty()) {
    if (const TDataType* to = FindTypeByTransformCode(types, Trim(source->TransformCode))) {
      a.DataTypeId = to->ID;
      a.Length =
          to->IsLength ? ClampInto(a.Length, to->MinLength, to->MaxLength) : to->DefaultLength;
      a.Decimal =
          to->IsDecimal ? ClampInto(a.Decimal, to->MinDecimal, to->MaxDecimal) : to->DefaultDecimal;
      return;
    }
  }
  // If the default type can't be found in the list, only the type id changes. Length and scale
  // stay as they were.
  a.DataTypeId = target.DefaultTypeId();
  if (const TDataType* fallback = types.FindById(a.DataTypeId)) {
    a.Length = fallback->DefaultLength;
    a.Decimal = fallback->DefaultDecimal;
  }
}

void RemapSources(TAttribute& a, const TIdMap& attributes, const TIdMap& relations,
                  const TIdMap& entities) {
  // The three single foreign-key fields are rewritten together, and only when at least one is set.
  if (a.AttrFkId != 0 || a.RelationFkId != 0 || a.EntityFkId != 0) {
    a.AttrFkId = Mapped(attributes, a.AttrFkId);
    a.RelationFkId = Mapped(relations, a.RelationFkId);
    a.EntityFkId = Mapped(entities, a.EntityFkId);
  }
  // The source lists are rewritten element by element. Identifiers of objects outside the paste
  // stay unchanged, as with Mapped.
  for (std::int32_t& id : a.AttrFkIds) id = Mapped(attributes, id);
  for (std::int32_t& id : a.RelationFkIds) id = Mapped(relations, id);
  for (std::int32_t& id : a.EntityFkIds) id = Mapped(entities, id);
}

}  // namespace

void TSchranka::ClearPasted() {
  PastedEntities.Clear();
  PastedAttributes.Clear();
  PastedIndexes.Clear();
  PastedIndexItems.Clear();
  PastedRelations.Clear();
  PastedNotes.Clear();
  PastedAlterKeys.Clear();
  PastedAlterKeyItems.Clear();
}

void TSchranka::Clear() {
  Entities.Clear();
  Attributes.Clear();
  Indexes.Clear();
  IndexItems.Clear();
  Relations.Clear();
  Notes.Clear();
  AlterKeys.Clear();
  AlterKeyItems.Clear();
  ClearPasted();
  PasteCounter = 1;
}

// Without the self-check, Clear would empty `other` before anything is copied from it.
void TSchranka::Assign(const TSchranka& other) {
  if (&other == this) return;
  Clear();
  SourceModel = other.SourceModel;
  TargetModel = other.TargetModel;
  SourceDatabaseId = other.SourceDatabaseId;
  TargetDatabaseId = other.TargetDatabaseId;
  // The store's copies belong to no model.
  CopyAll(other.Entities, Entities, nullptr);
  CopyAll(other.Attributes, Attributes, nullptr);
  CopyAll(other.Indexes, Indexes, nullptr);
  CopyAll(other.IndexItems, IndexItems, nullptr);
  CopyAll(other.Relations, Relations, nullptr);
  CopyAll(other.Notes, Notes, nullptr);
  CopyAll(other.AlterKeys, AlterKeys, nullptr);
  CopyAll(other.AlterKeyItems, AlterKeyItems, nullptr);
  PasteCounter = other.PasteCounter;
}

void TSchranka::ModelClosing(const TModel* model) {
  if (SourceModel == model) SourceModel = nullptr;
  if (TargetModel == model) TargetModel = nullptr;
}

// SourceModel and SourceDatabaseId are set before Clear, which leaves them alone. Clear does reset
// PasteCounter to 1, so suffix numbering restarts with each copy.
void TSchranka::Copy(const TModel& model, const std::vector<const TBase*>& objects) {
  SourceModel = const_cast<TModel*>(&model);
  SourceDatabaseId = model.DatabaseId;
  Clear();

  // The model's lists grouped by owner once, so that a large selection stays linear.
  std::unordered_map<std::int32_t, std::vector<const TAttribute*>> attributes;
  // Each map is keyed by owner identifier. A lookup with operator[] on an owner with no children
  // yields an empty vector.
  for (const TAttribute* a : model.Attributes) attributes[a->EntityId].push_back(a);
  std::unordered_map<std::int32_t, std::vector<const TIndex*>> indexes;
  for (const TIndex* x : model.Indexes) indexes[x->EntityId].push_back(x);
  std::unordered_map<std::int32_t, std::vector<const TIndex_Item*>> indexItems;
  for (const TIndex_Item* i : model.IndexItems) indexItems[i->IndexId].push_back(i);
  std::unordered_map<std::int32_t, std::vector<const TAlterKey*>> keys;
  for (const TAlterKey* k : model.AlterKeys) keys[k->EntityId].push_back(k);
  std::unordered_map<std::int32_t, std::vector<const TAlterKeyItem*>> keyItems;
  for (const TAlterKeyItem* i : model.AlterKeyItems) keyItems[i->AlterKeyId].push_back(i);

  std::unordered_set<std::int32_t> copiedEntities;
  std::unordered_set<std::int32_t> copiedNotes;
  for (const TBase* object : objects) {
    if (const auto* e = dynamic_cast<const TEntity*>(object)) {
      // An entity selected twice is copied once. The set also feeds the relationship filter below.
      if (!copiedEntities.insert(e->ID).second) continue;
      TEntity* copy = Entities.Append(CopyOf(*e, nullptr));
      copy->GUID = NewGuid();
      for (const TAttribute* a : attributes[e->ID]) {
        TAttribute* ca = Attributes.Append(CopyOf(*a, nullptr));
        ca->GUID = NewGuid();
        // The copy may land in a model without this user-defined type: it carries the
        // type's data as its own.
        if (const TDictType* dict = DictTypeOf(model, *a)) {
          ca->DataTypeId = dict->DataTypeId;
          ca->Length = dict->Length;
          ca->Decimal = dict->Decimal;
          ca->Default = dict->Default;
          ca->Check = dict->Check;
        }
      }
      // Indexes and alternate keys come with their items, keeping source identifiers. Paste remaps
      // them through the maps it builds.
      for (const TIndex* x : indexes[e->ID]) {
        Indexes.Append(CopyOf(*x, nullptr));
        for (const TIndex_Item* i : indexItems[x->ID]) IndexItems.Append(CopyOf(*i, nullptr));
      }
      for (const TAlterKey* k : keys[e->ID]) {
        AlterKeys.Append(CopyOf(*k, nullptr));
        for (const TAlterKeyItem* i : keyItems[k->ID]) AlterKeyItems.Append(CopyOf(*i, nullptr));
      }
    } else if (const auto* n = dynamic_cast<const TFreetext*>(object)) {
      if (copiedNotes.insert(n->ID).second) Notes.Append(CopyOf(*n, nullptr));
    }
  }

  std::unordered_set<std::int32_t> copiedRelations;
  std::unordered_set<std::int32_t> dependent;
  // A relationship is taken only when both ends are copied. If A and B are copied, A–B comes along
  // but A–C does not.
  for (const TRelace* r : model.Relations) {
    if (!copiedEntities.count(r->ParentEntityId) || !copiedEntities.count(r->ChildEntityId))
      continue;
    Relations.Append(CopyOf(*r, nullptr));
    copiedRelations.insert(r->ID);
    // Only identifying relationships among the copied ones make their child dependent.
    if (r->IsIdentifying()) dependent.insert(r->ChildEntityId);
  }
  // Foreign-key sources that point at relationships which were not copied are removed. An
  // attribute left with no source is no longer a foreign key, and its Migrated flag is cleared.
  for (TAttribute* a : Attributes) {
    if (!a->IsForeignKey()) continue;
    for (const TFkSource& s : a->Sources())
      if (!copiedRelations.count(s.RelationId)) a->RemoveSource(s);
    if (!a->IsForeignKey()) a->Migrated = false;
  }
  // Dependent is recomputed from the copied relationships alone. An entity dependent only through
  // an uncopied parent arrives independent.
  for (TEntity* e : Entities) e->Dependent = dependent.count(e->ID) > 0;
}

void TSchranka::Paste(TModel& model, bool rename, std::optional<TPoint> at,
                      const tlist_sady* definitions, const TPrevodSadyMapGlobal* maps) {
  // Empty() looks at entities and notes only, so a paste always has at least one object with a
  // position.
  if (Empty()) return;
  TargetModel = &model;
  TargetDatabaseId = model.DatabaseId;
  // The counter rises before use. The first paste after Clear uses 2, which gives a shift of 10
  // and names such as "Order2".
  ++PasteCounter;
  ClearPasted();
  const int shift = 5 * PasteCounter;
  auto suffixed = [&](const std::string& name) { return Format("%s%d", name, PasteCounter); };

  // Notes, index items and alternate key items are referenced by nothing here, so their mappings
  // go to `ignored`.
  TIdMap entityIds, attributeIds, relationIds, indexIds, keyIds;
  TIdMap ignored;

  for (const TRelace* r : Relations) {
    TRelace* p = PasteCopy(*r, model.Relations, PastedRelations, relationIds, model);
    // Relationships get the suffix whenever renaming is on. Entities get it only on a name clash.
    if (rename && !p->Name.empty()) p->Name = suffixed(p->Name);
  }
  for (const TFreetext* n : Notes) {
    TFreetext* p = PasteCopy(*n, model.FreeTexts, PastedNotes, ignored, model);
    p->Pos.X += shift;
    p->Pos.Y += shift;
  }
  for (const TEntity* e : Entities) {
    // The clash is checked against the model's current entities, before anything from this paste
    // is added to them.
    const bool taken = rename && model.Entities.FindByName(e->Name) != nullptr;
    TEntity* p = PasteCopy(*e, model.Entities, PastedEntities, entityIds, model);
    p->Position.X += shift;
    p->Position.Y += shift;
    if (taken) {
      p->Name = suffixed(p->Name);
      p->TableName = suffixed(p->TableName);
    }
  }
  // Index names get the suffix only when renaming is on and the model's database switch
  // "lIndexNameUnique" is set.
  const bool uniqueIndexNames = rename && model.DatabaseSwitch("lIndexNameUnique");
  for (const TIndex* x : Indexes) {
    TIndex* p = PasteCopy(*x, model.Indexes, PastedIndexes, indexIds, model);
    if (uniqueIndexNames) p->Name = suffixed(p->Name);
  }
  for (const TIndex_Item* i : IndexItems)
    PasteCopy(*i, model.IndexItems, PastedIndexItems, ignored, model);
  for (const TAlterKey* k : AlterKeys)
    PasteCopy(*k, model.AlterKeys, PastedAlterKeys, keyIds, model);
  for (const TAlterKeyItem* i : AlterKeyItems)
    PasteCopy(*i, model.AlterKeyItems, PastedAlterKeyItems, ignored, model);

  const bool sameModel = SourceModel == &model;
  // Conversion happens only when the databases differ and the model has a definition to convert
  // into. Source types and the conversion map are optional; ConvertType falls back when either is
  // missing.
  const bool convert = SourceDatabaseId != model.DatabaseId && model.Definition;
  const TListOf<TDataType>* sourceTypes = nullptr;
  if (convert && definitions)
    if (const TModelDef* def = definitions->FindById(SourceDatabaseId))
      sourceTypes = &def->DataTypes;
  const TPrevodSadyMap* map =
      convert && maps ? maps->FindMap(SourceDatabaseId, model.DatabaseId) : nullptr;
  for (const TAttribute* a : Attributes) {
    TAttribute* p = PasteCopy(*a, model.Attributes, PastedAttributes, attributeIds, model);
    // A user-defined type is kept only in the same model and only if that type still exists. There
    // the attribute takes its type from it, so DataTypeId is zeroed. Elsewhere the reference is
    // dropped, and the attribute keeps the type data Copy stored in it.
    if (p->DictTypeId > 0) {
      if (sameModel && model.DictTypes.FindById(p->DictTypeId))
        p->DataTypeId = 0;
      else
        p->DictTypeId = 0;
    }
    if (convert && p->DictTypeId <= 0) ConvertType(*p, sourceTypes, *model.Definition, map);
  }

  // Remapping waits until every kind has been pasted, so each map is complete before any reference
  // is rewritten.
  for (TAttribute* a : PastedAttributes) {
    a->EntityId = Mapped(entityIds, a->EntityId);
    RemapSources(*a, attributeIds, relationIds, entityIds);
    // A role name only has meaning on a foreign key.
    if (!a->IsForeignKey()) a->RoleName.clear();
  }
  for (TAlterKey* k : PastedAlterKeys) k->EntityId = Mapped(entityIds, k->EntityId);
  for (TIndex* x : PastedIndexes) x->EntityId = Mapped(entityIds, x->EntityId);
  for (TRelace* r : PastedRelations) {
    r->ParentEntityId = Mapped(entityIds, r->ParentEntityId);
    r->ChildEntityId = Mapped(entityIds, r->ChildEntityId);
    // AttributeKeyId names an attribute or an alternate key depending on KeyType, so it is
    // remapped through the matching map.
    if (r->KeyType == ktUniqueAttribute)
      r->AttributeKeyId = Mapped(attributeIds, r->AttributeKeyId);
    if (r->KeyType == ktAlternateKey) r->AttributeKeyId = Mapped(keyIds, r->AttributeKeyId);
  }
  for (TAlterKeyItem* i : PastedAlterKeyItems) {
    i->AttributeId = Mapped(attributeIds, i->AttributeId);
    i->AlterKeyId = Mapped(keyIds, i->AlterKeyId);
  }
  for (TIndex_Item* i : PastedIndexItems) {
    i->AttributeId = Mapped(attributeIds, i->AttributeId);
    i->IndexId = Mapped(indexIds, i->IndexId);
  }

  // The pasted group is moved as a whole, which discards the counter shift. With entities at
  // (20,30) and (50,10) and `at` = (100,100), the minimum corner is (20,10) and the move is
  // (80,90).
  if (at) {
    int left = INT_MAX, top = INT_MAX;
    for (const TEntity* e : PastedEntities) {
      left = std::min(left, e->Position.X);
      top = std::min(top, e->Position.Y);
    }
    for (const TFreetext* n : PastedNotes) {
      left = std::min(left, n->Pos.X);
      top = std::min(top, n->Pos.Y);
    }
    const int dx = at->X - left, dy = at->Y - top;
    for (TEntity* e : PastedEntities) e->Position = {e->Position.X + dx, e->Position.Y + dy};
    for (TFreetext* n : PastedNotes) n->Pos = {n->Pos.X + dx, n->Pos.Y + dy};
  }

  // The model gets copies; the pasted lists keep the record of this paste.
  const bool inSubmodel = model.IdSubmod != 0 && CurrentSubmodel(model);
  // Fresh copies are appended, so the model and the Pasted lists never share objects. Entities get
  // a submodel placement only when a current submodel exists. Notes are always offered to
  // PlaceObject.
  for (const TEntity* e : PastedEntities) {
    TEntity* added = model.Entities.Append(CopyOf(*e, &model));
    if (inSubmodel)
      if (Tsubmod_item* placement = PlaceObject(model, *added))
        placement->Position = added->Position;
  }
  CopyAll(PastedAttributes, model.Attributes, &model);
  CopyAll(PastedAlterKeys, model.AlterKeys, &model);
  CopyAll(PastedAlterKeyItems, model.AlterKeyItems, &model);
  CopyAll(PastedIndexes, model.Indexes, &model);
  CopyAll(PastedIndexItems, model.IndexItems, &model);
  CopyAll(PastedRelations, model.Relations, &model);
  for (const TFreetext* n : PastedNotes) {
    TFreetext* added = model.FreeTexts.Append(CopyOf(*n, &model));
    if (Tsubmod_item* placement = PlaceObject(model, *added)) placement->Position = added->Pos;
  }
  // Checking the submodel and rebuilding caches and last identifiers happen once, after all
  // objects are in the model.
  if (inSubmodel) CheckSubmodel(model, *CurrentSubmodel(model));
  RebuildCaches(model);
  model.RecomputeLastIds();
  model.SetModified(true);
}
