ALTER TABLE %CHILDTABLENAME% ADD @IFF(LFKASCONSTRAINT, 'CONSTRAINT ' + FRELNAME + ' ', '')FOREIGN KEY (%CHILDKEYS%)
  REFERENCES %PARENTTABLENAME% (%PARENTKEYS%)@MACRO(fkrules);
{LRELDELTRIG}
-- the delete rule of %RELNAME% is implemented by a trigger
{LRELUPDTRIG}
-- the update rule of %RELNAME% is implemented by a trigger
