## caption: Child insert and update restrict of one relationship, in the child's trigger
{LRELINSTRIG OR LRELUPDTRIG}
  IF (%FORRELPK('', ' AND ', 'NEW.' + VARIABLE(qPkChild) + ' IS NOT NULL', '', '')%) AND NOT EXISTS (SELECT 1 FROM @VARIABLE(qParent) WHERE %FORRELPK('', ' AND ', VARIABLE(qPkParent) + ' = NEW.' + VARIABLE(qPkChild), '', '')%) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'No row of @VARIABLE(sParent) for the new row of @VARIABLE(sChild)';
  END IF;
