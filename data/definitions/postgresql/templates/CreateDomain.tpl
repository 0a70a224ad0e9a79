## caption: Domain of a user-defined type (%value% and %colname% in its check become VALUE)
CREATE DOMAIN @VARIABLE(qDict) AS %TYPSQL%@IFF(DEFAULTEXIST, ' DEFAULT %DEFAULTVALUE%', '')@IFF(CHECKEXIST, ' CHECK (' + EVALCHECK2('VALUE') + ')', '');
