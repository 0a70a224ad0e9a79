## caption: View (its text is the whole statement)
@VARIABLE(qViewText)
