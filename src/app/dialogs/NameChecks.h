#pragma once
// The name checks of the edit dialogs, asked of the database definition the model is
// bound to: a name the database refuses adds the definition's message to the problems.
// A model without a bound definition accepts every name.

#include <string>
#include <vector>

class TModel;

enum class TCheckedName { Table, Attribute, Index, AlterKey };

void CheckDatabaseName(const TModel& model, TCheckedName kind, const std::string& name,
                       std::vector<std::string>& problems);
