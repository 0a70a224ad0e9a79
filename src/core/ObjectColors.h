#pragma once
// The colour an object is drawn with in one view of the model, read and changed the way
// the diagram reads it: on the main diagram an entity or a relationship shows its own
// colour, in a submodel the colour of its placement there; a note always shows the
// colour of its placement in the view; the data-flow objects have one colour each.
//
//   SetObjectColor(model, 0, {TColoredKind::Entity, customer->ID}, 0x00FFFF);

#include <cstdint>
#include <optional>

class TModel;

enum class TColoredKind : std::uint8_t {
  Entity,
  Relationship,
  Note,
  Process,
  Terminator,
  DataStore,
  DataFlow
};

struct TColoredObject {
  TColoredKind Kind = TColoredKind::Entity;
  std::int32_t Id = 0;
  bool operator==(const TColoredObject&) const = default;
};

// The colour of the object in the view of a submodel (0 the main diagram); none when the
// object or, in a submodel, its placement is missing. A note without a placement on the
// main diagram shows white.
std::optional<std::uint32_t> ObjectColor(const TModel& model, std::int32_t submodelId,
                                         TColoredObject object);
// Gives the object the colour in that view and marks the model modified. On the main
// diagram an entity's or a relationship's placements that had its old colour follow (they
// were not coloured on their own); a note without a placement there gets one. False
// when nothing was there to colour.
bool SetObjectColor(TModel& model, std::int32_t submodelId, TColoredObject object,
                    std::uint32_t color);
