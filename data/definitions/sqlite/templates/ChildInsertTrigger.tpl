## caption: Child insert and update restrict of one relationship, in the child's trigger
{LRELINSTRIG OR LRELUPDTRIG}
  SELECT RAISE(ABORT, 'No row of %PARENTTABLENAME% for the new row of %CHILDTABLENAME%') WHERE (%FORRELPK('', ' AND ', 'NEW.' + VARIABLE(qPkChild) + ' IS NOT NULL', '', '')%) AND NOT EXISTS (SELECT 1 FROM @VARIABLE(qParent) WHERE %FORRELPK('', ' AND ', VARIABLE(qPkParent) + ' = NEW.' + VARIABLE(qPkChild), '', '')%);
