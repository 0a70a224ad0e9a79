## name: DataDictionary
## caption: Data dictionary (HTML)
## description: The whole model as web pages: title data, entities with their columns, keys, indexes and relationships, user-defined types, views, procedures, triggers, users, roles and permissions.
## language: JScript
## category: 3
## mainscript: 1
## languagewin: enu
// The data dictionary in HTML, one page (a frameset) per part of the model. The run hands
// over "HTML" with the output file, the variant and the style sheet set, and writes the
// frames of every page when the script does not.

var RuleNames = ['None', 'Set NULL', 'Restrict', 'Cascade', 'Set default'];
var RelationTypes = ['Identifying', 'Non-identifying', 'Informative'];
var DefaultStyle = 'Veltrand';
var Css = false;

function Esc(text) {
  var s = String(text === undefined || text === null ? '' : text);
  s = s.replace(/^\s+|\s+$/g, '');
  s = s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
  return s.replace(/\r\n|\r|\n/g, '<br>');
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

function ConstraintName(pattern, relation, parent, child) {
  var s = String(pattern);
  s = s.replace(/%relname%/gi, relation.Name);
  if (parent) s = s.replace(/%parenttablename%/gi, parent.TableName).replace(/%parententname%/gi, parent.Name);
  if (child) s = s.replace(/%childtablename%/gi, child.TableName).replace(/%childentname%/gi, child.Name);
  return s;
}

// Markup of either variant: classes of the style sheet, or fonts and colours inline.
function Open(page) {
  page.Write(Css ? '<body class="bodyPage">'
                 : '<body bgcolor="#FFFFFF" text="#222222" link="#1F4E8C" vlink="#1F4E8C">' +
                   '<table width="100%" cellpadding="16" cellspacing="0" border="0"><tr><td>' +
                   '<font face="verdana, tahoma, arial" size="2">');
}

function Close(page) {
  page.Write(Css ? '<p class="footer">Made with Veltrand</p></body></html>'
                 : '<p><font size="1" color="#888888">Made with Veltrand</font></p></font></td></tr></table>' +
                   '</body></html>');
}

function Heading(page, level, text) {
  if (Css) page.Write('<h' + level + '>' + text + '</h' + level + '>');
  else page.Write('<h' + level + '><font face="verdana, tahoma, arial" color="#1F4E8C">' + text +
                  '</font></h' + level + '>');
}

function Para(page, text, kind) {
  if (text === '') return;
  if (Css) page.Write('<p class="' + (kind || 'text') + '">' + text + '</p>');
  else if (kind == 'field') page.Write('<p><font color="#555555">' + text + '</font></p>');
  else page.Write('<p>' + text + '</p>');
}

function Field(page, label, value) {
  if (value === undefined || value === null || String(value) === '') return;
  Para(page, '<b>' + Esc(label) + ':</b> ' + Esc(value), 'field');
}

function Code(page, text) {
  page.Write(Css ? '<pre class="code">' + Esc(text).replace(/<br>/g, '\n') + '</pre>'
                 : '<pre><font face="courier new, courier" size="2">' +
                       Esc(text).replace(/<br>/g, '\n') + '</font></pre>');
}

function Table(page, heads, widths, rows) {
  var t = page.DefineTable(true, false);
  t.Border = 0;
  for (var c = 0; c < widths.length; c++) t.DefineColumn(widths[c]);
  for (var h = 0; h < heads.length; h++) t.DefineHeadCell(0, h, Esc(heads[h]));
  for (var r = 0; r < rows.length; r++)
    for (var k = 0; k < rows[r].length; k++) t.DefineCell(r + 1, k, rows[r][k] === '' ? '&nbsp;' : rows[r][k]);
  t.Draw();
}

// The link from any page to an entity on the entities page.
function EntityLink(e) {
  return '<a href="entitiesB' + HTML.FileExtension + '#E' + e.ID + '">' + Esc(e.Name) + '</a>';
}

function ModelPage() {
  var page = HTML.DefinePage('Model');
  page.FileName = 'model';
  Open(page);
  Heading(page, 1, Esc(Model.ModelName || 'Model'));
  Field(page, 'Project', Model.ProjectName);
  Field(page, 'Author', Model.Author);
  Field(page, 'Company', Model.Company);
  Field(page, 'Version', Model.Version);
  Field(page, 'Created', DateText(Model.Created));
  Field(page, 'Modified', DateText(Model.Modified));
  if (String(Model.Notes) !== '') {
    Heading(page, 2, 'Description');
    Para(page, Esc(Model.Notes));
  }
  Heading(page, 2, 'Contents');
  var rows = [];
  for (var i = 0; i < Model.CountEntities; i++) {
    var e = Model.Entities(i);
    rows.push([EntityLink(e), Esc(e.TableName), Esc(e.Description)]);
  }
  Table(page, ['Entity', 'Table', 'Description'], [25, 20, 55], rows);
  Para(page, Model.CountEntities + ' entities, ' + Model.CountRelations + ' relationships, ' +
             Model.CountDictTypes + ' user-defined types, ' + Model.CountViews + ' views, ' +
             Model.CountProcedures + ' procedures, ' + Model.CountTriggers + ' triggers.', 'field');
  Close(page);
}

function Columns(page, e) {
  var rows = [];
  for (var j = 0; j < e.CountAttributes; j++) {
    var a = e.Attributes(j);
    var keys = [];
    if (a.PK) keys.push('PK');
    if (a.FK) keys.push('FK');
    if (a.Unique) keys.push('unique');
    var type = Esc(a.SQLDataType);
    if (a.DictTypeId) {
      try { type += '<br><i>' + Esc(Model.GetDictType(a.DictTypeId).Name) + '</i>'; } catch (x) {}
    }
    var description = Esc(a.Description);
    if (String(a.Check) !== '') description += (description ? '<br>' : '') + '<i>Check:</i> ' + Esc(a.Check);
    rows.push(['<b>' + Esc(a.ColName) + '</b>', type, a.NotNull ? 'yes' : '', keys.join(', '),
               Esc(a.Default), description]);
  }
  if (rows.length) Table(page, ['Column', 'Type', 'Not null', 'Key', 'Default', 'Description'],
                         [17, 16, 8, 8, 18, 33], rows);
}

function Indexes(page, e) {
  if (e.CountIndexes == 0) return;
  var rows = [];
  for (var k = 0; k < e.CountIndexes; k++) {
    var x = e.Indexes(k);
    var cols = [];
    for (var n = 0; n < x.CountIndexItems; n++) {
      var it = x.IndexItems(n);
      cols.push(AttributeColumn(it.AttributeId) + (it.Descending ? ' DESC' : ''));
    }
    rows.push([Esc(x.Name), cols.length ? Esc(cols.join(', ')) : '<i>' + Esc(x.Expression) + '</i>',
               x.Unique ? 'unique' : '', Esc(x.Description)]);
  }
  Heading(page, 3, 'Indexes');
  Table(page, ['Index', 'Columns', 'Kind', 'Description'], [25, 30, 10, 35], rows);
}

function AlternateKeys(page, e) {
  if (e.CountAlterKeys == 0) return;
  var rows = [];
  for (var k = 0; k < e.CountAlterKeys; k++) {
    var ak = e.AlterKeys(k);
    var cols = [];
    for (var n = 0; n < ak.CountAlterKeyItems; n++) cols.push(AttributeColumn(ak.AlterKeyItems(n).AttributeId));
    rows.push([Esc(ak.Name), Esc(cols.join(', ')), Esc(ak.Description)]);
  }
  Heading(page, 3, 'Alternate keys');
  Table(page, ['Key', 'Columns', 'Description'], [25, 30, 45], rows);
}

function EntityRelations(page, e) {
  if (e.CountRelations == 0) return;
  Heading(page, 3, 'Relationships');
  var items = [];
  for (var k = 0; k < e.CountRelations; k++) {
    var r = e.Relations(k);
    var parentSide = r.ParentEntityId == e.ID;
    var other = EntityById(parentSide ? r.ChildEntityId : r.ParentEntityId);
    items.push('<li>' + Esc(r.Name) + ': ' + (parentSide ? 'parent of ' : 'child of ') +
               (other ? EntityLink(other) : '?') + ' <i>(' + RelationTypes[Number(r.Type)] + ')</i></li>');
  }
  page.Write('<ul>' + items.join('') + '</ul>');
}

function EntitiesPage() {
  var page = HTML.DefinePage('Entities');
  page.FileName = 'entities';
  page.LeftFrameWidth = '18%';
  Open(page);
  for (var i = 0; i < Model.CountEntities; i++) {
    var e = Model.Entities(i);
    page.DefineBookmark('E' + e.ID, Esc(e.Name));
    page.Write(page.SetBookmark('E' + e.ID));
    Heading(page, 2, Esc(e.Name));
    Field(page, 'Table', e.TableName);
    Field(page, 'Primary key constraint', e.PKConstraint);
    Para(page, Esc(e.Description));
    Columns(page, e);
    Indexes(page, e);
    AlternateKeys(page, e);
    EntityRelations(page, e);
    if (e.CountTriggers > 0) {
      var names = [];
      for (var t = 0; t < e.CountTriggers; t++) names.push(e.Triggers(t).Name);
      Field(page, 'Triggers', names.join(', '));
    }
    if (!Css) page.Write('<hr size="1" color="#DDDDDD">');
  }
  Close(page);
}

function RelationsPage() {
  var page = HTML.DefinePage('Relationships');
  page.FileName = 'relations';
  Open(page);
  Heading(page, 1, 'Relationships');
  var rows = [];
  for (var k = 0; k < Model.CountRelations; k++) {
    var r = Model.Relations(k);
    var parent = EntityById(r.ParentEntityId), child = EntityById(r.ChildEntityId);
    var informative = Number(r.Type) == 2;
    rows.push(['<b>' + Esc(r.Name) + '</b>' + (informative ? '' : '<br><small>' +
                   Esc(ConstraintName(r.FKConstraint, r, parent, child)) + '</small>'),
               parent ? EntityLink(parent) : '?', child ? EntityLink(child) : '?',
               RelationTypes[Number(r.Type)] + (Number(r.PartialityParent) == 1 ? ', optional' : ''),
               informative ? '' : Rule(r.ParentUpdateIntegrity),
               informative ? '' : Rule(r.ParentDeleteIntegrity), Esc(r.Description)]);
  }
  if (rows.length) Table(page, ['Relationship', 'Parent', 'Child', 'Type', 'On update', 'On delete', 'Description'],
                         [20, 12, 12, 14, 9, 9, 24], rows);
  else Para(page, 'The model has no relationships.');
  Close(page);
}

function TypesPage() {
  var page = HTML.DefinePage('Types');
  page.FileName = 'types';
  page.MenuItem = 'User-defined types';
  Open(page);
  Heading(page, 1, 'User-defined types');
  var rows = [];
  for (var k = 0; k < Model.CountDictTypes; k++) {
    var d = Model.DictTypes(k);
    rows.push(['<b>' + Esc(d.Name) + '</b>', Esc(d.SQLDataType), Esc(d.Default), Esc(d.Check), Esc(d.Description)]);
  }
  if (rows.length) Table(page, ['Type', 'Data type', 'Default', 'Check', 'Description'], [18, 18, 14, 20, 30], rows);
  else Para(page, 'The model has no user-defined types.');
  Close(page);
}

function CodePage() {
  var page = HTML.DefinePage('Code');
  page.FileName = 'code';
  page.MenuItem = 'Views and code';
  Open(page);
  var groups = [['Views', Model.CountViews, function (k) { return Model.Views(k); }],
                ['Procedures', Model.CountProcedures, function (k) { return Model.Procedures(k); }],
                ['Triggers', Model.CountTriggers, function (k) { return Model.Triggers(k); }]];
  for (var g = 0; g < groups.length; g++) {
    Heading(page, 1, groups[g][0]);
    if (groups[g][1] == 0) Para(page, 'None.');
    for (var k = 0; k < groups[g][1]; k++) {
      var o = groups[g][2](k);
      var mark = groups[g][0].charAt(0) + o.ID;
      page.DefineBookmark(mark, groups[g][0].charAt(0) + ': ' + Esc(o.Name));
      page.Write(page.SetBookmark(mark));
      Heading(page, 3, Esc(o.Name));
      if (o.EntityId) {
        var e = EntityById(o.EntityId);
        if (e) Para(page, '<b>Entity:</b> ' + EntityLink(e), 'field');
      }
      Code(page, o.Source);
    }
  }
  Close(page);
}

function NameOf(list, id, field) {
  for (var k = 0; k < list.count; k++) {
    var o = list.item(k);
    if (o.ID == id) return o[field] || o.Name;
  }
  return '?';
}

function SecurityPage() {
  var page = HTML.DefinePage('Security');
  page.FileName = 'security';
  page.MenuItem = 'Users and roles';
  Open(page);
  var users = {count: Model.CountUsers, item: function (k) { return Model.Users(k); }};
  var roles = {count: Model.CountUserRoles, item: function (k) { return Model.UserRoles(k); }};
  var k, rows = [];
  Heading(page, 1, 'Users');
  for (k = 0; k < Model.CountUsers; k++) {
    var u = Model.Users(k), member = [];
    for (var m = 0; m < Model.CountUserRoleUsers; m++) {
      var ru = Model.UserRoleUsers(m);
      if (ru.UserId == u.ID) member.push(NameOf(roles, ru.RoleId, 'UserRoleName'));
    }
    rows.push(['<b>' + Esc(u.UserName || u.Name) + '</b>', Esc(member.join(', ')), Esc(u.Description)]);
  }
  if (rows.length) Table(page, ['User', 'Roles', 'Description'], [30, 30, 40], rows);
  else Para(page, 'None.');
  Heading(page, 1, 'Roles');
  rows = [];
  for (k = 0; k < Model.CountUserRoles; k++) {
    var r = Model.UserRoles(k);
    rows.push(['<b>' + Esc(r.UserRoleName || r.Name) + '</b>', Esc(r.Description)]);
  }
  if (rows.length) Table(page, ['Role', 'Description'], [30, 70], rows);
  else Para(page, 'None.');
  Heading(page, 1, 'Permissions');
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
    rows.push([Esc(owner), Esc(object), rights.length ? rights.join(', ') : '<i>none</i>']);
  }
  if (rows.length) Table(page, ['Granted to', 'Object', 'Rights'], [25, 35, 40], rows);
  else Para(page, 'None.');
  Close(page);
}

