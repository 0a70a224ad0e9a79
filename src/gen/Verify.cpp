/*
 * Checks a model against the ERD rules and writes each finding as an error, warning or hint line,
 * counting each kind. Every message goes through Write into Messages and on to OnOutput; the Add
 * methods first format it with their line pattern and count it. VerifyBasic runs VerifyErdRules
 * when VerifyErd is set and, in ExpertMode, ConsistencyDiagnostics, which writes plain lines and
 * counts nothing. The duplicate checks find their candidates through name indexes and through
 * items grouped by entity, instead of comparing every pair in the model's lists. DefineMembers
 * exposes the counts, some options and these procedures to scripts.
 */
#include "gen/Verify.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/AlterKey.h"
#include "core/AlterKeyItem.h"
#include "core/Attribute.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Index.h"
#include "core/IndexItem.h"
#include "core/Relace.h"
#include "core/SubmodItem.h"
#include "core/model.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/ModelDef.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// Names compare trimmed and without regard to letter case.
bool SameName(const std::string& a, const std::string& b) {
  // For example, " Orders" and "ORDERS " are the same name.
  return SameText(Trim(a), Trim(b));
}

bool Blank(const std::string& s) {
  return Trim(s).empty();
}

// A model's items grouped by the entity they belong to, each group in list order: one pass
// over the model's list instead of one per entity.
template <class TList>
auto GroupByEntity(const TList& list) {
  std::unordered_map<std::int32_t, std::vector<typename TList::ItemType*>> groups;
  // Items keep list order within a group. An item whose EntityId no entity has gets a group that
  // no entity asks for.
  for (auto* item : list) groups[item->EntityId].push_back(item);
  return groups;
}

template <class T>
const std::vector<T*>& GroupOf(const std::unordered_map<std::int32_t, std::vector<T*>>& groups,
                               std::int32_t entityId) {
  // A static empty vector is returned for an entity without items, so the returned reference stays
  // valid after the call.
  static const std::vector<T*> none;
  const auto it = groups.find(entityId);
  return it == groups.end() ? none : it->second;
}

// Positions of a list's items by name, as SameName compares them (trimmed, case folded):
// the duplicate checks visit only the later items that can match, not every later item.
class TNamePositions {
 public:
  // The key is the trimmed, upper-cased name. It only gathers candidates, so callers still compare
  // each pair with SameName.
  void Add(const std::string& name, int position) { m_Positions[Key(name)].push_back(position); }
  // Adds to out the positions after position whose name may equal name.
  void Later(const std::string& name, int position, std::vector<int>& out) const {
    const auto it = m_Positions.find(Key(name));
    if (it == m_Positions.end()) return;
    // For example, if the name's positions are {1, 4, 7} and position is 4, only 7 is added.
    for (int p : it->second)
      if (p > position) out.push_back(p);
  }

 private:
  static std::string Key(const std::string& name) { return UpperCase(Trim(name)); }
  std::unordered_map<std::string, std::vector<int>> m_Positions;
};

// The candidates collected from several name indexes, ascending and each once, so that the
// pairs are checked in the order of the nested loops they replace.
void SortUnique(std::vector<int>& positions) {
  // For example, candidates {5, 2, 5} become {2, 5}. An entity found through both its name and its
  // table is visited once, and each of its checks is still tested.
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
}

std::string EntityName(const TModel& model, std::int32_t id) {
  const TEntity* e = model.Entities.FindById(id);
  // An unknown id gives a blank name in messages rather than a failure.
  return e ? e->Name : std::string();
}

// Read from the items themselves: an ID changed in place is seen too.
bool HasDuplicateIds(const TListCleared& list) {
  std::unordered_set<std::int32_t> seen;
  for (int i = 0; i < list.Count(); ++i) {
    // Stops at the first repeat; only a yes or no is reported, not which ID.
    if (!seen.insert(list.Items(i)->ID).second) return true;
  }
  return false;
}

}  // namespace

