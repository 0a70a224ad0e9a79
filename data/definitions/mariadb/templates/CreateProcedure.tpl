## caption: Procedure or function (its text is the whole statement)
%PROCEDURE%
