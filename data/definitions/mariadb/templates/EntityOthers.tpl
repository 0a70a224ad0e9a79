## caption: The entity's own extra text
{NOT EMPTY(ENTITYOTHERS)}
%ENTITYOTHERS%
