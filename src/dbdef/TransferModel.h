#pragma once
// Moving a model to another target database: the user's data type conversion maps kept
// in the user definition file, the new data type of an item, the conversion steps, the
// conversion run and the working set of the conversion setup.

#include "dbdef/ConversionSetup.h"
#include "dbdef/ConversionSteps.h"
#include "dbdef/NewDataType.h"
#include "dbdef/PrevodSadyMap.h"
#include "dbdef/PrevodSadyMapDataType.h"
#include "dbdef/PrevodSadyMapGlobal.h"
#include "dbdef/TransferRun.h"
