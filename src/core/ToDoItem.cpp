/*
 * Describes TToDoItem's stored fields: binary tags 1000 to 1008 in Add order and their script
 * members, with no XML tags.
 */
#include "core/ToDoItem.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TToDoItem>& TToDoItem::Fields() {
  static const TFieldDescription<TToDoItem> fields = [] {
    TFieldDescription<TToDoItem> d;
    // Only the binary file keeps to-do items.
    d.Add("Date", &TToDoItem::Date).Binary(1000).Script();
    d.Add("Text", &TToDoItem::Text).Binary(1001).Script();
    d.Add("Priority", &TToDoItem::Priority).Binary(1002).Script();
    d.Add("ParentObjectId", &TToDoItem::ParentObjectId)
        .Binary(1003)
        .Script("ParentObjectID")
        .ReadOnly();
    d.Add("ParentObjectType", &TToDoItem::ParentObjectType)
        .Binary(1004)
        .Script("ParentObjectType", TScriptAs::Short)
        .ReadOnly();
    d.Add("Owner", &TToDoItem::Owner).Binary(1005).Script();
    d.Add("Category", &TToDoItem::Category).Binary(1006).Script();
    d.Add("Done", &TToDoItem::Done).Binary(1007).Script();
    // The item's variables are stored under binary tag 1008.
    d.Variables().Binary(1008);
    d.ScriptOrder({"Text", "Owner", "Category"});
    return d;
  }();
  return fields;
}
