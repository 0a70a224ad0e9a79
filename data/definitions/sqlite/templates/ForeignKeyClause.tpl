## caption: Foreign key inside CREATE TABLE, with its declared rules
, @IFF(LFKASCONSTRAINT, 'CONSTRAINT @VARIABLE(qFk) ', '')FOREIGN KEY (%FORRELPK('', ', ', VARIABLE(qPkChild), '', '')%) REFERENCES @VARIABLE(qParent) (%FORRELPK('', ', ', VARIABLE(qPkParent), '', '')%)%IF(LRELPARUPDDEKL, ' ' + TRIM(TEMPLATE(UpdateRule)), '')%%IF(LRELPARDELDEKL, ' ' + TRIM(TEMPLATE(DeleteRule)), '')%
