## caption: Named unique and check constraints of one column, at table level (a column cannot name them)
{UNIQUEATR AND NOT EMPTY(CONSTRAINTATRUNIQUE)}
  , CONSTRAINT @VARIABLE(qUnique) UNIQUE KEY (@VARIABLE(qCol))
{CHECKEXIST AND CONSTRAINTEXIST}
  , CONSTRAINT @VARIABLE(qCheck) CHECK (@VARIABLE(qColCheck))
