## caption: Descriptions as comments
{NOT EMPTY(ENTDESCRIPTION)}
COMMENT ON TABLE @VARIABLE(qTable) IS $d$%ENTDESCRIPTION%$d$;
{TRUE}
@FORCOL('', '', TEMPLATE(ColumnComment), '', '')
@FORINDEX('', '', TEMPLATE(IndexComment), '', '')
@FORALTERKEY('', '', TEMPLATE(AlterKeyComment), '', '')
