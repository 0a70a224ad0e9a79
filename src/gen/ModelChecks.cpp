/*
 * Collects one readable message per problem found in a model before a script is generated.
 * ModelReferenceErrors runs the checks in a fixed order: duplicate IDs per list, missing table
 * names, user-defined types, attributes, relationships (including key columns, through the
 * generator's RelationKeyPairs), cycles of identifying relationships, indexes and alternate keys.
 * Every check appends to the same vector, so the messages follow that order and, within each
 * check, the order of the model's lists. Messages name objects by name where one is known and by
 * ID otherwise.
 */
#include "gen/ModelChecks.h"

#include <unordered_map>
#include <unordered_set>

#include "core/model.h"
#include "gen/gener2.h"
#include "platform/Format.h"

namespace {

// A missing entity is shown by its ID, since it has no name to quote.
std::string EntityText(const TModel& model, std::int32_t id) {
  const TEntity* e = model.Entities.FindById(id);
  return e ? "\"" + e->Name + "\"" : Format("ID %d", id);
}

// Two objects of one list sharing an identifier.
template <class TList>
void CheckUniqueIds(const TList& list, const char* kind, std::vector<std::string>& out) {
  std::unordered_map<std::int32_t, const TBase*> first;
  for (const auto* o : list) {
    // The first object with an ID stays in the map; each later one is reported against it, so
    // three objects sharing an ID give two messages.
    const auto [it, added] = first.emplace(o->ID, o);
    if (!added) {
      out.push_back(Format("Two %s share the ID %d: \"%s\" and \"%s\"", kind, o->ID,
                           it->second->Name, o->Name));
    }
  }
}

void CheckLengths(const TModel& model, std::int32_t typeId, std::int32_t length, std::int32_t scale,
                  const std::string& what, std::vector<std::string>& out) {
  // Without a definition, or with a data type the definition lacks, nothing is checked here; the
  // callers report the unknown type themselves.
  const TDataType* type =
      model.Definition ? model.Definition->DataTypes().FindById(typeId) : nullptr;
  // Length is checked only for types that have one and scale only for decimal types, so a negative
  // scale on a plain length type passes.
  if (type && type->IsLength && length < 0)
    out.push_back(Format("%s has a negative length (%d)", what, length));
  if (type && type->IsDecimal && scale < 0)
    out.push_back(Format("%s has a negative scale (%d)", what, scale));
}

// Entities that identify themselves through a chain of identifying relationships (child
// to parent); each cycle is named once, from the entity met first in model order. The
// walk keeps its own stack, so a long chain cannot exhaust the call stack.
void CheckIdentifyingCycles(const TModel& model, std::vector<std::string>& out) {
  // Builds a child-to-parents map from identifying relationships only.
  std::unordered_map<std::int32_t, std::vector<std::int32_t>> parents;
  for (const TRelace* r : model.Relations) {
    // A self-identifying relationship is reported by the relationship loop, and one with a missing
    // end is reported there as well, so neither is followed here.
    if (r->Type != rtIdentifying || r->ParentEntityId == r->ChildEntityId) continue;
    if (!model.Entities.FindById(r->ParentEntityId) || !model.Entities.FindById(r->ChildEntityId))
      continue;
    parents[r->ChildEntityId].push_back(r->ParentEntityId);
  }
  // Open marks an entity on the current path; Done marks one whose parents are all explored.
  enum class TMark { Open, Done };
  std::unordered_map<std::int32_t, TMark> marks;
  for (const TEntity* start : model.Entities) {
    // An entity already reached from an earlier start is not walked again.
    if (marks.count(start->ID)) continue;
    struct TFrame {
      std::int32_t Id;
      std::size_t Next;
    };
    std::vector<TFrame> path{{start->ID, 0}};
    marks[start->ID] = TMark::Open;
    while (!path.empty()) {
      TFrame& top = path.back();
      // This operator[] inserts an empty list for an entity without parents, which then ends at
      // once as Done.
      const std::vector<std::int32_t>& ps = parents[top.Id];
      if (top.Next == ps.size()) {
        marks[top.Id] = TMark::Done;
        path.pop_back();
        continue;
      }
      // Next advances before any push, so when the walk comes back to this frame it goes on with
      // the following parent.
      const std::int32_t parent = ps[top.Next++];
      const auto mark = marks.find(parent);
      if (mark == marks.end()) {
        marks[parent] = TMark::Open;
        path.push_back({parent, 0});
      } else if (mark->second == TMark::Open) {
        // For B identified by A and A by B, starting at A the path is A, B and the parent is A,
        // giving "\"A\" -> \"B\" -> \"A\"".
        std::string chain;
        bool in = false;
        for (const TFrame& f : path) {
          if (f.Id == parent) in = true;
          if (in) chain += EntityText(model, f.Id) + " -> ";
        }
        out.push_back("Identifying relationships form a cycle: " + chain +
                      EntityText(model, parent));
      }
    }
  }
}

}  // namespace

