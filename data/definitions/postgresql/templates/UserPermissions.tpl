## caption: Permissions of the current user
@FORTABLE('', '', PERMISSTABLEUSER(TEMPLATE(GrantTable)), '', '')
@FORVIEW('', '', PERMISSVIEWUSER(TEMPLATE(GrantView)), '', '')
@FORPROCEDURE('', '', PERMISSPROCEDUREUSER(TEMPLATE(GrantProcedure)), '', '')
