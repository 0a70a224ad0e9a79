/*
 * Builds a converted copy of a model for another database. TransferModel copies the source and
 * binds it to the source database, then runs ConvertModel with the pair's conversion map and the
 * target's default type. Next it rebinds the copy to the target, and DropUncheckedParts strips
 * what the options exclude. Caches and editor defaults are rebuilt last. The report gathers the
 * conversion lines, then the kept-text warnings.
 */
#include "dbdef/TransferRun.h"

#include "core/ModelEntities.h"
#include "core/UserEditorDefaults.h"
#include "core/model.h"
#include "dbdef/ConversionSteps.h"
#include "dbdef/CustomListSady.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/KeptTexts.h"
#include "dbdef/ListSady.h"
#include "dbdef/Switches.h"
#include "platform/UserInteraction.h"

namespace {

void RemoveTriggersOfKind(TModel& model, std::uint8_t kind) {
  // Walking backwards means Delete(i) never shifts entries still to be checked.
  for (int i = model.Triggers.Count() - 1; i >= 0; --i)
    if (model.Triggers[i]->Type == kind) model.Triggers.Delete(i);
}

}  // namespace

void DropUncheckedParts(TModel& model, const TTransferOptions& options) {
  for (TEntity* entity : model.Entities) {
    if (!options.Triggers) entity->UserTrigger.clear();
    if (!options.EntitiesStorage) entity->Storage.clear();
  }
  // Without indexes their items go too; index storage is only considered when indexes are kept.
  if (!options.Indexes) {
    model.IndexItems.Clear();
    model.Indexes.Clear();
  } else if (!options.IndexesStorage) {
    for (TIndex* index : model.Indexes) index->Storage.clear();
  }
  if (!options.ReferentialIntegrity) {
    for (TRelace* r : model.Relations) {
      r->ParentUpdateIntegrity = irNone;
      r->ParentDeleteIntegrity = irNone;
      r->ParentInsertIntegrity = irNone;
      r->ChildDeleteIntegrity = irNone;
      r->ChildUpdateIntegrity = irNone;
      r->ChildInsertIntegrity = irNone;
    }
  }
  if (!options.StoredProcedures) RemoveTriggersOfKind(model, ttProcedure);
  if (!options.UserDefinedTriggers) RemoveTriggersOfKind(model, ttTrigger);
  if (!options.Views) RemoveTriggersOfKind(model, ttView);
}

std::unique_ptr<TModel> TransferModel(const TModel& source, tlist_sady& definitions,
                                      TCustomList_Sady& users, std::int32_t targetId,
                                      const TTransferOptions& options,
                                      std::vector<TModel*>* openModels, TStrings* report) {
  if (targetId == source.DatabaseId) throw ETransferError(kMsgSamePlatform);
  // Both lookups raise for an unknown database before anything is made.
  TModelDef& from = *definitions.ById(source.DatabaseId);
  TModelDef& to = *definitions.ById(targetId);

  auto copy = std::make_unique<TModel>(openModels);
  copy->Assign(source);
  // The copy is a new document: saving it must not overwrite the source's file.
  copy->FileName.clear();
  BindModelToDefinition(*copy, definitions, &users, from.ID);

  TStrings lines;
  // FindMap yields none when the user keeps no map for this pair of databases.
  TConversionContext context{*copy,
                             from,
                             to,
                             users.ConversionMaps.FindMap(from.ID, to.ID),
                             DefaultTypeIdOf(users.FindById(to.ID), to),
                             lines};
  ConvertModel(context);
  copy->SetModified(true);

  BindModelToDefinition(*copy, definitions, &users, to.ID);
  // Taking defaults follows the rebinding, so the copy receives the target's defaults rather than
  // the source's.
  copy->TakeDatabaseDefaults();
  // Dropping runs after the target's defaults are taken, so an unchecked integrity box leaves
  // every rule none even where a default set one.
  DropUncheckedParts(*copy, options);
  RebuildCaches(*copy);
  ApplyAllEditorDefaults(*copy);
  // The texts carried over in the source's dialect, after the lines of the conversion.
  for (std::string& warning : KeptTextWarnings(*copy, std::to_string(from.ID) + " " + from.Name))
    lines.push_back(std::move(warning));

  if (options.DisplayReport)
    UserInteraction().ShowMessage(TMessageKind::Information, JoinLines(lines), mbOK);
  // The lines are moved out only after the message used them, so the message and the report show
  // the same text.
  if (report) *report = std::move(lines);
  return copy;
}
