#pragma once
// A small model for the SQLite script tests, built with the core API: what the example
// models lack (names that are key words or in mixed case, a table with every data type of
// the definition, integrity rules declared and implemented by triggers, every kind of
// index, a view, user triggers, the texts before and after the script).
//
//   auto model = shipped.New(TShippedDefinitions::kSqlite);
//   TSqliteFixture fixture = BuildSqliteFixture(*model, *definition);

#include <string>
#include <utility>
#include <vector>

class TModel;
class TModelDef;
class TEntity;

struct TSqliteFixture {
  // Names of the migrated foreign-key columns, as the synchronisation made them.
  std::string OrderCustomerColumn;  // "order" → "Customer"
  std::string LineOrderColumn;      // order_line → "order"
  std::string LineProductColumn;    // order_line → product, by its alternate key
  std::string StockProductColumn;   // stock → product
  std::string NoteCustomerColumn;   // note → "Customer"
  std::string ManagerColumn;        // employee → employee
  // The columns of the table of every data type: name and the type as the script writes it.
  std::vector<std::pair<std::string, std::string>> TypeColumns;
};

TSqliteFixture BuildSqliteFixture(TModel& model, const TModelDef& definition);
