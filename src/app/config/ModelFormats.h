#pragma once
// The model file formats as the application uses them: the XML form with the configured
// XML header, the binary form, and binding each model read to its database's definition
// among the global context's definitions.
//
//   TModel model;
//   LoadModel(model, "shop.qex", ModelFormats(global));

#include "files/ModelFiles.h"

class TGlobal;

// The formats refer to `global`, which must outlive them.
TModelFormats ModelFormats(TGlobal& global);
