## caption: Child insert restrict of one relationship, in the child's insert trigger
{CHILDINSRESTRICT AND NOT LRELCHILDINSRESTDEKL}
@TEMPLATE(ChildParentCheck)
