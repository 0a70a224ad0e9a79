## caption: Drops of the integrity triggers of one table
DROP TRIGGER IF EXISTS "RD_@VARIABLE(qTableInQuotes)";
DROP TRIGGER IF EXISTS "RU_@VARIABLE(qTableInQuotes)";
DROP TRIGGER IF EXISTS "CI_@VARIABLE(qTableInQuotes)";
DROP TRIGGER IF EXISTS "CU_@VARIABLE(qTableInQuotes)";
