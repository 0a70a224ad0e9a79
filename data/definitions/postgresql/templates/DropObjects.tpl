## caption: Drop statements that make the script re-runnable
{LDROPVIEWSGENER}
@FORVIEWR('', '', TEMPLATE(DropView), '', '')
{LDROPPROCEDURESGENER}
@FORPROCEDURER('', '', TEMPLATE(DropProcedure), '', '')
{LDROPTRIGGERSLISTGENER AND NOT LDROPTABLEGENER}
@FORTABLE('', '', TEMPLATE(DropTableTriggers), '', '')
{LDROPTABLEGENER}
@FORTABLER('', '', TEMPLATE(DropTable), '', '')
{LDROPDOMAINGENER}
@FORDICT('', '', TEMPLATE(DropDomain), '', '')
