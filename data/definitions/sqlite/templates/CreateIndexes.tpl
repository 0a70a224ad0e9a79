@FORINDEX('', '', TEMPLATE(CreateIndex), '', '')
