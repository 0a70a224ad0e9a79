{NOT EMPTY(INDEX.Description)}
COMMENT ON INDEX @VARIABLE(qIndex) IS $d$%INDEX.Description%$d$;
