## caption: Preview of one relationship
@FORTABLE('', '', TEMPLATE(CreateForeignKeys), '', '')
