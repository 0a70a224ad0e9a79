#pragma once
// Submodels and the objects placed in them: the main submodel, placements of entities,
// title stamps and notes, the relationship placements that follow their entities, the
// repairs after reading and the colour helpers.
//
//   EnsureMainSubmodel(model);                 // "Main model", ID 0
//   TFreetext* note = AddFreeText(model);      // placed in the current submodel
//   CheckSubmodel(model, *model.Submodels.FindById(2));

#include <cstdint>

class TBase;
class TModel;
class TSubmodel;
class Tsubmod_item;
class TRazitko_item;
class TFreetext;

// The name of the main submodel.
inline constexpr const char* kMainSubmodelName = "Main model";

// Copies the model's display defaults and font into a submodel.
void CopyDisplayDefaults(const TModel& model, TSubmodel& submodel);
// Adds the main submodel (ID 0, "Main model", the model's display defaults) when the
// model has none; returns it either way.
TSubmodel* EnsureMainSubmodel(TModel& model);
// A new submodel with the next identifier, the default name and the display defaults.
TSubmodel* AddSubmodel(TModel& model);
// The submodel named by the model's IdSubmod, or none.
TSubmodel* CurrentSubmodel(const TModel& model);

// Places an entity, a title stamp item or a note in the current submodel (an entity with
// the default colour of independent entities). Returns the new placement, or none for
// any other kind of object.
Tsubmod_item* PlaceObject(TModel& model, const TBase& object);
// A new title stamp item or note, placed; the model is marked modified.
TRazitko_item* AddStamp(TModel& model);
TFreetext* AddFreeText(TModel& model);
// Deletes the stamp item or note with its placements; marks the model modified.
void DeleteStamp(TModel& model, std::int32_t id);
void DeleteFreeText(TModel& model, std::int32_t id);
// Deletes an entity's placement in a submodel and the placements there of every
// relationship that starts or ends at the entity; marks the model modified.
void RemoveFromSubmodel(TModel& model, std::int32_t submodelId, std::int32_t entityId);
// Deletes a relationship's placement in a submodel (the relationship stays in the model
// and in the other submodels); marks the model modified.
void RemoveRelationshipFromSubmodel(TModel& model, std::int32_t submodelId,
                                    std::int32_t relationId);
// Adds a placement (with the relationship's colour) for each relationship both of whose
// entities are placed in the submodel and which is not, and deletes the relationship
// placements of the submodel whose relationship lacks a placed entity (or no longer
// exists).
void CheckSubmodel(TModel& model, const TSubmodel& submodel);
// After reading a binary file: deletes stamp items and notes without placement, gives
// repeated placement identifiers new ones and deletes placements of missing submodels.
void RepairPlacements(TModel& model);

// Colour helpers: where the colour equals oldColor it becomes newColor.
// An entity's colour in all its placements.
void ReplaceEntityPlacementColor(TModel& model, std::int32_t entityId, std::uint32_t oldColor,
                                 std::uint32_t newColor);
// A relationship's colour in all its placements.
void ReplaceRelationshipPlacementColor(TModel& model, std::int32_t relationId,
                                       std::uint32_t oldColor, std::uint32_t newColor);
