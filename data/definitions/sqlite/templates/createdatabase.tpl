## caption: Create database
-- %DATABASETYPE% script of the model %MODELNAME%, generated %DATE% %TIME%
-- The database keeps no comments of its own: the descriptions of the model stand as
-- comments inside the CREATE TABLE statements, which the database keeps as written.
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
{LVIEWSGENER}
@FORVIEW('', '', TEMPLATE(CreateView), '', '')
{LTRIGGERSGENER}
@FORTABLE('', '', TEMPLATE(IntegrityTriggers), '', '')
{LTRIGGERSUSERGENER}
@FORTABLE('', '', TEMPLATE(TableUserTriggers), '', '')
@FORTRIGGER('', '', TEMPLATE(UserTrigger), '', '')
{LENTITYOTHERS}
@FORTABLE('', '', TEMPLATE(EntityOthers), '', '')
{TRUE}
-- The integrity rules act from here on (the setting holds for one connection: a program
-- that opens the database turns it on the same way).
PRAGMA foreign_keys = ON;
{LAFTERSCRIPT}
%AFTERSCRIPT%