// The generator is used only for the relationships' key-column pairs, so its working lists must be
// filled before this call.
std::vector<std::string> ModelReferenceErrors(const TModel& model, TGenerator& generator) {
  std::vector<std::string> out;
  CheckUniqueIds(model.Entities, "entities", out);
  CheckUniqueIds(model.Attributes, "attributes", out);
  CheckUniqueIds(model.Relations, "relationships", out);
  CheckUniqueIds(model.Indexes, "indexes", out);
  CheckUniqueIds(model.IndexItems, "index items", out);
  CheckUniqueIds(model.AlterKeys, "alternate keys", out);
  CheckUniqueIds(model.AlterKeyItems, "alternate key items", out);
  CheckUniqueIds(model.DictTypes, "user-defined types", out);

  for (const TEntity* e : model.Entities) {
    // A name of only blanks counts as missing.
    if (Trim(e->TableName).empty())
      out.push_back(Format("Entity \"%s\" has no table name", e->Name));
  }

  for (const TDictType* d : model.DictTypes) {
    const std::string what = Format("User-defined type \"%s\"", d->Name);
    // The data type's existence is checked only when the model has a definition.
    if (model.Definition && !model.Definition->DataTypes().FindById(d->DataTypeId)) {
      out.push_back(Format("%s has the data type ID %d, which the database does not have", what,
                           d->DataTypeId));
    }
    CheckLengths(model, d->DataTypeId, d->Length, d->Decimal, what, out);
  }

  for (const TAttribute* a : model.Attributes) {
    const TEntity* owner = model.Entities.FindById(a->EntityId);
    if (!owner) {
      out.push_back(
          Format("Attribute \"%s\" belongs to no entity (entity ID %d)", a->Name, a->EntityId));
      // The remaining messages name the owner, so an attribute without one gets no further checks.
      continue;
    }
    const std::string what = Format("Attribute \"%s\" of entity \"%s\"", a->Name, owner->Name);
    if (Trim(a->ColName).empty()) out.push_back(what + " has no column name");
    // An attribute with a user-defined type takes its data type and lengths from that type, which
    // the loop above already checks.
    if (a->DictTypeId != 0) {
      if (!model.DictTypes.FindById(a->DictTypeId)) {
        out.push_back(Format("%s has the user-defined type ID %d, which the model does not have",
                             what, a->DictTypeId));
      }
    } else {
      if (model.Definition && !model.Definition->DataTypes().FindById(a->DataTypeId)) {
        out.push_back(Format("%s has the data type ID %d, which the database does not have", what,
                             a->DataTypeId));
      }
      CheckLengths(model, a->DataTypeId, a->Length, a->Decimal, what, out);
    }
    // A zero foreign-key ID means none; only a nonzero ID that matches no object is reported.
    if (a->AttrFkId != 0 && !model.Attributes.FindById(a->AttrFkId)) {
      out.push_back(
          Format("%s is a foreign key of the attribute ID %d, which the model does not have", what,
                 a->AttrFkId));
    }
    if (a->RelationFkId != 0 && !model.Relations.FindById(a->RelationFkId)) {
      out.push_back(
          Format("%s is a foreign key of the relationship ID %d, which the model does not have",
                 what, a->RelationFkId));
    }
    if (a->EntityFkId != 0 && !model.Entities.FindById(a->EntityFkId)) {
      out.push_back(Format("%s is a foreign key of the entity ID %d, which the model does not have",
                           what, a->EntityFkId));
    }
  }

  for (const TRelace* r : model.Relations) {
    const std::string what = Format("Relationship \"%s\"", r->Name);
    const TEntity* parent = model.Entities.FindById(r->ParentEntityId);
    const TEntity* child = model.Entities.FindById(r->ChildEntityId);
    if (!parent) out.push_back(Format("%s has no parent entity (ID %d)", what, r->ParentEntityId));
    if (!child) out.push_back(Format("%s has no child entity (ID %d)", what, r->ChildEntityId));
    // A type or key type out of range ends this relationship's checks, since the checks that
    // follow choose their work by these codes.
    if (r->Type > rtInformative) {
      out.push_back(
          Format("%s has the relationship type %d, which is none of 0 to 2", what, r->Type));
      continue;
    }
    if (r->KeyType > ktAlternateKey) {
      out.push_back(Format("%s has the key type %d, which is none of 0 to 2", what, r->KeyType));
      continue;
    }
    // The parent is required here because the message quotes its name.
    if (r->Type == rtIdentifying && r->ParentEntityId == r->ChildEntityId && parent) {
      out.push_back(Format("%s identifies entity \"%s\" by itself", what, parent->Name));
      continue;
    }
    // AttributeKeyId is read by key type: an attribute ID for a unique-attribute key, an alternate
    // key ID for an alternate key.
    if (r->KeyType == ktUniqueAttribute && !model.Attributes.FindById(r->AttributeKeyId)) {
      out.push_back(Format("%s refers to the unique attribute ID %d, which the model does not have",
                           what, r->AttributeKeyId));
    }
    if (r->KeyType == ktAlternateKey && !model.AlterKeys.FindById(r->AttributeKeyId)) {
      out.push_back(Format("%s refers to the alternate key ID %d, which the model does not have",
                           what, r->AttributeKeyId));
    }
    // The key-column checks need both entities, and informative relationships are skipped by them.
    if (!parent || !child || r->Type == rtInformative) continue;
    // Each pair holds a parent key column and a second part; an empty list means the parent offers
    // no key columns.
    const auto pairs = generator.RelationKeyPairs(*r);
    if (pairs.empty()) {
      out.push_back(
          Format("%s has no key columns in its parent entity \"%s\"", what, parent->Name));
    }
    for (const auto& [key, fed] : pairs) {
      // Each pair whose second part is unset gets its own message, naming the parent's key column.
      if (!fed) {
        out.push_back(
            Format("%s has no foreign-key column in entity \"%s\" for the key column \"%s\" "
                   "of entity \"%s\"",
                   what, child->Name, key->ColName, parent->Name));
      }
    }
  }
  // Cycle messages come after all per-relationship messages.
  CheckIdentifyingCycles(model, out);

  for (const TIndex* i : model.Indexes) {
    if (!model.Entities.FindById(i->EntityId))
      out.push_back(
          Format("Index \"%s\" belongs to no entity (entity ID %d)", i->Name, i->EntityId));
  }
  for (const TIndex_Item* item : model.IndexItems) {
    const TIndex* index = model.Indexes.FindById(item->IndexId);
    // An item without its index is reported by ID, and its attribute is not checked, because that
    // message would name the index.
    if (!index) {
      out.push_back(
          Format("Index item ID %d belongs to no index (index ID %d)", item->ID, item->IndexId));
    } else if (!model.Attributes.FindById(item->AttributeId)) {
      out.push_back(
          Format("An item of index \"%s\" refers to the attribute ID %d, which the model "
                 "does not have",
                 index->Name, item->AttributeId));
    }
  }
  for (const TAlterKey* k : model.AlterKeys) {
    if (!model.Entities.FindById(k->EntityId)) {
      out.push_back(
          Format("Alternate key \"%s\" belongs to no entity (entity ID %d)", k->Name, k->EntityId));
    }
  }
  for (const TAlterKeyItem* item : model.AlterKeyItems) {
    const TAlterKey* key = model.AlterKeys.FindById(item->AlterKeyId);
    // As with index items, the attribute is checked only once the owning alternate key is found.
    if (!key) {
      out.push_back(Format("Alternate key item ID %d belongs to no alternate key (key ID %d)",
                           item->ID, item->AlterKeyId));
    } else if (!model.Attributes.FindById(item->AttributeId)) {
      out.push_back(
          Format("An item of alternate key \"%s\" refers to the attribute ID %d, which the "
                 "model does not have",
                 key->Name, item->AttributeId));
    }
  }
  return out;
}
