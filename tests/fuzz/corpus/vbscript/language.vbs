Option Explicit
Dim a(), i, s, o
ReDim a(3)
For i = 0 To 3 Step 1: a(i) = i * 2.5 \ 1 Mod 3: Next
ReDim Preserve a(5)
s = Join(Array("x", "y"), ",") & Mid("abc", 2) & Replace("aXb", "X", "-")
Select Case UBound(a)
  Case 1, 2: s = s & "low"
  Case Else: s = s & "high"
End Select
Class C
  Private m
  Public Property Get V: V = m: End Property
  Public Property Let V(x): m = x: End Property
  Public Function Twice(ByVal n): Twice = n * 2: End Function
End Class
Set o = New C
o.V = 5
With o: s = s & .V & .Twice(3): End With
On Error Resume Next
i = 1 / 0
If Err.Number <> 0 Then Err.Clear Else s = Null
Do While i < 10: i = i + 1: Loop
While i > 0: i = i - 1: Wend
s = s & (Null And False) & CStr(#1/2/2024#) & Hex(255) & (5 Xor 3) & (True Imp False)
