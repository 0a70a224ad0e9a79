## caption: Index with unique and descending items; the database has no expression or partial indexes
{LINDEXEXPR}
-- Index %INDEXNAME% on %INDEXEXPR% left out: the database has no expression indexes.
{NOT LINDEXEXPR AND INDEXFILTEREXIST AND UNIQUE}
-- Unique index %INDEXNAME% where %INDEXFILTER% left out: the database has no partial indexes.
{NOT LINDEXEXPR AND INDEXFILTEREXIST AND NOT UNIQUE}
-- Index %INDEXNAME% covers all rows: the database has no partial indexes (filter %INDEXFILTER%).
{NOT LINDEXEXPR AND NOT (INDEXFILTEREXIST AND UNIQUE) AND LDROPINDEXGENER AND NOT LDROPTABLEGENER}
DROP INDEX IF EXISTS @VARIABLE(qIndex) ON @VARIABLE(qTable);
{NOT LINDEXEXPR AND NOT (INDEXFILTEREXIST AND UNIQUE)}
CREATE @IFF(UNIQUE, 'UNIQUE ', '')INDEX @VARIABLE(qIndex) ON @VARIABLE(qTable) (%FORINDEXCOL('', ', ', VARIABLE(qCol) + IF(INDEXCOLDESC, ' DESC', ''), '', '')%);
