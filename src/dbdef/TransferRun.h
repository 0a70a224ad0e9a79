#pragma once
// The conversion run: a copy of a model, converted from its database to another one,
// with the parts the user left unchecked dropped.
//
//   TTransferOptions options;            // every part kept
//   options.Views = false;
//   std::unique_ptr<TModel> copy =
//       TransferModel(model, definitions, users, targetId, options, &openModels);

#include <cstdint>
#include <memory>
#include <vector>

#include "core/tools.h"
#include "platform/VeltrandError.h"

class TCustomList_Sady;
class TModel;
class tlist_sady;

inline constexpr const char* kMsgSamePlatform = "Cannot convert to the same platform.";

// A conversion that cannot start (target database is the model's own).
class ETransferError : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

// The check boxes of the conversion dialog; a part whose box is unchecked is dropped
// from the copy.
struct TTransferOptions {
  // The entities' user trigger texts.
  bool Triggers = true;
  // All indexes and index items.
  bool Indexes = true;
  // The relationships' integrity rules (else all none).
  bool ReferentialIntegrity = true;
  bool EntitiesStorage = true;
  bool IndexesStorage = true;
  // Triggers, views and procedures of the model, by kind.
  bool StoredProcedures = true;
  bool UserDefinedTriggers = true;
  bool Views = true;
  // Show the conversion report (an information message) at the end.
  bool DisplayReport = false;
};

// Copies `source` into a new model without a file name (added to openModels when given),
// bound to the
// source's database, converts it to database `targetId` (ConvertModel), marks it
// modified, binds it to the target with the target's foreign-key naming rule and
// integrity defaults, drops the unchecked parts and applies the user editor defaults.
// The report lines (the conversion's, then a warning for each text kept in the source's
// dialect, see KeptTextWarnings) are stored in `report` when given. Raises ETransferError
// kMsgSamePlatform when targetId is the source's own database (nothing is made), and
// EDefinitionError when either database has no definition.
std::unique_ptr<TModel> TransferModel(const TModel& source, tlist_sady& definitions,
                                      TCustomList_Sady& users, std::int32_t targetId,
                                      const TTransferOptions& options,
                                      std::vector<TModel*>* openModels = nullptr,
                                      TStrings* report = nullptr);

// Drops from a model the parts whose options are unchecked.
void DropUncheckedParts(TModel& model, const TTransferOptions& options);