TStrings DefinitionKeyWords(const TModel& model) {
  const auto* binding = dynamic_cast<const TDefinitionBinding*>(model.Definition);
  // Any other kind of definition, or none, gives an empty key-word list.
  return binding ? binding->Definition().KeyWords : TStrings{};
}

void TVerify::TakeOptions(const TModel& model) {
  // Copies only the model's switches. CheckPkConstraint, CheckDuplFKConstraints and ExpertMode
  // keep whatever the caller set.
  BasicVerification = model.VerifyBasic;
  VerifyErd = model.VerifyErd;
  RelationshipDuplicity = model.VerifyRelationshipDuplicity;
  EntityDuplicity = model.VerifyEntityDuplicity;
  VerifyDfd = model.VerifyDfd;
  VerifyDfdAgainstErd = model.VerifyDfdAgainstErd;
  ShowWarnings = model.VerifyWarnings;
  ShowHints = model.VerifyHints;
}

void TVerify::Clear() {
  // Resets counts and messages together, so that VerifyBasic's error count starts from zero.
  CountErrors = CountWarnings = CountHints = 0;
  Messages.clear();
  if (OnClear) OnClear();
}

void TVerify::Write(const std::string& text) {
  // Each message is stored before it is forwarded, so Messages holds everything the output was
  // given.
  Messages.push_back(text);
  if (OnOutput) OnOutput(text);
}

void TVerify::Writeln(const std::string& text) {
  // Adds no line end of its own; it differs from Write in name only.
  Write(text);
}

void TVerify::AddError(const std::string& text) {
  ++CountErrors;
  Write(Format(kErrorLine, text));
  // Lets pending user input be handled after each message, so a long verification keeps the
  // interface responsive.
  UserInteraction().ProcessPendingInput();
}

void TVerify::AddWarning(const std::string& text) {
  ++CountWarnings;
  Write(Format(kWarningLine, text));
  UserInteraction().ProcessPendingInput();
}

void TVerify::AddHint(const std::string& text) {
  ++CountHints;
  Write(Format(kHintLine, text));
  UserInteraction().ProcessPendingInput();
}

bool TVerify::IsKeyWord(const std::string& name) const {
  const std::string upper = UpperCase(Trim(name));
  // A blank name is never a key word. Before VerifyErdRules has filled the set, no name is one.
  if (upper.empty()) return false;
  return m_KeyWordSet.count(upper) != 0;
}

bool TVerify::VerifyBasic() {
  // Counts are not reset here. The result compares errors before and after, so errors left from an
  // earlier run do not make it false.
  const int errorsBefore = CountErrors;
  m_Model.VerifyMessages.clear();
  if (VerifyErd) VerifyErdRules();
  if (ExpertMode) ConsistencyDiagnostics();
  return CountErrors == errorsBefore;
}

