## caption: Parent update rule of one relationship, in the parent's trigger
{LRELUPDTRIG AND PARUPDRESTRICT}
  SELECT RAISE(ABORT, 'Rows of %CHILDTABLENAME% refer to the changed key of %PARENTTABLENAME%') WHERE (%FORRELPK('', ' OR ', 'NEW.' + VARIABLE(qPkParent) + ' IS NOT OLD.' + VARIABLE(qPkParent), '', '')%) AND EXISTS (SELECT 1 FROM @VARIABLE(qChild) WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%);
{LRELUPDTRIG AND PARUPDCASCADE}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = NEW.' + VARIABLE(qPkParent), '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
{LRELUPDTRIG AND PARUPDSETNULL}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = NULL', '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
