## caption: Child update restrict of one relationship, in the child's update trigger
{CHILDUPDRESTRICT AND NOT LRELCHILDUPDRESTDEKL}
@TEMPLATE(ChildParentCheck)
