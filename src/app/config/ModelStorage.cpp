/*
 * Opens a model file and saves a model file. OpenModel reads the file, binds the model, locks it
 * and repairs it. SaveModel unlocks the model and serializes it to memory before replacing the
 * file. Every exit of SaveModel, normal, refused or by exception, takes the lock again.
 */
#include "app/config/ModelStorage.h"

#include "app/config/glob.h"
#include "core/Attribute.h"
#include "core/ModelRepairs.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/ListSady.h"
#include "files/BinaryModelFile.h"
#include "files/ModelFiles.h"
#include "files/XmlModelFile.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

void OpenModel(TModel& model, const std::string& fileName, TGlobal& global,
               const TOpenModelOptions& options) {
  ReadModelFile(model, fileName);
  // Binding is skipped only when missing definitions are allowed and none is found. Otherwise
  // BindModelToDefinition runs and its error propagates.
  if (!options.AllowMissingDefinition || global.Definitions().FindById(model.DatabaseId))
    BindModelToDefinition(model, global.Definitions(), &global.UserDefinitions(), model.DatabaseId);
  model.Lock();
  if (!IsXmlModelFile(fileName)) RepairPlacements(model);
  RepairAfterRead(model);
}

bool SaveModel(TModel& model, const std::string& fileName, TGlobal& global) {
  model.Unlock();
  if (IsReadOnlyFile(fileName) &&
      UserInteraction().ShowMessage(TMessageKind::Warning, Format(kMsgFileReadOnly, fileName),
                                    mbYes | mbNo) != TModalResult::Yes) {
    model.Lock();
    return false;
  }
  try {
    // Runs for both forms, before any serialization.
    for (TAttribute* a : model.Attributes) a->BeforeWrite();
    std::string data;
    if (IsXmlModelFile(fileName)) {
      data = WriteXmlModel(model, global.Config().XmlHeader());
    } else {
      // Only the binary form notifies BeforeSave.
      model.Notify(&IModelListener::BeforeSave);
      data = WriteBinaryModel(model);
    }
    ReplaceFile(fileName, data, model.BackupFiles);
  } catch (...) {
    model.Lock();  // the model keeps the file it had
    throw;
  }
  // These steps run only after ReplaceFile succeeded. A throw above leaves the modified flag and
  // FileName as they were.
  model.Notify(&IModelListener::AfterSave);
  model.SetModified(false);
  model.FileName = fileName;
  model.Lock();
  return true;
}
