## caption: Drop of a domain (no CASCADE: a table still using it stops the script)
DROP DOMAIN IF EXISTS @VARIABLE(qDict);
