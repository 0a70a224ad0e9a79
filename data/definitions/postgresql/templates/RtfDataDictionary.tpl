## name: DataDictionary
## caption: Data dictionary (RTF)
## description: The whole model as a document for a word processor: title data, entities with their columns, keys, indexes and relationships, user-defined types, views, procedures, triggers, users, roles and permissions.
## language: JScript
## category: 4
## mainscript: 1
## languagewin: enu
// The data dictionary in RTF. The run hands over "Rtf" with the page set up and writes
// Rtf.Text to the output file when the script does not.

var RuleNames = ['None', 'Set NULL', 'Restrict', 'Cascade', 'Set default'];
var RelationTypes = ['Identifying', 'Non-identifying', 'Informative'];

// Text as RTF shows it: markup characters escaped, line breaks kept.
function Esc(text) {
  var s = String(text === undefined || text === null ? '' : text);
  s = s.replace(/\\/g, '\\\\').replace(/\{/g, '\\{').replace(/\}/g, '\\}');
  s = s.replace(/^\s+|\s+$/g, '');
  return s.replace(/\r\n|\r|\n/g, '\\line ');
}

// Source code in a monospaced font, one RTF line per source line.
function Code(text) {
  var lines = Esc(text).split('\\line ');
  for (var i = 0; i < lines.length; i++) Rtf.Write('Code', lines[i] === '' ? ' ' : lines[i]);
}

function DateText(d) {
  if (d === undefined || d === null) return '';
  var t = new Date(d);
  if (isNaN(t.getTime())) return String(d);
  function two(n) { return (n < 10 ? '0' : '') + n; }
  return t.getFullYear() + '-' + two(t.getMonth() + 1) + '-' + two(t.getDate());
}

function Rule(code) {
  var n = Number(code);
  return n >= 0 && n < RuleNames.length ? RuleNames[n] : String(code);
}

function EntityById(id) {
  try { return Model.GetEntity(id); } catch (e) { return null; }
}

function AttributeColumn(id) {
  try { return Model.GetAttribute(id).ColName; } catch (e) { return '?'; }
}

// A constraint name with the model's naming patterns resolved.
function ConstraintName(pattern, relation, parent, child) {
  var s = String(pattern);
  s = s.replace(/%relname%/gi, relation.Name);
  if (parent) s = s.replace(/%parenttablename%/gi, parent.TableName).replace(/%parententname%/gi, parent.Name);
  if (child) s = s.replace(/%childtablename%/gi, child.TableName).replace(/%childentname%/gi, child.Name);
  return s;
}

function Bookmark(entity) { return 'E' + entity.ID; }

function DefineStyles() {
  Rtf.DefineStyle('Title', '\\pard\\plain\\qc\\sb2400\\sa240\\f0\\fs56\\b\\cf9 ', '\\b0\\cf0\\par');
  Rtf.DefineStyle('Subtitle', '\\pard\\plain\\qc\\sa600\\f0\\fs32\\cf15 ', '\\cf0\\par');
  Rtf.DefineStyle('Section', '\\pard\\plain\\page\\sb0\\sa240\\keepn\\f0\\fs36\\b\\cf9 ', '\\b0\\cf0\\par');
  Rtf.DefineStyle('Heading', '\\pard\\plain\\sb360\\sa120\\keepn\\f0\\fs28\\b\\cf9 ', '\\b0\\cf0\\par');
  Rtf.DefineStyle('Subheading', '\\pard\\plain\\sb200\\sa80\\keepn\\f0\\fs22\\b ', '\\b0\\par');
  Rtf.DefineStyle('Text', '\\pard\\plain\\sa120\\keepn\\f1\\fs22 ', '\\par');
  Rtf.DefineStyle('Field', '\\pard\\plain\\sa40\\keepn\\f0\\fs20\\cf15 ', '\\cf0\\par');
  Rtf.DefineStyle('Item', '\\pard\\plain\\li360\\sa40\\f0\\fs20 ', '\\par');
  Rtf.DefineStyle('Code', '\\pard\\plain\\li360\\f2\\fs18 ', '\\par');
  Rtf.DefineStyle('Space', '\\pard\\plain\\sa60\\fs12 ', '\\par');
}

