@FORPARENT('', '', TEMPLATE(ForeignKey), '', '')
