#pragma once
// Database definitions: the description of each target database (TModelDef), the user's
// additions to it (TCustomModelDef), their lists, their files and the capability switches.

#include "dbdef/CustomListSady.h"
#include "dbdef/CustomModelDef.h"
#include "dbdef/DefinitionError.h"
#include "dbdef/DefinitionFiles.h"
#include "dbdef/DefinitionXml.h"
#include "dbdef/ListSady.h"
#include "dbdef/ModelDef.h"
#include "dbdef/ModelDefAbs.h"
#include "dbdef/Package.h"
#include "dbdef/Switches.h"
