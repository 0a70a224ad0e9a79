## caption: Roles, users, role membership and permissions
{LROLEGENER}
@FORROLE('', '', TEMPLATE(CreateRole), '', '')
@FORUSER('', '', TEMPLATE(CreateUser), '', '')
{LUSERTOROLEGENER}
@FORUSER('', '', FORROLE('', '', USERROLEUSER(TEMPLATE(GrantRole)), '', ''), '', '')
{LROLEPERMISSGENER}
@FORROLE('', '', TEMPLATE(RolePermissions), '', '')
{LUSERPERMISSGENER}
@FORUSER('', '', TEMPLATE(UserPermissions), '', '')
