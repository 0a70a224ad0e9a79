## caption: A column's named check constraint, at table level (a column cannot name it)
{CHECKEXIST AND CONSTRAINTEXIST}
CONSTRAINT @VARIABLE(qCheck) CHECK (@VARIABLE(qColCheck))
