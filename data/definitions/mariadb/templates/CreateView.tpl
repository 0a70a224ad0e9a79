## caption: View (its text is the whole statement)
%VIEW%