// A table with a head row: heads and relative widths, then rows of texts.
function Table(heads, widths, rows) {
  var t = Rtf.DefineTable(true, false);
  for (var c = 0; c < widths.length; c++) Rtf.DefineColumn(widths[c]);
  for (var h = 0; h < heads.length; h++) t.DefineHeadCell(0, h, '\\f0\\fs16 ' + Esc(heads[h]));
  for (var r = 0; r < rows.length; r++)
    for (var k = 0; k < rows[r].length; k++) t.DefineCell(r + 1, k, '\\f0\\fs16 ' + rows[r][k]);
  t.Draw();
  Rtf.Write('Space', '');
}

function Field(label, value) {
  if (value === undefined || value === null || String(value) === '') return;
  Rtf.Write('Field', '\\b ' + Esc(label) + ':\\b0  ' + Esc(value));
}

function TitlePage() {
  var name = Model.ModelName || 'Model';
  Rtf.Write('Title', Esc(name));
  Rtf.Write('Subtitle', 'Data dictionary');
  Field('Project', Model.ProjectName);
  Field('Author', Model.Author);
  Field('Company', Model.Company);
  Field('Version', Model.Version);
  Field('Created', DateText(Model.Created));
  Field('Modified', DateText(Model.Modified));
  Field('Entities', Model.CountEntities);
  Field('Relationships', Model.CountRelations);
  if (String(Model.Notes) !== '') {
    Rtf.Write('Heading', 'Description');
    Rtf.Write('Text', Esc(Model.Notes));
  }
  Rtf.Write('Heading', 'Contents');
  for (var i = 0; i < Model.CountEntities; i++) {
    var e = Model.Entities(i);
    Rtf.Write('Item', Rtf.CallBookmark(Bookmark(e)) + '  \\cf15 (' + Esc(e.TableName) + ')\\cf0');
  }
}

function Columns(e) {
  var rows = [];
  for (var j = 0; j < e.CountAttributes; j++) {
    var a = e.Attributes(j);
    var key = (a.PK ? 'PK' : '') + (a.FK ? (a.PK ? ', FK' : 'FK') : '') +
              (a.Unique ? ((a.PK || a.FK) ? ', unique' : 'unique') : '');
    var type = Esc(a.SQLDataType);
    if (a.DictTypeId) {
      try { type += '\\line \\i ' + Esc(Model.GetDictType(a.DictTypeId).Name) + '\\i0'; } catch (x) {}
    }
    var description = Esc(a.Description);
    if (String(a.Check) !== '') description += (description ? '\\line ' : '') + '\\i Check:\\i0  ' + Esc(a.Check);
    rows.push(['\\b ' + Esc(a.ColName) + '\\b0', type, a.NotNull ? 'yes' : '', key,
               Esc(a.Default), description]);
  }
  if (rows.length) Table(['Column', 'Type', 'Not null', 'Key', 'Default', 'Description'],
                         [20, 17, 10, 9, 22, 22], rows);
}

function Indexes(e) {
  if (e.CountIndexes == 0) return;
  var rows = [];
  for (var k = 0; k < e.CountIndexes; k++) {
    var x = e.Indexes(k);
    var cols = [];
    for (var n = 0; n < x.CountIndexItems; n++) {
      var it = x.IndexItems(n);
      cols.push(AttributeColumn(it.AttributeId) + (it.Descending ? ' DESC' : ''));
    }
    var what = cols.length ? Esc(cols.join(', ')) : '\\i ' + Esc(x.Expression) + '\\i0';
    rows.push([Esc(x.Name), what, x.Unique ? 'unique' : '', Esc(x.Description)]);
  }
  Rtf.Write('Subheading', 'Indexes');
  Table(['Index', 'Columns', 'Kind', 'Description'], [25, 35, 10, 30], rows);
}

