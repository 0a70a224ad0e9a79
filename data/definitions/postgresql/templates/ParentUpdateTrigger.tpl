## caption: Parent update rule of one relationship, in the parent's trigger
{LRELUPDTRIG AND PARUPDRESTRICT}
  IF (%FORRELPK('', ' OR ', 'NEW.' + VARIABLE(qPkParent) + ' IS DISTINCT FROM OLD.' + VARIABLE(qPkParent), '', '')%) AND EXISTS (SELECT 1 FROM @VARIABLE(qChild) WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%) THEN
    RAISE EXCEPTION 'Rows of @VARIABLE(sChild) refer to the changed key of @VARIABLE(sParent)';
  END IF;
{LRELUPDTRIG AND PARUPDCASCADE}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = NEW.' + VARIABLE(qPkParent), '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
{LRELUPDTRIG AND PARUPDSETNULL}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = NULL', '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
{LRELUPDTRIG AND PARUPDSETDEFAULT}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = DEFAULT', '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
