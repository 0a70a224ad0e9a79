## caption: A column's named unique constraint, at table level (a column cannot name it)
{UNIQUEATR AND NOT EMPTY(CONSTRAINTATRUNIQUE)}
CONSTRAINT @VARIABLE(qUnique) UNIQUE KEY (@VARIABLE(qCol))
