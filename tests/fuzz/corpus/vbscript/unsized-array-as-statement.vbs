Olicit
Dim a(), i, s, o'GWrites 
a
Dim a(), i, s, o'GWrites 
aR 