void TVerify::VerifyErdRules() {
  TModel& m = m_Model;
  m_KeyWordSet.clear();
  // The set is rebuilt on each run, so edits to KeyWords since the last run take effect.
  for (const std::string& k : KeyWords) m_KeyWordSet.insert(UpperCase(Trim(k)));
  const bool warn = ShowWarnings;
  const bool pkNotNull = m.DatabaseSwitch("lPkNotNull");
  // The relationship integrity checks of parts 2 and 3 run only when the database supports
  // declarative integrity or triggers.
  const bool integrity = m.DatabaseSwitch("lDRISupp") || m.DatabaseSwitch("lTriggerSupp");

  // 1. User-defined types.
  for (int i = 0; i < m.DictTypes.Count(); ++i) {
    const TDictType& t = *m.DictTypes[i];
    if (warn && IsKeyWord(t.DictName)) {
      AddWarning(Format("User Defined Type item \"%s\" is a key word", t.DictName));
    }
    // Each pair i < j is checked once. For example, three types with one name give three errors,
    // for pairs 0-1, 0-2 and 1-2.
    for (int j = i + 1; j < m.DictTypes.Count(); ++j) {
      const TDictType& u = *m.DictTypes[j];
      if (SameName(t.Name, u.Name)) {
        AddError(Format("Identical name of User Defined Type items %s", t.Name));
      }
      if (SameName(t.DictName, u.DictName)) {
        AddError(Format("Identical physical name of User Defined Type items %s", t.Name));
      }
    }
  }

  // 2. Entities. Each is compared with the later entities whose names can match, found
  // through name indexes; the pairs come in the order of a loop over every later entity.
  const int entityCount = m.Entities.Count();
  std::vector<std::string> pkNames(static_cast<std::size_t>(entityCount));
  TNamePositions byName, byTable, byPk;
  for (int i = 0; i < entityCount; ++i) {
    const TEntity& e = *m.Entities[i];
    byName.Add(e.Name, i);
    byTable.Add(e.TableName, i);
    if (CheckPkConstraint) {
      // Constraints are compared after ExpandEntityText has expanded them for their entity.
      // Without CheckPkConstraint the names stay empty and are never indexed.
      pkNames[static_cast<std::size_t>(i)] = m.ExpandEntityText(e, e.PKConstraint);
      byPk.Add(pkNames[static_cast<std::size_t>(i)], i);
    }
  }
  const auto attributesByEntity = GroupByEntity(m.Attributes);
  const auto indexesByEntity = GroupByEntity(m.Indexes);
  std::unordered_set<std::int32_t> indexesWithItems;
  // Holds the IDs of the indexes that have at least one item, for the empty-index check below.
  for (const TIndex_Item* item : m.IndexItems) indexesWithItems.insert(item->IndexId);
  std::unordered_map<std::int32_t, std::vector<TRelace*>> relationsByEntity;
  for (TRelace* r : m.Relations) {
    relationsByEntity[r->ParentEntityId].push_back(r);
    // A relationship is listed under its parent and under its child. A self-relationship is listed
    // once, so it is not checked twice for one entity.
    if (r->ChildEntityId != r->ParentEntityId) relationsByEntity[r->ChildEntityId].push_back(r);
  }

  // Reused for every entity, relationship and index, so its storage is kept between iterations.
  std::vector<int> later;
  for (int i = 0; i < entityCount; ++i) {
    const TEntity& e = *m.Entities[i];
    if (warn && IsKeyWord(e.TableName)) {
      AddWarning(Format("Table name \"%s\" is a key word", e.TableName));
    }
    if (warn && IsKeyWord(e.PKConstraint)) {
      AddWarning(Format("PK constraint name \"%s\" in entity \"%s\" is a key word.", e.PKConstraint,
                        e.Name));
    }
    later.clear();
    // Name candidates are gathered only under EntityDuplicity. Table names are always compared.
    if (EntityDuplicity) byName.Later(e.Name, i, later);
    byTable.Later(e.TableName, i, later);
    // Blank constraint names are never indexed as candidates, so entities without a PK constraint
    // never pair up.
    if (CheckPkConstraint && !Blank(pkNames[static_cast<std::size_t>(i)]))
      byPk.Later(pkNames[static_cast<std::size_t>(i)], i, later);
    SortUnique(later);
    // A candidate may come from any of the indexes, so each check below tests its own names again.
    // A match on the table alone gives only the table error.
    for (int j : later) {
      const TEntity& f = *m.Entities[j];
      if (EntityDuplicity && SameName(e.Name, f.Name)) {
        AddError(Format("Identical name of entities %s", e.Name));
      }
      if (SameName(e.TableName, f.TableName)) {
        AddError(Format("Identical table name \"%s\" of entities \"%s\" and \"%s\"", e.TableName,
                        e.Name, f.Name));
      }
      if (CheckPkConstraint) {
        const std::string& a = pkNames[static_cast<std::size_t>(i)];
        const std::string& b = pkNames[static_cast<std::size_t>(j)];
        if (!Blank(a) && SameName(a, b)) {
          AddError(Format(
              "Indentical constraint name of the primary key \"%s\" in entities \"%s\" and \"%s\"",
              a, e.Name, f.Name));
        }
      }
    }

    const std::vector<TAttribute*>& attributes = GroupOf(attributesByEntity, e.ID);
    bool hasKey = false;
    for (std::size_t k = 0; k < attributes.size(); ++k) {
      const TAttribute& a = *attributes[k];
      // The warning for a missing primary key needs just one PK attribute in the entity.
      hasKey = hasKey || a.PK;
      if (warn) {
        if (IsKeyWord(a.ColName)) {
          AddWarning(
              Format("Column name \"%s\" in entity \"%s\" is a key word.", a.ColName, e.Name));
        }
        if (IsKeyWord(a.UniqueConstraint)) {
          AddWarning(
              Format("Unique constraint name \"%s\" of attribute \"%s\" in entity \"%s\" is a key "
                     "word.",
                     a.UniqueConstraint, a.Name, e.Name));
        }
        if (IsKeyWord(a.DefaultConstraint)) {
          AddWarning(
              Format("Default constraint name \"%s\" of attribute \"%s\" in entity \"%s\" is a "
                     "key word.",
                     a.DefaultConstraint, a.Name, e.Name));
        }
        if (IsKeyWord(a.CheckConstraint)) {
          AddWarning(
              Format("Check constraint name \"%s\" of attribute \"%s\" in entity \"%s\" is a key "
                     "word.",
                     a.CheckConstraint, a.Name, e.Name));
        }
        // Any entry in AttrFkIds gives this warning.
        if (!a.AttrFkIds.empty()) {
          AddWarning(
              Format("Attribute \"%s\" in entity \"%s\" is a foreign key for more primary "
                     "keys.",
                     a.Name, e.Name));
        }
      }
      // Reported only when the database switch lPkNotNull is on, and as an error even when
      // warnings are off.
      if (a.PK && !a.NotNull && pkNotNull) {
        AddError(Format("Key attribute \"%s\" in entity \"%s\" is not set to NOT NULL.", a.Name,
                        e.Name));
      }
      // Each pair of the entity's attributes, i < j, is compared once.
      for (std::size_t l = k + 1; l < attributes.size(); ++l) {
        const TAttribute& b = *attributes[l];
        if (SameName(a.ColName, b.ColName)) {
          AddError(Format("Identical column name \"%s\" in entity \"%s\"", a.ColName, e.Name));
        }
        // A migrated attribute is told apart by its role name.
        if (SameName(a.RoleOrName(), b.RoleOrName())) {
          AddError(
              Format("Identical attribute name \"%s\" in entity \"%s\"", a.RoleOrName(), e.Name));
        }
      }
    }
    if (warn && !hasKey) AddWarning(Format("No primary key in entity \"%s\"", e.Name));
    // An entity with no attributes is an error regardless of ShowWarnings.
    if (attributes.empty()) AddError(Format("Entity \"%s\" is empty", e.Name));

    const std::vector<TIndex*>& indexes = GroupOf(indexesByEntity, e.ID);
    for (std::size_t k = 0; k < indexes.size(); ++k) {
      const TIndex& x = *indexes[k];
      if (warn && IsKeyWord(x.Name)) {
        AddWarning(Format("Index name \"%s\" in entity \"%s\" is a key word.", x.Name, e.Name));
      }
      for (std::size_t l = k + 1; l < indexes.size(); ++l) {
        const TIndex& y = *indexes[l];
        if (SameName(x.Name, y.Name)) {
          AddError(Format("Identical index name \"%s\" in entity \"%s\"", x.Name, e.Name));
        }
        // One warning is given for each pair of clustered indexes, so three of them give three
        // warnings.
        if (warn && x.Clustered && y.Clustered) {
          AddWarning(Format("Entity \"%s\" contains to CLUSTERED indexes (%s + %s)", e.Name, x.Name,
                            y.Name));
        }
      }
      // Only standard indexes must have items; an index of another kind may be empty.
      if (x.Standard && !indexesWithItems.count(x.ID)) {
        AddError(Format("Index \"%s\" in entity \"%s\" is empty", x.Name, e.Name));
      }
    }

    // Ends this entity's checks; the relationship checks below are its last ones.
    if (!integrity) continue;
    for (TRelace* r : GroupOf(relationsByEntity, e.ID)) {
      // On the parent side, the checks look at the child's attributes that migrated through this
      // relationship.
      if (r->ParentEntityId == e.ID) {
        if (warn && r->Type == rtIdentifying && r->PartialityParent != 0) {
          AddWarning(
              Format("Relationship \"%s\" contains incorrect partiality against entity "
                     "\"%s\"",
                     r->Name, e.Name));
        }
        // True when any of the update, delete or insert rules is the given code.
        const auto parentRule = [&](std::uint8_t code) {
          return r->ParentUpdateIntegrity == code || r->ParentDeleteIntegrity == code ||
                 r->ParentInsertIntegrity == code;
        };
        const std::string childName = EntityName(m, r->ChildEntityId);
        for (const TAttribute* a : GroupOf(attributesByEntity, r->ChildEntityId)) {
          // Only attributes whose RelationFkId is this relationship are its foreign-key columns.
          if (a->RelationFkId != r->ID) continue;
          if (warn && a->NotNull && parentRule(irSetNull)) {
            AddWarning(
                Format("Relationship \"%s\" has integrity SET NULL to attribute \"%s\" in "
                       "entity \"%s\", that is NOT NULL",
                       r->Name, a->Name, childName));
          }
          // SET DEFAULT without a default value is an error, independent of ShowWarnings.
          if (Blank(a->Default) && parentRule(irSetDefault)) {
            AddError(
                Format("Relationship \"%s\" has integrity SET DEFAULT to attribute \"%s\" in "
                       "entity \"%s\", that has no DEFAULT value",
                       r->Name, a->Name, childName));
          }
        }
      }
      // A self-relationship passes both the parent branch and this child branch within one visit.
      if (warn && r->ChildEntityId == e.ID && r->Type == rtNonIdentifying) {
        for (const TAttribute* a : attributes) {
          if (a->PK && a->RelationFkId == r->ID) {
            AddWarning(
                Format("Attribute \"%s\" in entity \"%s\" is a part of primary key and "
                       "also a foreign key of a non-identifying relationship \"%s\".",
                       a->Name, e.Name, r->Name));
          }
        }
      }
    }
  }

  // 3. Relationships, compared with the later ones whose names can match.
  if (integrity) {
    const int relationCount = m.Relations.Count();
    std::vector<std::string> fkNames(static_cast<std::size_t>(relationCount));
    TNamePositions byFk, byRelationName;
    for (int i = 0; i < relationCount; ++i) {
      const TRelace& r = *m.Relations[i];
      if (CheckDuplFKConstraints) {
        // FK constraints are compared after ExpandRelationshipText has expanded them for their
        // relationship, and only under CheckDuplFKConstraints.
        fkNames[static_cast<std::size_t>(i)] = m.ExpandRelationshipText(r, r.FKConstraint);
        byFk.Add(fkNames[static_cast<std::size_t>(i)], i);
      }
      byRelationName.Add(r.Name, i);
    }
    for (int i = 0; i < relationCount; ++i) {
      const TRelace& r = *m.Relations[i];
      const std::string parent = EntityName(m, r.ParentEntityId);
      const std::string child = EntityName(m, r.ChildEntityId);
      // An unnamed relationship is reported by its parent and child entity names.
      if (warn && Blank(r.Name)) {
        AddWarning(Format("Relationship between \"%s\" and \"%s\" has no name", parent, child));
      }
      if (warn && IsKeyWord(r.FKConstraint)) {
        // The relationship is named by its entities, which a blank name cannot hide.
        AddWarning(Format("Foreign key constraint name \"%s\" in relation \"%s\" is a key word.",
                          parent + " - " + child, r.FKConstraint));
      }
      later.clear();
      if (CheckDuplFKConstraints && !Blank(fkNames[static_cast<std::size_t>(i)]))
        byFk.Later(fkNames[static_cast<std::size_t>(i)], i, later);
      // Blank names are never matched, so unnamed relationships are not reported as duplicates of
      // each other.
      if (RelationshipDuplicity && !Blank(r.Name)) byRelationName.Later(r.Name, i, later);
      SortUnique(later);
      for (int j : later) {
        const TRelace& s = *m.Relations[j];
        if (CheckDuplFKConstraints) {
          const std::string& a = fkNames[static_cast<std::size_t>(i)];
          const std::string& b = fkNames[static_cast<std::size_t>(j)];
          if (!Blank(a) && SameName(a, b)) {
            AddError(Format("Duplicate relationship constraint \"%s\"", a));
          }
        }
        // The pair is tested again here because a candidate may have come only through the FK
        // index.
        if (RelationshipDuplicity && !Blank(r.Name) && SameName(r.Name, s.Name)) {
          AddError(Format("Duplicate relationship \"%s\"", r.Name));
        }
      }
    }
  }

  // 4. Index names across the model.
  if (m.DatabaseSwitch("lIndexNameUnique")) {
    // Positions are added in ascending order, so each candidate list is already sorted and unique,
    // and no SortUnique is needed.
    TNamePositions byIndexName;
    for (int i = 0; i < m.Indexes.Count(); ++i) byIndexName.Add(m.Indexes[i]->Name, i);
    for (int i = 0; i < m.Indexes.Count(); ++i) {
      const TIndex& x = *m.Indexes[i];
      later.clear();
      byIndexName.Later(x.Name, i, later);
      for (int j : later) {
        const TIndex& y = *m.Indexes[j];
        // Rechecked with SameName because the index key only narrows down the candidates.
        if (SameName(x.Name, y.Name)) {
          AddError(Format("Identical indexes \"%s\" in entities \"%s\" and \"%s\"", x.Name,
                          EntityName(m, x.EntityId), EntityName(m, y.EntityId)));
        }
      }
    }
  }
}

