## caption: Verification
## description: Checks the model before its script is generated: the basic verification, then what PostgreSQL cannot take.
## language: JScript
## category: 7
## mainscript: 1
// The verification the generation run and "veltrand-cli verify" run.
var MaxNameLength = 63;

// The length of a name as PostgreSQL counts it.
function NameLength(name) {
  var bytes = 0;
  for (var i = 0; i < name.length; i++) {
    var c = name.charCodeAt(i);
    if (c < 0x80) bytes += 1;
    else if (c < 0x800) bytes += 2;
    else if (c >= 0xD800 && c < 0xDC00) bytes += 2;  // half of a four-byte character
    else if (c >= 0xDC00 && c < 0xE000) bytes += 2;
    else bytes += 3;
  }
  return bytes;
}

function CheckName(kind, name, where) {
  if (MaxNameLength > 0 && NameLength(name) > MaxNameLength)
    Verify.AddError(kind + ' "' + name + '"' + where + ' is longer than ' + MaxNameLength +
                    ' bytes');
}

// The model's attributes and indexes grouped by entity, in one pass over each list: an
// entity's own lists are filtered out of the model's lists on every call, which would make
// the checks of a large model quadratic.
function ByEntity(count, item) {
  var groups = {};
  for (var i = 0; i < count; i++) {
    var o = item(i);
    var id = o.EntityId;
    if (!groups[id]) groups[id] = [];
    groups[id].push(o);
  }
  return groups;
}

function Main() {
  if (Verify.BasicVerification) Verify.VerifyBasic();
  var attributes = ByEntity(Model.CountAttributes, function(i) { return Model.Attributes(i); });
  var indexes = ByEntity(Model.CountIndexes, function(i) { return Model.Indexes(i); });
  for (var i = 0; i < Model.CountEntities; i++) {
    var e = Model.Entities(i);
    var inEntity = ' in entity "' + e.Name + '"';
    CheckName('Table name', e.TableName, '');
    var columns = attributes[e.ID] || [];
    for (var j = 0; j < columns.length; j++) {
      CheckName('Column name', columns[j].ColName, inEntity);
    }
    var own = indexes[e.ID] || [];
    for (var k = 0; k < own.length; k++) {
      var x = own[k];
      CheckName('Index name', x.Name, inEntity);
    }
  }
}
