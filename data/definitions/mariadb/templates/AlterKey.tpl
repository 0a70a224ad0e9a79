## caption: Alternate key clause of CREATE TABLE, with descending items
CONSTRAINT @VARIABLE(qAk) UNIQUE KEY (%FORALTERKEYCOL('', ', ', VARIABLE(qCol) + IF(ALTERKEYCOLDESC, ' DESC', ''), '', '')%)
