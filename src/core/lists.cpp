/*
 * Fills new entities and processes with the model's defaults, and looks up objects by identifier
 * for scripts.
 */
#include "core/lists.h"

#include "core/model.h"
#include "platform/Format.h"

std::unique_ptr<TBase> TList_entity::NewItem() {
  std::unique_ptr<TBase> item = TListOf::NewItem();
  auto& entity = static_cast<TEntity&>(*item);
  try {
    // A pattern the formatter rejects falls back to Entity%d, so ID 7 gives Entity7; without a
    // model that fallback is used directly.
    entity.Name = Format(Model ? Model->EntityNameFormat() : std::string("Entity%d"), entity.ID);
  } catch (const EFormatError&) {
    entity.Name = Format("Entity%d", entity.ID);
  }
  entity.TableName = entity.Name;
  // Without a model the entity keeps its constructed colour.
  if (Model) entity.Color = Model->DefaultIndependentEntityColor;
  return item;
}

std::unique_ptr<TBase> TList_Proces::NewItem() {
  std::unique_ptr<TBase> item = TListOf::NewItem();
  if (Model) static_cast<TProcess&>(*item).Color = Model->DefaultProcessColor;
  return item;
}

TBase* GetForScript(const TListCleared& list, std::int32_t id) {
  TBase* item = list.FindById(id);
  if (!item) throw KVAO_Exception("Id %d out of range.", id);
  return item;
}
