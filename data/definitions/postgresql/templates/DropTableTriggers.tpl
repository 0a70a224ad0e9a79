@FORTABLETRIGGER('', '', TEMPLATE(DropTableTrigger), '', '')
