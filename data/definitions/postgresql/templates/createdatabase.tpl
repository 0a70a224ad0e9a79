## caption: Create database
-- %DATABASETYPE% script of the model %MODELNAME%, generated %DATE% %TIME%
{LBEFORESCRIPT}
%BEFORESCRIPT%
{TRUE}
@TEMPLATE(DropObjects)
{LDOMAINGENER}
@FORDICT('', '', TEMPLATE(CreateDomain), '', '')
{TRUE}
@FORTEXTOBJECT(0, '', '', TEMPLATE(TextObject), '', '')
{LTABLEGENER}
@FORTABLE('', '', TEMPLATE(CreateTable), '', '')
{LINDEXGENER}
@FORTABLE('', '', TEMPLATE(CreateIndexes), '', '')
{LREFINTEGGENER}
@FORTABLE('', '', TEMPLATE(CreateForeignKeys), '', '')
{LTRIGGERSGENER}
@FORTABLE('', '', TEMPLATE(IntegrityTriggers), '', '')
{LTRIGGERSUSERGENER}
@FORTABLE('', '', TEMPLATE(TableUserTriggers), '', '')
@FORTRIGGER('', '', TEMPLATE(UserTrigger), '', '')
{LENTITYOTHERS}
@FORTABLE('', '', TEMPLATE(EntityOthers), '', '')
{LVIEWSGENER}
@FORVIEW('', '', TEMPLATE(CreateView), '', '')
{LPROCEDURESGENER}
@FORPROCEDURE('', '', TEMPLATE(CreateProcedure), '', '')
{TRUE}
@TEMPLATE(Security)
@FORTABLE('', '', TEMPLATE(Comments), '', '')
{LDOMAINGENER}
@FORDICT('', '', TEMPLATE(DomainComment), '', '')
{LAFTERSCRIPT}
%AFTERSCRIPT%