void TVerify::ConsistencyDiagnostics() {
  TModel& m = m_Model;
  // Lines written here go through Writeln, so CountErrors and VerifyBasic's result are unchanged.
  Writeln("Tady se objevi pripadne chyby zpusobene chybnou funkci verzi 0.98 a 0.981");
  // Each model list paired with the line written when two of its items share an ID.
  const std::pair<const TListCleared*, const char*> lists[] = {
      {&m.Entities, "Duplicitni ID v Entitach"},
      {&m.Attributes, "Duplicitni ID v Atributech"},
      {&m.Indexes, "Duplicitni ID v Indexech"},
      {&m.IndexItems, "Duplicitni ID v polozkach indexu"},
      {&m.Relations, "Duplicitni ID v relacich"},
      {&m.Stamps, "Duplicitni ID v razitcich"},
      {&m.DictTypes, "Duplicitni ID ve slovniku"},
      {&m.Submodels, "Duplicitni ID v submodelech"},
      {&m.SubmodItems, "Duplicitni ID v polozkach submodelu"},
      {&m.FreeTexts, "Duplicitni ID v poznamkach"},
      {&m.UserPermissions, "Duplicated ListUserPermiss"},
      {&m.UserRoles, "Duplicated ListUserRole"},
  };
  for (const auto& [list, line] : lists) {
    if (HasDuplicateIds(*list)) Writeln(line);
  }
  Writeln("Konci vypis problemu z verzi 0.98 a 0.981");

  for (const TAttribute* a : m.Attributes) {
    if (!m.Entities.FindById(a->EntityId)) Writeln("Internal error 1");
    // An ID of 0 means no reference. The data type is checked only when the model has a definition
    // to look it up in.
    if (a->DataTypeId != 0 && m.Definition && !m.Definition->DataTypes().FindById(a->DataTypeId)) {
      Writeln("Internal error 2");
    }
    if (a->DictTypeId != 0 && !m.DictTypes.FindById(a->DictTypeId)) Writeln("Internal error 3");
    if (a->AttrFkId != 0 && !m.Attributes.FindById(a->AttrFkId)) Writeln("Internal error 4");
    if (a->EntityFkId != 0 && !m.Entities.FindById(a->EntityFkId)) Writeln("Internal error 5");
    if (a->RelationFkId != 0 && !m.Relations.FindById(a->RelationFkId)) {
      Writeln("Internal error 6");
    }
  }
  for (const TRelace* r : m.Relations) {
    if (!m.Entities.FindById(r->ParentEntityId)) Writeln("Internal error 11");
    if (!m.Entities.FindById(r->ChildEntityId)) Writeln("Internal error 12");
  }
  for (const TIndex* x : m.Indexes) {
    if (!m.Entities.FindById(x->EntityId)) Writeln("Internal error 21");
  }
  for (const TIndex_Item* it : m.IndexItems) {
    if (!m.Attributes.FindById(it->AttributeId)) {
      Writeln(Format("Internal error 31 IndIt.id=%d IndIt.IdAtr=%d", it->ID, it->AttributeId));
    }
    if (!m.Indexes.FindById(it->IndexId)) Writeln("Internal error 32");
  }
  for (const Tsubmod_item* it : m.SubmodItems) {
    // Submodel 0 is the main one, which the list does not hold.
    if (it->SubmodelId != 0 && !m.Submodels.FindById(it->SubmodelId)) Writeln("Internal error 42");
    const TBase* object = nullptr;
    // Entities, stamps and free texts are looked up by type. Any other type is looked up among
    // relationships and gets a milder message.
    switch (it->ObjectType) {
      case otEntity:
        object = m.Entities.FindById(it->ObjectId);
        if (!object) Writeln("Internal error 44");
        break;
      case otStamp:
        object = m.Stamps.FindById(it->ObjectId);
        if (!object) Writeln("Internal error 45");
        break;
      case otFreeText:
        object = m.FreeTexts.FindById(it->ObjectId);
        if (!object) Writeln("Internal error 46");
        break;
      default:
        object = m.Relations.FindById(it->ObjectId);
        if (!object) Writeln("interni varovani 43 - nothing serious");
        break;
    }
  }
  for (const TAlterKeyItem* it : m.AlterKeyItems) {
    const TAlterKey* key = m.AlterKeys.FindById(it->AlterKeyId);
    // Missing keys are reported here. The attribute message below then shows blanks for the key's
    // name and entity.
    if (!key) {
      Writeln(Format(
          "Internal error 47, alternate key item \"%d\" isn't associated with an alternate key",
          it->ID));
    }
    if (!m.Attributes.FindById(it->AttributeId)) {
      Writeln(
          Format("Internal error 48, alternate key item \"%d\" ak \"%s\" entity \"%s\" isn't "
                 "associated with an attribute",
                 it->ID, key ? key->Name : std::string(),
                 key ? EntityName(m, key->EntityId) : std::string()));
    }
  }
  // Checked separately from the key items, so a key without items is still checked.
  for (const TAlterKey* key : m.AlterKeys) {
    if (!m.Entities.FindById(key->EntityId)) {
      Writeln(Format(
          "Internal error 48, alternate key \"%s\" id \"%d\" isn't associated with an entity",
          key->Name, key->ID));
    }
  }

  // A line of 50 '=' separates the diagnostics from the counts below.
  Writeln(std::string(50, '='));
  const auto count = [](const TListCleared& list) { return list.Count(); };
  Writeln(Format("Entities %d ", count(m.Entities)));
  Writeln(Format("Relationships %d ", count(m.Relations)));
  Writeln(Format("Attributes %d ", count(m.Attributes)));
  Writeln(Format("Indexes %d ", count(m.Indexes)));
  Writeln(Format("Index it. %d ", count(m.IndexItems)));
  Writeln(Format("Submodels %d ", count(m.Submodels)));
  Writeln(Format("Submod it. %d ", count(m.SubmodItems)));
  Writeln(Format("Stamps %d ", count(m.Stamps)));
  Writeln(Format("Text blocks %d ", count(m.FreeTexts)));
  Writeln(Format("Project.AlterKeys     %d", count(m.AlterKeys)));
  Writeln(Format("Project.AlterKeyItems %d", count(m.AlterKeyItems)));
  Writeln(Format("Project.Listvars      %d", static_cast<int>(m.UserVariables.Count())));
  // Without a definition its lists count as 0.
  Writeln(Format("Project.Set.ListVars %d",
                 m.Definition ? static_cast<int>(m.Definition->Variables().Count()) : 0));
  Writeln(Format("Project.Set.ListUserEditd %d",
                 m.Definition ? static_cast<int>(m.Definition->UserEditors().size()) : 0));
  Writeln(Format("Project.DataFlows %d", count(m.DataFlows)));
  Writeln(Format("Project.Processes %d", count(m.Processes)));
  Writeln(Format("Project.Terminators %d", count(m.Terminators)));
  Writeln(Format("Projekt.DataStores %d", count(m.DataStores)));
  Writeln(Format("Projekt.Permissions %d", count(m.UserPermissions)));
  Writeln(Format("Projekt.UserRoleUser %d", count(m.UserRoleUsers)));
  Writeln(Format("Last saved in version %s", m.FileVersion));
}

