## caption: Verification
## description: Checks the model before its script is generated: the basic verification, then what MariaDB cannot take.
## language: JScript
## category: 7
## mainscript: 1
// The verification the generation run and "veltrand-cli verify" run.
var MaxNameLength = 64;

// The length of a name as MariaDB counts it.
function NameLength(name) {
  return name.length;
}

function CheckName(kind, name, where) {
  if (MaxNameLength > 0 && NameLength(name) > MaxNameLength)
    Verify.AddError(kind + ' "' + name + '"' + where + ' is longer than ' + MaxNameLength +
                    ' characters');
}

function Main() {
  if (Verify.BasicVerification) Verify.VerifyBasic();
  for (var i = 0; i < Model.CountEntities; i++) {
    var e = Model.Entities(i);
    var inEntity = ' in entity "' + e.Name + '"';
    CheckName('Table name', e.TableName, '');
    for (var j = 0; j < e.CountAttributes; j++) {
      CheckName('Column name', e.Attributes(j).ColName, inEntity);
    }
    for (var k = 0; k < e.CountIndexes; k++) {
      var x = e.Indexes(k);
      CheckName('Index name', x.Name, inEntity);

    }
  }
}
