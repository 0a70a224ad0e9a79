/*
 * Describes an entity's stored fields, their text and binary tags and which ones scripts see,
 * building the table once on first call, and empties the entity's cached lists of attributes,
 * referencing foreign keys and outgoing and incoming relations.
 */
#include "core/Entity.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TEntity>& TEntity::Fields() {
  static const TFieldDescription<TEntity> fields = [] {
    TFieldDescription<TEntity> d;
    d.Add("TableName", &TEntity::TableName)
        .Xml("TABLENAME", {"PHNAME"})
        .Binary(1000)
        .Script()
        .Protected();
    // Dependent is visible to scripts but marked ReadOnly.
    d.Add("Dependent", &TEntity::Dependent).Xml("DEPENDENT").Binary(1003).Script().ReadOnly();
    // Position, Color and Correction carry no Script(), so scripts do not see them.
    d.Add("Position", &TEntity::Position).Xml("POSITION", {"POS"}).Binary(1001);
    d.Add("Generate", &TEntity::Generate).Xml("GENERATE", {"LGENER"}).Binary(1002).Script();
    // Scripts can also reach UserTrigger under the alias "Others".
    d.Add("UserTrigger", &TEntity::UserTrigger)
        .Xml("USERTRIGGER", {"TRIGGERUSER"})
        .Binary(1005)
        .Script()
        .ScriptAlias("Others");
    d.Add("Storage", &TEntity::Storage).Xml("STORAGE").Binary(1006).Script();
    d.Add("Color", &TEntity::Color).Xml("COLOR").Binary(1007);
    d.Add("Correction", &TEntity::Correction).Xml("CORRECTION", {"COR"}).Binary(1008);
    d.Add("PKConstraint", &TEntity::PKConstraint).Xml("PKCONSTRAINT").Binary(1010).Script();
    d.Variables().Xml("VARIABLES").Binary(1009);
    d.Add("Description", &TEntity::Description).Xml("DESCRIPTION", {"DESCR"}).Binary(1004).Script();
    d.Add("Notes", &TEntity::Notes).Xml("NOTES").Binary(1011).Script();
    d.BinaryOrder({1000, 1001, 1002, 1003, 1004, 1011, 1005, 1006, 1007, 1008, 1010, 1009});
    d.ScriptOrder(
        {"TableName", "Generate", "Description", "Notes", "UserTrigger", "Storage", "Dependent"});
    return d;
  }();
  return fields;
}

// All four caches are emptied together, so none keeps entries the others have dropped.
void TEntity::ClearCaches() {
  CacheAttributes.clear();
  CacheReferencingFks.clear();
  CacheOutgoing.clear();
  CacheIncoming.clear();
}
