## caption: Table with its columns, primary key and alternate keys
CREATE @IFF(UNLOGGED, 'UNLOGGED ', '')TABLE @VARIABLE(qTable) (
    %TRIM(FORCOL('', '  , ', TEMPLATE(ColumnDefinition), '', ''))%
{LPKGENER AND EXISTPK}
  , @IFF(LPKASCONSTRAINT, 'CONSTRAINT @VARIABLE(qPk) ', '')PRIMARY KEY (%FORPKCOL('', ', ', VARIABLE(qCol), '', '')%)
{LALTERKEYSGENER}
  %TRIM(FORALTERKEY('', '', TEMPLATE(AlterKey), '', ''))%
{TRUE}
)@IFF(EMPTY(TABLESPACE), '', ' TABLESPACE %TABLESPACE%');