// The base members are declared first. Each property reads and writes its field through a pointer
// to member, and a setter takes its value from argument 1.
void TVerify::DefineMembers() {
  TKVAO2::DefineMembers();
  const auto intProperty = [this](const char* name, int TVerify::*field) {
    DeclareProperty(
        name, KVST_INT, [this, field](Variant& r) { r = Variant::Int(this->*field); },
        [this, field](TKvaoCall& call) { this->*field = call.GetArgInt(1); });
  };
  const auto boolProperty = [this](const char* name, bool TVerify::*field) {
    DeclareProperty(
        name, KVST_BOOL, [this, field](Variant& r) { r = Variant::Bool(this->*field); },
        [this, field](TKvaoCall& call) { this->*field = call.GetArgBool(1); });
  };
  // Scripts can set the counts too, which changes the difference VerifyBasic compares.
  intProperty("CountErrors", &TVerify::CountErrors);
  intProperty("CountWarnings", &TVerify::CountWarnings);
  intProperty("CountHints", &TVerify::CountHints);
  boolProperty("BasicVerification", &TVerify::BasicVerification);
  boolProperty("CheckPkConstraint", &TVerify::CheckPkConstraint);
  boolProperty("CheckDuplFKConstraints", &TVerify::CheckDuplFKConstraints);
  DeclareProcedure("Clear", {}, [this] { Clear(); });
  DeclareProcedure("Writeln", {KVST_STRING},
                   [this](TKvaoCall& call) { Writeln(call.GetArgString(1)); });
  DeclareProcedure("Write", {KVST_STRING},
                   [this](TKvaoCall& call) { Write(call.GetArgString(1)); });
  DeclareProcedure("AddError", {KVST_STRING},
                   [this](TKvaoCall& call) { AddError(call.GetArgString(1)); });
  DeclareProcedure("AddWarning", {KVST_STRING},
                   [this](TKvaoCall& call) { AddWarning(call.GetArgString(1)); });
  DeclareProcedure("AddHint", {KVST_STRING},
                   [this](TKvaoCall& call) { AddHint(call.GetArgString(1)); });
  // Scripts get VerifyBasic's true or false: true when the run added no error.
  DeclareFunction("VerifyBasic", {}, [this](Variant& r) { r = Variant::Bool(VerifyBasic()); });
}
