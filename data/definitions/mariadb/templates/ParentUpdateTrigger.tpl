## caption: Parent update rule of one relationship, in the parent's trigger
{LRELUPDTRIG AND PARUPDRESTRICT}
  IF (%FORRELPK('', ' OR ', 'NOT (NEW.' + VARIABLE(qPkParent) + ' <=> OLD.' + VARIABLE(qPkParent) + ')', '', '')%) AND EXISTS (SELECT 1 FROM @VARIABLE(qChild) WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Rows of @VARIABLE(sChild) refer to the changed key of @VARIABLE(sParent)';
  END IF;
{LRELUPDTRIG AND PARUPDCASCADE}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = NEW.' + VARIABLE(qPkParent), '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
{LRELUPDTRIG AND PARUPDSETNULL}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = NULL', '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')% AND (%FORRELPK('', ' OR ', 'NOT (NEW.' + VARIABLE(qPkParent) + ' <=> OLD.' + VARIABLE(qPkParent) + ')', '', '')%);
{LRELUPDTRIG AND PARUPDSETDEFAULT}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = DEFAULT', '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')% AND (%FORRELPK('', ' OR ', 'NOT (NEW.' + VARIABLE(qPkParent) + ' <=> OLD.' + VARIABLE(qPkParent) + ')', '', '')%);
