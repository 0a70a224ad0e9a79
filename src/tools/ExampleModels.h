#pragma once
// The shop example model, built through the model core for one of the shipped databases:
// customers with addresses, a category tree, products with prices and stock in
// warehouses, suppliers, employees with their managers, orders with lines, payments and
// shipments; user-defined types, checks, defaults, keys, indexes, a view, a procedure,
// a trigger, roles, users and permissions. Only the data types and the texts of the view,
// procedure and trigger depend on the database.
//
//   TGlobal global;  ... definitions loaded ...
//   auto shop = BuildShopModel(global, kShopPostgres);
//   WriteShopModels(global, "data/examples");   // shop.qex, shop-mariadb.qex, shop-sqlite.qex

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/VeltrandError.h"

class TGlobal;
class TModel;

inline constexpr std::int32_t kShopPostgres = 101;
inline constexpr std::int32_t kShopMariaDb = 102;
inline constexpr std::int32_t kShopSqlite = 103;

// A shop model cannot be built: no dialect for the database, or a data type it needs is
// missing from the database's definition.
class EExampleModel : public EVeltrandError {
 public:
  using EVeltrandError::EVeltrandError;
};

// One example file: its name in the examples folder and its database.
struct TShopExample {
  const char* FileName;
  std::int32_t DatabaseId;
};
// shop.qex (PostgreSQL), shop-mariadb.qex, shop-sqlite.qex.
const std::vector<TShopExample>& ShopExamples();

// The shop model bound to the database's definition among the global context's
// definitions, its foreign keys synchronised and its generation defaults switched on.
// Raises EExampleModel for a database without a dialect here or a missing data type,
// EDefinitionError when the definitions have no such database.
std::unique_ptr<TModel> BuildShopModel(TGlobal& global, std::int32_t databaseId);

// Builds and saves every example into the folder; answers the files written.
std::vector<std::filesystem::path> WriteShopModels(TGlobal& global,
                                                   const std::filesystem::path& folder);
