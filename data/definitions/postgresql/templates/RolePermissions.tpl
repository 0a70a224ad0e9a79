## caption: Permissions of the current role
@FORTABLE('', '', PERMISSTABLEROLE(TEMPLATE(GrantTable)), '', '')
@FORVIEW('', '', PERMISSVIEWROLE(TEMPLATE(GrantView)), '', '')
@FORPROCEDURE('', '', PERMISSPROCEDUREROLE(TEMPLATE(GrantProcedure)), '', '')
