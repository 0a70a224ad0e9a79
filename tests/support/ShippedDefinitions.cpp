#include "support/ShippedDefinitions.h"

#include <cstdlib>
#include <stdexcept>

#include <unistd.h>

#include "app/config/ModelFormats.h"
#include "app/config/glob.h"
#include "core/model.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/ModelDefs.h"

namespace fs = std::filesystem;

TShippedDefinitions::TShippedDefinitions() {
  static int counter = 0;
  m_Folder = fs::temp_directory_path() / ("veltrand_shipped_" + std::to_string(::getpid()) +
                                          "_" + std::to_string(++counter));
  fs::remove_all(m_Folder);
  fs::create_directories(m_Folder);
  ::setenv("VELTRAND_CONFIG_HOME", m_Folder.c_str(), 1);
  m_Global = std::make_unique<TGlobal>();
  m_Global->SetCreateFolders(false);
  m_Global->Load();
  m_Global->Config().SetFileDef(VELTRAND_SHIPPED_QDF);
  m_Global->Config().SetFileDefsAlter((m_Folder / "user.qdu").string());
  if (!m_Global->LoadDefinitions())
    throw std::runtime_error(std::string("cannot load ") + VELTRAND_SHIPPED_QDF);
}

TShippedDefinitions::~TShippedDefinitions() {
  m_Global.reset();
  std::error_code ignored;
  fs::remove_all(m_Folder, ignored);
}

std::unique_ptr<TModel> TShippedDefinitions::Load(const fs::path& modelFile) {
  auto model = std::make_unique<TModel>();
  LoadModel(*model, modelFile.string(), ModelFormats(*m_Global));
  return model;
}

std::unique_ptr<TModel> TShippedDefinitions::New(std::int32_t databaseId) {
  return NewBoundModel(m_Global->ModelDefaults(), m_Global->Definitions(),
                       &m_Global->UserDefinitions(), databaseId);
}

std::unique_ptr<TModel> TShippedDefinitions::Convert(const TModel& model, std::int32_t targetId,
                                                     const TTransferOptions& options) {
  return TransferModel(model, m_Global->Definitions(), m_Global->UserDefinitions(), targetId,
                       options);
}

TGenerationResult TShippedDefinitions::GenerateAll(TModel& model, const fs::path& scriptFile) {
  TGenerationOptions options = GenerationOptionsFromModel(model);
  SwitchOnAllSupportedOptions(options, model);
  return Generate(model, options, scriptFile);
}

TGenerationResult TShippedDefinitions::Generate(TModel& model, TGenerationOptions options,
                                                const fs::path& scriptFile) {
  TTextMessagePane pane;
  TGenerationRun run(model, &pane);
  run.Options = std::move(options);
  run.Options.FileName = fs::absolute(scriptFile).string();
  TGenerationResult result = run.Run();
  if (result.Outcome != TGenerationOutcome::Saved)
    throw std::runtime_error("generation failed: " + result.ErrorMessage + "\n" + pane.Text);
  return result;
}

fs::path ExampleModel(const std::string& name) {
  return fs::path(VELTRAND_SOURCE_DATA_DIR) / "examples" / name;
}
