#pragma once
// A PostgreSQL database read back from its catalog into the plain schema structs, and the
// normalisation that makes the catalog's spellings comparable with the model's.
//
//   TSchema actual = ReadPostgresSchema(server, "shop");
//   EXPECT_EQ("", SchemaDifferences(ExpectedSchema(*model, integrity), actual,
//                                   PostgresComparison()));

#include <string>
#include <vector>

#include "integration/ModelSchema.h"

class TScratchPostgres;

// Rows of a query, split at "|"; fails the calling test when the query fails.
std::vector<std::vector<std::string>> PgRows(const TScratchPostgres& server,
                                             const std::string& database, const std::string& sql);

// The tables of schema "public" (partitioned tables and partitions too) with their
// columns (a domain column has the domain's base type), primary, unique and foreign keys,
// indexes that are not behind a constraint, comments, and the views.
TSchema ReadPostgresSchema(const TScratchPostgres& server, const std::string& database);

// The catalog's name of a type written in SQL, in lower case: "VARCHAR(80)" gives
// "character varying(80)", "SERIAL" gives "integer"; a catalog name stays as it is.
std::string PgCatalogType(const std::string& typeSql);

// A default without type casts and without quotes around a plain number, in lower case,
// so that "'-1'::integer" and "-1" compare equal; a sequence's nextval (a serial column)
// counts as no default.
std::string PgPlainDefault(const std::string& text);

// The comparison of a model's schema with a catalog's: types through PgCatalogType,
// defaults through PgPlainDefault, index and constraint names compared. Index
// expressions come back rewritten by the server, so indexes are compared by the
// caller (IndexDefinition).
TSchemaComparison PostgresComparison();

// The part of an index's definition after "USING method", e.g. "(name, created DESC)" or
// "(lower((email)::text))"; empty when there is no such index.
std::string IndexDefinition(const TScratchPostgres& server, const std::string& database,
                            const std::string& index);
