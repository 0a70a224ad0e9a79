## caption: Domain of a user-defined type (its check is written with VALUE)
CREATE DOMAIN @VARIABLE(qDict) AS %TYPSQL%@IFF(DEFAULTEXIST, ' DEFAULT %DEFAULTVALUE%', '')@IFF(CHECKEXIST, ' CHECK (%CHECK%)', '');
