// Writes a readable summary of the model to the log: every entity with its attributes,
// primary key, alternate keys and indexes, then every relationship.
//
//   veltrand-cli run-script MODEL ModelSummary.js

function Main() {
  Log.Writeln("Model " + Model.ModelName + " of project " + Model.ProjectName);
  Log.Writeln(Model.CountEntities + " entities, " + Model.CountRelations + " relationships");
  for (var i = 0; i < Model.CountEntities; i++) WriteEntity(Model.Entities(i));
  Log.Writeln();
  Log.Writeln("Relationships");
  for (var r = 0; r < Model.CountRelations; r++) WriteRelationship(Model.Relations(r));
}

function WriteEntity(entity) {
  Log.Writeln();
  Log.Writeln("Entity " + entity.Name + " (table " + entity.TableName + ")");
  var primaryKey = [];
  for (var i = 0; i < entity.CountAttributes; i++) {
    var attribute = entity.Attributes(i);
    var marks = [];
    if (attribute.PK) {
      marks.push("PK");
      primaryKey.push(attribute.Name);
    }
    if (attribute.FK) marks.push("FK");
    if (attribute.NotNull) marks.push("not null");
    if (attribute.Unique) marks.push("unique");
    Log.Write("  " + attribute.Name + ": " + attribute.SQLDataType);
    if (marks.length > 0) Log.Write(" [" + marks.join(", ") + "]");
    Log.Writeln();
  }
  if (primaryKey.length > 0) Log.Writeln("  primary key (" + primaryKey.join(", ") + ")");
  for (var k = 0; k < entity.CountAlterKeys; k++) {
    var key = entity.AlterKeys(k);
    var columns = [];
    for (var j = 0; j < key.CountAlterKeyItems; j++)
      columns.push(AttributeName(key.AlterKeyItems(j).AttributeId));
    Log.Writeln("  alternate key " + key.Name + " (" + columns.join(", ") + ")");
  }
  for (var x = 0; x < entity.CountIndexes; x++) {
    var index = entity.Indexes(x);
    var items = [];
    for (var j = 0; j < index.CountIndexItems; j++) {
      var item = index.IndexItems(j);
      items.push(AttributeName(item.AttributeId) + (item.Descending ? " desc" : ""));
    }
    var columns = index.ExprType ? index.Expression : items.join(", ");
    Log.Writeln("  " + (index.Unique ? "unique index " : "index ") + index.Name + " (" + columns +
                ")");
  }
}

function WriteRelationship(relationship) {
  var parent = Model.GetEntity(relationship.ParentEntityId).Name;
  var child = Model.GetEntity(relationship.ChildEntityId).Name;
  var kinds = ["identifying", "non-identifying", "informative"];
  var kind = kinds[relationship.Type] || "type " + relationship.Type;
  Log.Writeln("  " + relationship.Name + ": " + parent + " -> " + child + " (" + kind + ")");
}

function AttributeName(id) {
  return Model.GetAttribute(id).Name;
}
