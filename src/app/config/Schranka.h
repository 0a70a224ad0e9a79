#pragma once
// TSchranka: the system's own clipboard store. A copy takes entities (with their
// attributes, indexes, index items, alternate keys and alternate key items), the
// relationships among them and notes out of a model; a paste puts new copies of them into
// a model, renamed and shifted so that repeated pastes stay apart, with every reference
// pointing at the pasted objects and data types converted when the target model uses
// another database.
//
//   TSchranka store;
//   store.Copy(model, {entity, note});
//   store.Paste(other, true, std::nullopt, &global.Definitions(),
//               &global.UserDefinitions().ConversionMaps);

#include <cstdint>
#include <optional>
#include <vector>

#include "core/Point.h"
#include "core/lists.h"

class TModel;
class TPrevodSadyMapGlobal;
class tlist_sady;

class TSchranka {
 public:
  TSchranka() = default;
  TSchranka(const TSchranka&) = delete;
  TSchranka& operator=(const TSchranka&) = delete;

  // The model of the last copy and of the last paste (not owned; cleared by ModelClosing).
  TModel* SourceModel = nullptr;
  TModel* TargetModel = nullptr;
  std::int32_t SourceDatabaseId = 0;
  std::int32_t TargetDatabaseId = 0;

  // The objects as copied, with the source model's identifiers.
  TList_entity Entities{nullptr};
  TList_atrib Attributes{nullptr};
  TList_index Indexes{nullptr};
  TList_indexitems IndexItems{nullptr};
  TList_relace Relations{nullptr};
  TList_freetexts Notes{nullptr};
  TList_AlterKeys AlterKeys{nullptr};
  TList_AlterKeyItems AlterKeyItems{nullptr};

  // The objects of the last paste, with the target model's identifiers.
  TList_entity PastedEntities{nullptr};
  TList_atrib PastedAttributes{nullptr};
  TList_index PastedIndexes{nullptr};
  TList_indexitems PastedIndexItems{nullptr};
  TList_relace PastedRelations{nullptr};
  TList_freetexts PastedNotes{nullptr};
  TList_AlterKeys PastedAlterKeys{nullptr};
  TList_AlterKeyItems PastedAlterKeyItems{nullptr};

  // 1 after Clear; one more at every paste.
  std::int32_t PasteCounter = 1;

  // Empties every list and sets the paste counter back to 1.
  void Clear();
  // No entity and no note.
  bool Empty() const { return Entities.Empty() && Notes.Empty(); }
  // Copies the content of another store (copied lists, source and counter); the pasted
  // lists are left empty.
  void Assign(const TSchranka& other);

  // Replaces the content by copies of the objects, taken in the given order: entities
  // and notes count, anything else is passed over. The relationships whose parent and
  // child are both copied come along; foreign-key sources of other relationships are
  // dropped from the copied attributes.
  void Copy(const TModel& model, const std::vector<const TBase*>& objects);

  // Puts new copies of the content into the model: with renaming, relationships always
  // and entities whose name the model has already get the paste counter as a suffix;
  // every pasted object is shifted by 5 x the counter, or, at a point, so that the
  // top-left corner of the pasted entities and notes lands on it. Data types are
  // converted through the user's maps (or by type code, or to the default type) when the
  // model uses another database than the source; `definitions` gives the source
  // database's types (none: no source types are known). Does nothing when empty.
  void Paste(TModel& model, bool rename, std::optional<TPoint> at, const tlist_sady* definitions,
             const TPrevodSadyMapGlobal* maps);

  // Forgets a model that is going away.
  void ModelClosing(const TModel* model);

 private:
  void ClearPasted();
};
