## caption: Table with its columns, primary key, alternate keys, engine and comment
CREATE TABLE @VARIABLE(qTable) (
    %TRIM(FORCOL('', '  , ', TEMPLATE(ColumnDefinition), '', ''))%
{LPKGENER AND EXISTPK}
  , @IFF(LPKASCONSTRAINT, 'CONSTRAINT @VARIABLE(qPk) ', '')PRIMARY KEY (%FORPKCOL('', ', ', VARIABLE(qCol), '', '')%)
{LALTERKEYSGENER}
  %TRIM(FORALTERKEY('', '', TEMPLATE(AlterKey), '', ''))%
{TRUE}
) ENGINE = %ENGINE%@IFF(EMPTY(ENTDESCRIPTION), '', ' COMMENT = ' + TR + ENTDESCRIPTION + TR);

