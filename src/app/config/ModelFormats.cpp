/*
 * Builds the set of callables through which model files are read, written and bound. The XML
 * writer and the binder capture `global` by reference, so they read its XML header and definitions
 * when called, not when built.
 */
#include "app/config/ModelFormats.h"

#include "app/config/glob.h"
#include "core/model.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/ModelDefs.h"
#include "files/BinaryModelFile.h"
#include "files/XmlModelFile.h"

TModelFormats ModelFormats(TGlobal& global) {
  TModelFormats formats;
  formats.WriteXml = [&global](TModel& m, std::ostream& out) {
    WriteXmlModel(m, out, global.Config().XmlHeader());
  };
  formats.ReadXml = [](TModel& m, std::string_view text) { ReadXmlModel(m, text); };
  formats.WriteBinary = [](TModel& m, std::ostream& out) { WriteBinaryModel(m, out); };
  formats.ReadBinary = [](TModel& m, std::string_view bytes) { ReadBinaryModel(m, bytes); };
  formats.BindDefinition = [&global](TModel& m) {
    BindModelToDefinition(m, global.Definitions(), &global.UserDefinitions(), m.DatabaseId);
  };
  return formats;
}
