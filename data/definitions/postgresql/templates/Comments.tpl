## caption: Descriptions as comments
{NOT EMPTY(ENTDESCRIPTION)}
COMMENT ON TABLE @VARIABLE(qTable) IS %TR + REPLACE(ENTDESCRIPTION, TR, TR + TR) + TR%;
{TRUE}
@FORCOL('', '', TEMPLATE(ColumnComment), '', '')
@FORINDEX('', '', TEMPLATE(IndexComment), '', '')
@FORALTERKEY('', '', TEMPLATE(AlterKeyComment), '', '')
