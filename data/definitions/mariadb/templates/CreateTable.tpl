## caption: Table with its columns, primary key, alternate keys, named column constraints, options and comment
CREATE TABLE @VARIABLE(qTable) (
    %TRIM(FORCOL('', '', TRIM(TEMPLATE(ColumnDefinition)), CR + '  , ', ''))%%IF(LPKGENER AND EXISTPK, CR + '  , ' + TRIM(TEMPLATE(PrimaryKey)), '')%%IF(LALTERKEYSGENER, FORALTERKEY('', '', CR + '  , ' + TRIM(TEMPLATE(AlterKey)), '', ''), '')%%FORCOL('', '', IF(EMPTY(TEMPLATE(ColumnUniqueConstraint)), '', CR + '  , ' + TRIM(TEMPLATE(ColumnUniqueConstraint))) + IF(EMPTY(TEMPLATE(ColumnCheckConstraint)), '', CR + '  , ' + TRIM(TEMPLATE(ColumnCheckConstraint))), '', '')%
)%IF(EMPTY(ENGINE), '', ' ENGINE = ' + ENGINE)%%IF(EMPTY(CHARSET), '', ' DEFAULT CHARSET = ' + CHARSET)%%IF(EMPTY(COLLATION), '', ' COLLATE = ' + COLLATION)%%IF(EMPTY(TABLESTORAGE), '', ' ' + TABLESTORAGE)%%IF(EMPTY(ENTDESCRIPTION), '', ' COMMENT = ' + TR + REPLACE(REPLACE(ENTDESCRIPTION, '\', '\\'), TR, TR + TR) + TR)%;

