#pragma once
// The conversion of a model copy from database From to database To, step by step, each
// step writing its line (if any) into the conversion report. ConvertModel runs all ten in
// order; the steps are separate so that each can be checked on its own.

#include <cstdint>

#include "core/tools.h"

class TModel;
class TModelDef;
class TPrevodSadyMap;

// Report lines.
inline constexpr const char* kReportDictTypes = "User Defined Types have been converted";
inline constexpr const char* kReportAttributes = "Attributes have been converted";
inline constexpr const char* kReportEntities = "Entities have been converted";
inline constexpr const char* kReportNoIndexes = "Indexes cannot be converted";
inline constexpr const char* kReportCompleted = "Conversion completed";

struct TConversionContext {
  TModel& Model;
  TModelDef& From;
  TModelDef& To;
  // The user's map for (From, To), or none.
  const TPrevodSadyMap* Map = nullptr;
  // The type items get when neither map nor conversion list decides.
  std::int32_t DefaultTypeId = 0;
  TStrings& Report;
};

// 1. Every user-defined type gets its new data type, length and scale.
void ConvertDictTypeTypes(TConversionContext& c);
// 2. Every attribute without a user-defined type gets its new data type, length and scale.
void ConvertAttributeTypes(TConversionContext& c);
// 3. Table names converted by To's table name rules.
void ConvertTableNames(TConversionContext& c);
// 4. User-defined types lose default and check where To does not support them.
void ClearUnsupportedDictTypeParts(TConversionContext& c);
// 5. Column names converted; NOT NULL for key members (lPkNotNull) and cleared without
//    lAtrNotNullSupp; default and check cleared as in step 4.
void ConvertAttributes(TConversionContext& c);
// 6. Index names converted; descending, case sensitivity, unique, clustered and item
//    descending cleared where To does not support them.
void ConvertIndexes(TConversionContext& c);
// 7. The integrity generation choices back to the model default; cardinality -1 without
//    lCardinalitySupp; integrity rules none without lDRISupp.
void ConvertRelationships(TConversionContext& c);
// 8. Without lIndexStandSupp in From or To: every index and index item removed.
void RemoveUnconvertibleIndexes(TConversionContext& c);
// 9. Text objects take To's type of the same name as their From type, or are removed.
void ConvertTextObjects(TConversionContext& c);
// 10. New GUIDs for the model; the report's last line.
void FinishConversion(TConversionContext& c);

// Steps 1 to 10 in order.
void ConvertModel(TConversionContext& c);