function AlternateKeys(e) {
  if (e.CountAlterKeys == 0) return;
  var rows = [];
  for (var k = 0; k < e.CountAlterKeys; k++) {
    var ak = e.AlterKeys(k);
    var cols = [];
    for (var n = 0; n < ak.CountAlterKeyItems; n++) cols.push(AttributeColumn(ak.AlterKeyItems(n).AttributeId));
    rows.push([Esc(ak.Name), Esc(cols.join(', ')), Esc(ak.Description)]);
  }
  Rtf.Write('Subheading', 'Alternate keys');
  Table(['Key', 'Columns', 'Description'], [30, 35, 35], rows);
}

function EntityRelations(e) {
  if (e.CountRelations == 0) return;
  Rtf.Write('Subheading', 'Relationships');
  for (var k = 0; k < e.CountRelations; k++) {
    var r = e.Relations(k);
    var parent = EntityById(r.ParentEntityId), child = EntityById(r.ChildEntityId);
    var other = r.ParentEntityId == e.ID ? child : parent;
    var role = r.ParentEntityId == e.ID ? 'parent of ' : 'child of ';
    Rtf.Write('Item', '\\bullet  ' + Esc(r.Name) + ': ' + role +
                (other ? Rtf.CallBookmark(Bookmark(other)) : '?') + ' \\cf15 (' +
                RelationTypes[Number(r.Type)] + ')\\cf0');
  }
}

function Entities() {
  Rtf.Write('Section', 'Entities');
  for (var i = 0; i < Model.CountEntities; i++) {
    var e = Model.Entities(i);
    Rtf.Write('Heading', Rtf.SetBookmark(Bookmark(e)));
    Field('Table', e.TableName);
    Field('Primary key constraint', e.PKConstraint);
    if (String(e.Description) !== '') Rtf.Write('Text', Esc(e.Description));
    Columns(e);
    Indexes(e);
    AlternateKeys(e);
    EntityRelations(e);
    if (e.CountTriggers > 0) {
      var names = [];
      for (var t = 0; t < e.CountTriggers; t++) names.push(e.Triggers(t).Name);
      Field('Triggers', names.join(', '));
    }
  }
}

function Relationships() {
  if (Model.CountRelations == 0) return;
  Rtf.Write('Section', 'Relationships');
  var rows = [];
  for (var k = 0; k < Model.CountRelations; k++) {
    var r = Model.Relations(k);
    var parent = EntityById(r.ParentEntityId), child = EntityById(r.ChildEntityId);
    var informative = Number(r.Type) == 2;
    rows.push(['\\b ' + Esc(r.Name) + '\\b0' + (informative ? '' : '\\line \\fs16 ' +
                   Esc(ConstraintName(r.FKConstraint, r, parent, child))),
               parent ? Esc(parent.Name) : '?', child ? Esc(child.Name) : '?',
               RelationTypes[Number(r.Type)] + (Number(r.PartialityParent) == 1 ? ', optional' : ''),
               informative ? '' : Rule(r.ParentUpdateIntegrity), informative ? '' : Rule(r.ParentDeleteIntegrity),
               Esc(r.Description)]);
  }
  Table(['Relationship', 'Parent', 'Child', 'Type', 'Update', 'Delete', 'Description'],
        [20, 12, 12, 15, 11, 11, 19], rows);
}

function DictTypes() {
  if (Model.CountDictTypes == 0) return;
  Rtf.Write('Section', 'User-defined types');
  var rows = [];
  for (var k = 0; k < Model.CountDictTypes; k++) {
    var d = Model.DictTypes(k);
    rows.push(['\\b ' + Esc(d.Name) + '\\b0', Esc(d.SQLDataType), Esc(d.Default), Esc(d.Check), Esc(d.Description)]);
  }
  Table(['Type', 'Data type', 'Default', 'Check', 'Description'], [18, 18, 14, 20, 30], rows);
}

function Sources(title, count, item) {
  if (count == 0) return;
  Rtf.Write('Section', title);
  for (var k = 0; k < count; k++) {
    var o = item(k);
    Rtf.Write('Heading', Esc(o.Name));
    if (o.EntityId) {
      var e = EntityById(o.EntityId);
      if (e) Rtf.Write('Field', '\\b Entity:\\b0  ' + Rtf.CallBookmark(Bookmark(e)));
    }
    Code(o.Source);
  }
}

