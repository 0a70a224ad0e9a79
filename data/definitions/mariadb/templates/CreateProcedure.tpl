## caption: Procedure or function (its text is the whole statement; fed to the client between DELIMITER lines unless it sets its own)
{POS('DELIMITER', UPPER(PROCEDURE)) = 0}
DELIMITER $$
%PROCEDURE%
$$
DELIMITER ;
{POS('DELIMITER', UPPER(PROCEDURE)) > 0}
%PROCEDURE%
