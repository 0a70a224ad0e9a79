## caption: Drop statements that make the script re-runnable (foreign keys are off here)
{LDROPVIEWSGENER}
@FORVIEWR('', '', TEMPLATE(DropView), '', '')
{LDROPTRIGGERSLISTGENER}
@FORTRIGGERR('', '', TEMPLATE(DropUserTrigger), '', '')
@FORTABLER('', '', FORTABLETRIGGER('', '', TEMPLATE(DropUserTrigger), '', ''), '', '')
{LDROPTRIGGERGENER AND NOT LDROPTABLEGENER}
@FORTABLE('', '', TEMPLATE(DropIntegrityTriggers), '', '')
{LDROPTABLEGENER}
@FORTABLER('', '', TEMPLATE(DropTable), '', '')
