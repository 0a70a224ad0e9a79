## caption: Table with its columns, keys and foreign keys
@TEMPLATE(Comments)
CREATE TABLE @VARIABLE(qTable) (
    %TRIM(FORCOL('', '  , ', TEMPLATE(ColumnDefinition), '', ''))%
{LPKGENER AND EXISTPK}
  , @IFF(LPKASCONSTRAINT, 'CONSTRAINT @VARIABLE(qPk) ', '')PRIMARY KEY (%FORPKCOL('', ', ', VARIABLE(qCol), '', '')%)
{LALTERKEYSGENER}
  %TRIM(FORALTERKEY('', '', TEMPLATE(AlterKey), '', ''))%
{LREFINTEGGENER}
  %TRIM(FORPARENT('', '', TEMPLATE(ForeignKeyClause), '', ''))%
{TRUE}
);

