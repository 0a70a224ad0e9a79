## caption: Child insert and update restrict of one relationship, in the child's trigger
{LRELINSTRIG OR (CHILDUPDRESTRICT AND LRELUPDTRIG)}
  IF (%FORRELPK('', ' AND ', 'NEW.' + VARIABLE(qPkChild) + ' IS NOT NULL', '', '')%) AND NOT EXISTS (SELECT 1 FROM @VARIABLE(qParent) WHERE %FORRELPK('', ' AND ', VARIABLE(qPkParent) + ' = NEW.' + VARIABLE(qPkChild), '', '')%) THEN
    RAISE EXCEPTION 'No row of @VARIABLE(sParent) for the new row of @VARIABLE(sChild)';
  END IF;
