## caption: Foreign key with its declared rules
ALTER TABLE @VARIABLE(qChild) ADD @IFF(LFKASCONSTRAINT AND NOT EMPTY(FRELNAME), 'CONSTRAINT @VARIABLE(qFk) ', '')FOREIGN KEY (%FORRELPK('', ', ', VARIABLE(qPkChild), '', '')%)
  REFERENCES @VARIABLE(qParent) (%FORRELPK('', ', ', VARIABLE(qPkParent), '', '')%)%IF(LRELPARUPDDEKL, ' ' + TRIM(TEMPLATE(UpdateRule)), '')%%IF(LRELPARDELDEKL, ' ' + TRIM(TEMPLATE(DeleteRule)), '')%;
