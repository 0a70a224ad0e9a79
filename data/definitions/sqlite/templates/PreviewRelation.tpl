## caption: Preview of one relationship (its tables with their foreign keys)
@FORTABLE('', '', TEMPLATE(CreateTable), '', '')
{LTRIGGERSGENER}
@FORTABLE('', '', TEMPLATE(IntegrityTriggers), '', '')
