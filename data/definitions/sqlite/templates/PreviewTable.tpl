## caption: Preview of one table
@FORTABLE('', '', TEMPLATE(CreateTable), '', '')
@FORTABLE('', '', TEMPLATE(CreateIndexes), '', '')
