## caption: User trigger (its text is the whole statement; fed to the client between DELIMITER lines unless it sets its own)
{POS('DELIMITER', UPPER(TRIGGER)) = 0}
DELIMITER $$
%TRIGGER%
$$
DELIMITER ;
{POS('DELIMITER', UPPER(TRIGGER)) > 0}
%TRIGGER%
