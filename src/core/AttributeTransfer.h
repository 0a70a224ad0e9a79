#pragma once
// Moving or copying an attribute to another entity (the designer's attribute drag).
//
//   TAttributeTransferResult r = TransferAttribute(model, id->ID, order->ID, false);
//   if (r.Status == TAttributeTransferStatus::NameClash) ShowErrorMessage(...);
//
// A moved attribute keeps its ID and GUID; it leaves the indexes and alternate keys of
// its old entity, and the foreign keys it fed in the old entity's children go. A copy is
// a new attribute (new ID and GUID). In the target both keep their primary key mark, so
// the target's children get the new foreign key. A foreign-key attribute is not moved
// (its relationship owns it); its copy is a plain attribute named by its role name.
// Either is refused when the target already has an attribute of that name.

#include <cstdint>
#include <string>

class TModel;
class TAttribute;

enum class TAttributeTransferStatus {
  Moved,
  Copied,
  // The attribute or the entity does not exist: nothing changed.
  NotFound,
  // Dropped on its own entity: nothing changed.
  SameEntity,
  // A foreign key was to be moved: nothing changed.
  ForeignKey,
  // The target has an attribute of the same name: nothing changed.
  NameClash,
};

struct TAttributeTransferResult {
  TAttributeTransferStatus Status = TAttributeTransferStatus::NotFound;
  // The moved attribute or the copy; none when refused.
  TAttribute* Attribute = nullptr;
};

inline constexpr const char* kMsgAttributeExists =
    "Attribute \"%s\" already exists in entity \"%s\".";
inline constexpr const char* kMsgForeignKeyNotMoved =
    "Attribute \"%s\" is a foreign key and cannot be moved to another entity.";

// Moves (copy false) or copies the attribute to the target entity, then synchronises the
// foreign keys of both entities' children.
TAttributeTransferResult TransferAttribute(TModel& model, std::int32_t attributeId,
                                           std::int32_t targetEntityId, bool copy);
// The message that explains a refusal; empty for the other results.
std::string AttributeTransferMessage(const TModel& model, std::int32_t attributeId,
                                     std::int32_t targetEntityId, TAttributeTransferStatus status);