// The diagram as a picture whose entities link to their descriptions, when the program can
// draw the diagram for scripts; without that the page is left out and the log says why.
function DiagramPage() {
  var picture = 'diagram.png';
  try {
    ExportImage.ImageType = 2;
    ExportImage.Pages = false;
    ExportImage.ScaleInPercentage = true;
    ExportImage.ScalePercentage = 100;
    ExportImage.SaveToFile(HTML.Path + picture);
    ExportImage.CalcCoordinates();
  } catch (x) {
    Log.Writeln('The diagram is left out of this report: ' + x.message);
    return;
  }
  var page = HTML.DefinePage('Diagram');
  page.FileName = 'diagram';
  Open(page);
  Heading(page, 1, 'Diagram');
  var map = '<map name="diagram">';
  for (var i = 0; i < Model.CountEntities; i++) {
    var e = Model.Entities(i);
    map += '<area shape="rect" coords="' + e.Left + ',' + e.Top + ',' + e.Right + ',' +
           e.Bottom + '" href="entitiesB' + HTML.FileExtension + '#E' + e.ID + '" alt="' +
           Esc(e.Name) + '" title="' + Esc(e.Name) + '">';
  }
  page.Write(map + '</map><p><img src="' + picture + '" usemap="#diagram" border="0" alt="' +
             Esc(Model.ModelName || 'Model') + '"></p>');
  Close(page);
}

function Main() {
  HTML.New(Template.Name);
  Css = HTML.CSS;
  if (Css && HTML.CSSName == '') HTML.CSSName = DefaultStyle;
  HTML.CharacterSet = 'utf-8';
  HTML.Title = Esc((Model.ModelName || 'Model') + ' data dictionary');
  ModelPage();
  DiagramPage();
  EntitiesPage();
  RelationsPage();
  TypesPage();
  CodePage();
  SecurityPage();
  HTML.Close();
  Log.Writeln('Data dictionary of ' + Model.CountEntities + ' entities written in ' +
              HTML.CountPages + ' pages.');
}
