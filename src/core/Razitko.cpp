#include "core/Razitko.h"

#include "core/fields/FieldDescription.h"

const TFieldDescription<TRazitko>& TRazitko::Fields() {
  static const TFieldDescription<TRazitko> fields = [] {
    TFieldDescription<TRazitko> d;
    // The XML file writes the stamp among the model's properties, and scripts reach it
    // through the model's members: both are the model's, not described here.
    d.Add("ProjectName", &TRazitko::ProjectName).Binary(1000);
    d.Add("ModelName", &TRazitko::ModelName).Binary(1001);
    d.Add("Author", &TRazitko::Author).Binary(1002);
    d.Add("Company", &TRazitko::Company).Binary(1003);
    d.Add("Version", &TRazitko::Version).Binary(1004);
    d.Add("Created", &TRazitko::Created).Binary(1005);
    d.Add("Modified", &TRazitko::Modified).Binary(1006);
    d.Add("Description", &TRazitko::Description).Binary(1007);
    d.Add("Storage", &TRazitko::Storage).Binary(1008);
    return d;
  }();
  return fields;
}
