## caption: View (its text is the whole statement)
{POS('DELIMITER', UPPER(VIEW)) = 0}
DELIMITER $$
%VIEW%
$$
DELIMITER ;
{POS('DELIMITER', UPPER(VIEW)) > 0}
%VIEW%
