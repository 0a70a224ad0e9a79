## caption: Table with its columns, primary key, alternate keys, named column constraints, options and comment
CREATE TABLE @VARIABLE(qTable) (
    %TRIM(FORCOL('', '  , ', TEMPLATE(ColumnDefinition), '', ''))%
{LPKGENER AND EXISTPK}
  , @IFF(LPKASCONSTRAINT AND NOT EMPTY(CONSTRAINTPKNAME), 'CONSTRAINT @VARIABLE(qPk) ', '')PRIMARY KEY (%FORPKCOL('', ', ', VARIABLE(qCol), '', '')%)
{LALTERKEYSGENER}
  %TRIM(FORALTERKEY('', '', TEMPLATE(AlterKey), '', ''))%
{TRUE}
  %TRIM(FORCOL('', '', TEMPLATE(ColumnConstraints), '', ''))%
)%IF(EMPTY(ENGINE), '', ' ENGINE = ' + ENGINE)%%IF(EMPTY(CHARSET), '', ' DEFAULT CHARSET = ' + CHARSET)%%IF(EMPTY(COLLATION), '', ' COLLATE = ' + COLLATION)%%IF(EMPTY(TABLESTORAGE), '', ' ' + TABLESTORAGE)%%IF(EMPTY(ENTDESCRIPTION), '', ' COMMENT = ' + IF(POS(TR, ENTDESCRIPTION) = 0, TR + ENTDESCRIPTION + TR, C5 + ENTDESCRIPTION + C5))%;

