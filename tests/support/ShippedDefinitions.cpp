/*
 * Wraps a scratch global context built from the shipped definitions and gives integration tests
 * one-call steps on models: open a model file, create an empty model bound to a database, convert
 * it with TransferModel, and generate a script. GenerateAll switches on every supported option and
 * then calls Generate. Generate runs the generation with a text message pane and throws unless the
 * script was saved.
 */
#include "support/ShippedDefinitions.h"

#include <stdexcept>

#include "app/config/ModelStorage.h"
#include "app/config/glob.h"
#include "core/model.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/ModelDefs.h"
#include "tools/ScratchGlobal.h"

namespace fs = std::filesystem;

TShippedDefinitions::TShippedDefinitions()
    : m_Scratch(std::make_unique<TScratchGlobal>(VELTRAND_SHIPPED_QDF)) {}

TShippedDefinitions::~TShippedDefinitions() = default;

TGlobal& TShippedDefinitions::Global() {
  return m_Scratch->Global();
}

std::unique_ptr<TModel> TShippedDefinitions::Load(const fs::path& modelFile) {
  auto model = std::make_unique<TModel>();
  OpenModel(*model, modelFile.string(), Global());
  return model;
}

std::unique_ptr<TModel> TShippedDefinitions::New(std::int32_t databaseId) {
  // The new model is built from the global model defaults and from both the shipped and the user
  // definitions, bound to databaseId.
  return NewBoundModel(Global().ModelDefaults(), Global().Definitions(),
                       &Global().UserDefinitions(), databaseId);
}

std::unique_ptr<TModel> TShippedDefinitions::Convert(const TModel& model, std::int32_t targetId,
                                                     const TTransferOptions& options) {
  return TransferModel(model, Global().Definitions(), Global().UserDefinitions(), targetId,
                       options);
}

TGenerationResult TShippedDefinitions::GenerateAll(TModel& model, const fs::path& scriptFile) {
  // Starts from the options stored in the model, then switches on all those its database supports.
  TGenerationOptions options = GenerationOptionsFromModel(model);
  SwitchOnAllSupportedOptions(options, model);
  return Generate(model, options, scriptFile);
}

TGenerationResult TShippedDefinitions::Generate(TModel& model, TGenerationOptions options,
                                                const fs::path& scriptFile) {
  // The pane collects the run's messages, so that a failure can report them along with the error
  // message.
  TTextMessagePane pane;
  TGenerationRun run(model, &pane);
  run.Options = std::move(options);
  // The script path is made absolute against the current folder at call time, so a relative name
  // such as out.sql resolves there.
  run.Options.FileName = fs::absolute(scriptFile).string();
  TGenerationResult result = run.Run();
  if (result.Outcome != TGenerationOutcome::Saved)
    throw std::runtime_error("generation failed: " + result.ErrorMessage + "\n" + pane.Text);
  return result;
}

fs::path ExampleModel(const std::string& name) {
  return fs::path(VELTRAND_SOURCE_DATA_DIR) / "examples" / name;
}
