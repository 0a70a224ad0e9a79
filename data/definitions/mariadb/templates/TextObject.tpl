## caption: Text object (its text is written as it stands, between DELIMITER lines unless it sets its own)
{POS('DELIMITER', UPPER(TEXTOBJECT)) = 0}
DELIMITER $$
%TEXTOBJECT%
$$
DELIMITER ;
{POS('DELIMITER', UPPER(TEXTOBJECT)) > 0}
%TEXTOBJECT%
