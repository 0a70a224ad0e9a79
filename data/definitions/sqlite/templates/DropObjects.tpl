## caption: Drop statements that make the script re-runnable
{LDROPVIEWSGENER}
@FORVIEWR('', '', TEMPLATE(DropView), '', '')
{LDROPTRIGGERGENER AND NOT LDROPTABLEGENER}
@FORTABLE('', '', TEMPLATE(DropIntegrityTriggers), '', '')
{LDROPTABLEGENER}
@FORTABLER('', '', TEMPLATE(DropTable), '', '')
