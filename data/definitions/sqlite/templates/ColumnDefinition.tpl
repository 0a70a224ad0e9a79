## caption: One column of CREATE TABLE
@VARIABLE(qCol) @VARIABLE(qType)@IFF(NOTNULL, ' NOT NULL', '')@IFF(DEFAULTEXIST, ' DEFAULT ' + VARIABLE(qDefault), '')@IFF(UNIQUEATR, ' ' + TRIM(TEMPLATE(ColumnUnique)), '')@IFF(CHECKEXIST, ' ' + TRIM(TEMPLATE(ColumnCheck)), '')%IF(EMPTY(ATRDESCRIPTION), '', ' /* ' + VARIABLE(qAtrDescription) + ' */')%
