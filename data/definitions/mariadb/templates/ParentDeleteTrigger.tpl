## caption: Parent delete rule of one relationship, in the parent's trigger
{LRELDELTRIG AND PARDELRESTRICT}
  IF EXISTS (SELECT 1 FROM @VARIABLE(qChild) WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%) THEN
    SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Rows of @VARIABLE(sChild) refer to the deleted row of @VARIABLE(sParent)';
  END IF;
{LRELDELTRIG AND PARDELCASCADE}
  DELETE FROM @VARIABLE(qChild) WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
{LRELDELTRIG AND PARDELSETNULL}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = NULL', '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
{LRELDELTRIG AND PARDELSETDEFAULT}
  UPDATE @VARIABLE(qChild) SET %FORRELPK('', ', ', VARIABLE(qPkChild) + ' = DEFAULT', '', '')% WHERE %FORRELPK('', ' AND ', VARIABLE(qPkChild) + ' = OLD.' + VARIABLE(qPkParent), '', '')%;
