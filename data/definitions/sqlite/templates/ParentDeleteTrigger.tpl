## caption: Parent delete rule of one relationship, in the parent's trigger
{LRELDELTRIG AND PARDELRESTRICT}
  SELECT RAISE(ABORT, 'Rows of @VARIABLE(sChild) refer to the deleted row of @VARIABLE(sParent)') WHERE EXISTS (SELECT 1 FROM @VARIABLE(qChild) WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%);
{LRELDELTRIG AND PARDELCASCADE}
  DELETE FROM @VARIABLE(qChild) WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
{LRELDELTRIG AND PARDELSETNULL}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = NULL', '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
{LRELDELTRIG AND PARDELSETDEFAULT}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = ' + IF(EMPTY(PKCHILDDEFAULTVALUE), 'NULL', PKCHILDDEFAULTVALUE), '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
