-- Database creation script for %MODELNAME%, version %VERSION%
{LDROPINDEXGENER}
@FORTABLER('', '', FORINDEX('', '', TEMPLATE(dropindex), '', ''), '', '')
{LDROPTABLEGENER}
@FORTABLER('', '', TEMPLATE(droptable), '', '')
{LTABLEGENER}
@FORTABLE('', '', TEMPLATE(createtable), '', '')
{LINDEXGENER}

@FORTABLE('', '', FORINDEX('', '', TEMPLATE(createindex), '', ''), '', '')
{LALTERKEYSGENER}

@FORTABLE('', '', FORALTERKEY('', '', TEMPLATE(alterkey), '', ''), '', '')
{LREFINTEGGENER}

@FORTABLE('', '', FORPARENT('', '', TEMPLATE(foreignkey), '', ''), '', '')
{TRUE}

-- End of script
