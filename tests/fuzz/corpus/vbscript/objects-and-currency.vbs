Dim log
Class Node
  Public Nxt, Tag
  Private m_Price
  Public Property Get Price: Price = m_Price: End Property
  Public Property Let Price(v): m_Price = CCur(v): End Property
  Public Default Function Describe: Describe = Tag & "=" & m_Price: End Function
  Private Sub Class_Initialize: Set Nxt = Nothing: End Sub
  Private Sub Class_Terminate: log = log & Tag: End Sub
End Class
Set head = Nothing
For i = 1 To 5
  Set n = New Node: n.Tag = i: n.Price = i * 1.25@
  Set n.Nxt = head: Set head = n
Next
total = 0@
Set p = head
Do Until p Is Nothing
  total = total + p.Price * 3 - 0.0001@
  Set p = p.Nxt
Loop
Set head = Nothing: Set n = Nothing: Set p = Nothing
x = CCur("922337203685477.5807") - &HFFFF& - 1@ + &H7F% + 1& + 2# + 3!
y = Round(total, 2) & " " & Int(-total) & " " & Fix(total / 3) & " " & (total = 56.2495@)
For Each v In Array(1%, 2&, 3!, 4#, 5@): s = s & TypeName(v) & VarType(v): Next
