// make-synthetic-model --database ID -o FILE [--entities N] [--definitions FILE]
// Writes the benchmarks' synthetic model (2,000 entities unless told otherwise) bound to
// one of the shipped databases, with that database's own data types, as a model file:
// XML for ".qex", binary for any other extension.
#include <exception>
#include <iostream>
#include <string>

#include "SyntheticModel.h"
#include "app/config/ModelStorage.h"
#include "app/config/glob.h"
#include "dbdef/DefinitionBinding.h"
#include "tools/ScratchGlobal.h"

namespace {

int Usage() {
  std::cerr << "usage: make-synthetic-model --database ID -o FILE [--entities N]"
               " [--definitions FILE]\n"
               "  ID: 101 PostgreSQL, 102 MariaDB, 103 SQLite; N: 2 or more (default 2000)\n";
  return 2;
}

// The whole text as a number; false for anything else.
bool ParseNumber(const std::string& text, int& value) {
  try {
    std::size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int database = 0;
  int entities = synthetic::kEntities;
  std::string output;
  std::string definitions = VELTRAND_SHIPPED_QDF;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--database" && hasValue) {
      if (!ParseNumber(argv[++i], database)) return Usage();
    } else if (arg == "--entities" && hasValue) {
      if (!ParseNumber(argv[++i], entities) || entities < 2) return Usage();
    } else if ((arg == "-o" || arg == "--output") && hasValue) {
      output = argv[++i];
    } else if (arg == "--definitions" && hasValue) {
      definitions = argv[++i];
    } else {
      return Usage();
    }
  }
  if (database == 0 || output.empty()) return Usage();
  try {
    TScratchGlobal scratch(definitions);
    TGlobal& global = scratch.Global();
    auto model = NewBoundModel(global.ModelDefaults(), global.Definitions(),
                               &global.UserDefinitions(), database);
    synthetic::FillBoundModel(*model, entities);
    model->BackupFiles = false;
    model->LockFiles = false;
    SaveModel(*model, output, global);
    std::cout << output << ": " << model->Entities.Count() << " entities, "
              << model->Attributes.Count() << " attributes, " << model->Relations.Count()
              << " relationships\n";
  } catch (const std::exception& e) {
    std::cerr << "make-synthetic-model: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
