#pragma once
// A global context for the command-line tools and benchmarks: its settings live in a
// temporary folder of their own (removed with the object), so the user's configuration
// is neither read nor changed, and its database definitions come from one definition
// file, typically the build's assembled Veltrand.QDF.
//
//   TScratchGlobal scratch(VELTRAND_SHIPPED_QDF);
//   auto model = NewBoundModel(scratch.Global().ModelDefaults(), scratch.Global().Definitions(),
//                              &scratch.Global().UserDefinitions(), 101);

#include <filesystem>
#include <memory>
#include <string>

class TGlobal;

class TScratchGlobal {
 public:
  // Raises EVeltrandError when the definition file cannot be loaded.
  explicit TScratchGlobal(const std::string& definitionFile);
  ~TScratchGlobal();
  TScratchGlobal(const TScratchGlobal&) = delete;
  TScratchGlobal& operator=(const TScratchGlobal&) = delete;

  TGlobal& Global() { return *m_Global; }

 private:
  std::filesystem::path m_Folder;
  std::unique_ptr<TGlobal> m_Global;
};
