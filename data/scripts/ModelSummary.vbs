' Writes a readable summary of the model to the log: every entity with its attributes,
' primary key, alternate keys and indexes, then every relationship.
'
'   veltrand-cli run-script MODEL ModelSummary.vbs
Option Explicit

Sub Main()
  Dim i, r
  Log.Writeln "Model " & Model.ModelName & " of project " & Model.ProjectName
  Log.Writeln Model.CountEntities & " entities, " & Model.CountRelations & " relationships"
  For i = 0 To Model.CountEntities - 1
    WriteEntity Model.Entities(i)
  Next
  Log.Writeln
  Log.Writeln "Relationships"
  For r = 0 To Model.CountRelations - 1
    WriteRelationship Model.Relations(r)
  Next
End Sub

' Appends a text to a list kept as an array that grows.
Sub Append(list, text)
  If IsArray(list) Then
    ReDim Preserve list(UBound(list) + 1)
  Else
    list = Array("")
  End If
  list(UBound(list)) = text
End Sub

Function Joined(list)
  If IsArray(list) Then Joined = Join(list, ", ") Else Joined = ""
End Function

Sub WriteEntity(entity)
  Dim i, attribute, marks, primaryKey, k, key, columns, j, x, index, items, item, text
  Log.Writeln
  Log.Writeln "Entity " & entity.Name & " (table " & entity.TableName & ")"
  For i = 0 To entity.CountAttributes - 1
    Set attribute = entity.Attributes(i)
    marks = Empty
    If attribute.PK Then
      Append marks, "PK"
      Append primaryKey, attribute.Name
    End If
    If attribute.FK Then Append marks, "FK"
    If attribute.NotNull Then Append marks, "not null"
    If attribute.Unique Then Append marks, "unique"
    Log.Write "  " & attribute.Name & ": " & attribute.SQLDataType
    If IsArray(marks) Then Log.Write " [" & Joined(marks) & "]"
    Log.Writeln
  Next
  If IsArray(primaryKey) Then Log.Writeln "  primary key (" & Joined(primaryKey) & ")"
  For k = 0 To entity.CountAlterKeys - 1
    Set key = entity.AlterKeys(k)
    columns = Empty
    For j = 0 To key.CountAlterKeyItems - 1
      Append columns, AttributeName(key.AlterKeyItems(j).AttributeId)
    Next
    Log.Writeln "  alternate key " & key.Name & " (" & Joined(columns) & ")"
  Next
  For x = 0 To entity.CountIndexes - 1
    Set index = entity.Indexes(x)
    items = Empty
    For j = 0 To index.CountIndexItems - 1
      Set item = index.IndexItems(j)
      text = AttributeName(item.AttributeId)
      If item.Descending Then text = text & " desc"
      Append items, text
    Next
    If index.ExprType Then text = index.Expression Else text = Joined(items)
    If index.Unique Then
      Log.Writeln "  unique index " & index.Name & " (" & text & ")"
    Else
      Log.Writeln "  index " & index.Name & " (" & text & ")"
    End If
  Next
End Sub

Sub WriteRelationship(relationship)
  Dim parent, child, kind
  parent = Model.GetEntity(relationship.ParentEntityId).Name
  child = Model.GetEntity(relationship.ChildEntityId).Name
  Select Case relationship.Type
    Case 0: kind = "identifying"
    Case 1: kind = "non-identifying"
    Case 2: kind = "informative"
    Case Else: kind = "type " & relationship.Type
  End Select
  Log.Writeln "  " & relationship.Name & ": " & parent & " -> " & child & " (" & kind & ")"
End Sub

Function AttributeName(id)
  AttributeName = Model.GetAttribute(id).Name
End Function
