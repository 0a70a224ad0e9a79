// The layout command: a model's main diagram or one submodel laid out automatically and
// saved, so that imported or generated models can be laid out in a pipeline. The boxes are
// measured with Qt's fonts on its offscreen platform, as the designer measures them.

#include "app/config/glob.h"
#include "cli/CliApp.h"
#include "cli/CliCommon.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "diagram/ErdContext.h"
#include "diagram/layout/DiagramLayout.h"
#include "diagram/qt/QtPictureWriter.h"

namespace {

// Reads the model, lays out one diagram through the measuring view and writes the model to
// --output rather than back to the input.
int RunLayoutCommand(TCliContext& ctx) {
  const TParsedOptions& o = ctx.Options;
  const std::string output = o.Required("--output");
  TLayoutEngine engine = TLayoutEngine::Tree;
  const std::string engineName = o.Value("--engine").value_or("tree");
  // The engine defaults to "tree"; ParseLayoutEngine reports failure through its return value,
  // which becomes a usage error.
  if (!ParseLayoutEngine(engineName, engine))
    throw EUsage("unknown layout engine \"" + engineName + "\" (tree or graph)");

  // Declared first so that it outlives the measuring canvas and the view below.
  TOffscreenApplication application;
  auto global = OpenGlobal(ctx.Common);
  auto model = OpenModelFile(*global, ctx.Positional[0], false);
  EnsureMainSubmodel(*model);
  const int submodelId = o.Has("--submodel") ? SubmodelIdByName(*model, *o.Value("--submodel")) : 0;
  // The output is checked only after the model and submodel name are read, so a bad model or an
  // unknown submodel fails first.
  CheckOutputFile(output, true, o.Has("--force"));
  NoteBinaryForm(output);

  auto measure = CreateMeasuringCanvas();
  TErdContext view(measure.get());
  view.ApplyConfig(global->Config(), global->PageWidth(), global->PageHeight());
  view.Load(*model, submodelId);
  // AutoLayout acts on the view loaded from the model, given the configured grid cell size;
  // WriteModelFile then writes that same model object.
  AutoLayout(view, engine, global->Config().GridCellSize());
  WriteModelFile(*global, *model, output, ctx.Out);
  return kExitOk;
}

}  // namespace

// Unlike export-image, --force here also takes the short form -f.
void AddLayoutCommand(std::map<std::string, TCommand>& commands) {
  commands["layout"] = {
      "lay out a model's diagram automatically and save it",
      "veltrand-cli layout MODEL -o FILE [--engine tree|graph] [--submodel NAME] [--force]\n"
      "                    [common options]\n"
      "\n"
      "Places every box of the main diagram (or of a submodel) automatically, removes\n"
      "the relationships' break points and writes the model to FILE: as XML when FILE\n"
      "ends in .qex, else in the binary form. No display is needed.\n"
      "\n"
      "  -o, --output FILE    the model file to write\n"
      "  --engine tree|graph  tree: the tree layout (default); graph: the layout with\n"
      "                       fewer crossings, parents above their children\n"
      "  --submodel NAME      lay out this submodel instead of the main diagram\n"
      "  -f, --force          replace FILE when it exists\n",
      {{"--output", "-o", true},
       {"--engine", nullptr, true},
       {"--submodel", nullptr, true},
       {"--force", "-f", false}},
      1,
      1,
      RunLayoutCommand};
}