function NameOf(list, id, field) {
  for (var k = 0; k < list.count; k++) {
    var o = list.item(k);
    if (o.ID == id) return o[field] || o.Name;
  }
  return '?';
}

function Security() {
  if (Model.CountUsers + Model.CountUserRoles + Model.CountUserPermiss == 0) return;
  Rtf.Write('Section', 'Users, roles and permissions');
  var users = {count: Model.CountUsers, item: function (k) { return Model.Users(k); }};
  var roles = {count: Model.CountUserRoles, item: function (k) { return Model.UserRoles(k); }};
  var k, rows;
  if (Model.CountUsers > 0) {
    rows = [];
    for (k = 0; k < Model.CountUsers; k++) {
      var u = Model.Users(k), member = [];
      for (var m = 0; m < Model.CountUserRoleUsers; m++) {
        var ru = Model.UserRoleUsers(m);
        if (ru.UserId == u.ID) member.push(NameOf(roles, ru.RoleId, 'UserRoleName'));
      }
      rows.push(['\\b ' + Esc(u.UserName || u.Name) + '\\b0', Esc(member.join(', ')), Esc(u.Description)]);
    }
    Rtf.Write('Heading', 'Users');
    Table(['User', 'Roles', 'Description'], [30, 30, 40], rows);
  }
  if (Model.CountUserRoles > 0) {
    rows = [];
    for (k = 0; k < Model.CountUserRoles; k++) {
      var r = Model.UserRoles(k);
      rows.push(['\\b ' + Esc(r.UserRoleName || r.Name) + '\\b0', Esc(r.Description)]);
    }
    Rtf.Write('Heading', 'Roles');
    Table(['Role', 'Description'], [30, 70], rows);
  }
  if (Model.CountUserPermiss > 0) {
    rows = [];
    for (k = 0; k < Model.CountUserPermiss; k++) {
      var p = Model.UserPermiss(k);
      var owner = Number(p.OwnerType) == 1 ? 'role ' + NameOf(roles, p.OwnerId, 'UserRoleName')
                                           : 'user ' + NameOf(users, p.OwnerId, 'UserName');
      var object = '?', kind = Number(p.ObjectType);
      try {
        object = kind == 0 ? 'table ' + Model.GetEntity(p.ObjectId).TableName
                           : (kind == 1 ? 'view ' : 'procedure ') + Model.GetTrigger(p.ObjectId).Name;
      } catch (x) {}
      var rights = [];
      if (p.Select) rights.push('SELECT');
      if (p.Insert) rights.push('INSERT');
      if (p.Update) rights.push('UPDATE');
      if (p.Delete) rights.push('DELETE');
      if (p.Execute) rights.push('EXECUTE');
      if (p.DRI) rights.push('REFERENCES');
      rows.push([Esc(owner), Esc(object), rights.length ? rights.join(', ') : '\\i none\\i0']);
    }
    Rtf.Write('Heading', 'Permissions');
    Table(['Granted to', 'Object', 'Rights'], [25, 35, 40], rows);
  }
}

function Main() {
  Rtf.New(Template.Name);
  Rtf.CodePage = '1252';
  Rtf.LanguageId = '1033';
  Rtf.CharacterSet = '0';
  Rtf.Title = (Model.ModelName || 'Model') + ' data dictionary';
  DefineStyles();
  for (var i = 0; i < Model.CountEntities; i++) {
    var e = Model.Entities(i);
    Rtf.DefineBookmark(Bookmark(e), Esc(e.Name));
  }
  TitlePage();
  Entities();
  Relationships();
  DictTypes();
  Sources('Views', Model.CountViews, function (k) { return Model.Views(k); });
  Sources('Procedures', Model.CountProcedures, function (k) { return Model.Procedures(k); });
  Sources('Triggers', Model.CountTriggers, function (k) { return Model.Triggers(k); });
  Security();
  Rtf.Close();
  Log.Writeln('Data dictionary of ' + Model.CountEntities + ' entities written.');
}
