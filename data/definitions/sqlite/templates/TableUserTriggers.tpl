@FORTABLETRIGGER('', '', TEMPLATE(UserTrigger), '', '')
