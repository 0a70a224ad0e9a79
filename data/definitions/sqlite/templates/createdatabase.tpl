## caption: Create database
-- %DATABASETYPE% script of the model %MODELNAME%, generated %DATE% %TIME%
PRAGMA foreign_keys = OFF;
{LBEFORESCRIPT}
%BEFORESCRIPT%
{TRUE}
@TEMPLATE(DropObjects)
@FORTEXTOBJECT(0, '', '', TEMPLATE(TextObject), '', '')
{LTABLEGENER}
@FORTABLE('', '', TEMPLATE(CreateTable), '', '')
{LINDEXGENER}
@FORTABLE('', '', TEMPLATE(CreateIndexes), '', '')
{LTRIGGERSGENER}
@FORTABLE('', '', TEMPLATE(IntegrityTriggers), '', '')
{LTRIGGERSUSERGENER}
@FORTABLE('', '', TEMPLATE(TableUserTriggers), '', '')
@FORTRIGGER('', '', TEMPLATE(UserTrigger), '', '')
{LENTITYOTHERS}
@FORTABLE('', '', TEMPLATE(EntityOthers), '', '')
{LVIEWSGENER}
@FORVIEW('', '', TEMPLATE(CreateView), '', '')
{LAFTERSCRIPT}
%AFTERSCRIPT%
{TRUE}
PRAGMA foreign_keys = ON;
