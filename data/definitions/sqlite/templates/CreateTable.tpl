## caption: Table with its columns, keys and foreign keys
CREATE TABLE @VARIABLE(qTable) (%IF(EMPTY(ENTDESCRIPTION), '', ' /* ' + VARIABLE(qEntDescription) + ' */')%
    %TRIM(FORCOL('', '  , ', TEMPLATE(ColumnDefinition), '', ''))%
{LPKGENER AND EXISTPK}
  , @IFF(LPKASCONSTRAINT AND NOT EMPTY(CONSTRAINTPKNAME), 'CONSTRAINT @VARIABLE(qPk) ', '')PRIMARY KEY (%FORPKCOL('', ', ', VARIABLE(qCol), '', '')%)
{LALTERKEYSGENER}
  %TRIM(FORALTERKEY('', '  ', TEMPLATE(AlterKey), '', ''))%
{LREFINTEGGENER}
  %TRIM(FORPARENT('', '  ', TEMPLATE(ForeignKeyClause), '', ''))%
{TRUE}
)%IF(WithoutRowid AND EXISTPK AND LPKGENER, ' WITHOUT ROWID' + IF(Strict, ',', ''), '')%%IF(Strict, ' STRICT', '')%;

