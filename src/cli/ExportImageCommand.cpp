// The export-image command: the diagram of a model (the main diagram or a submodel)
// as a picture, drawn on Qt's offscreen platform, so that no display is needed.

#include <algorithm>
#include <cstdlib>

#include "app/config/glob.h"
#include "cli/CliApp.h"
#include "cli/CliCommon.h"
#include "core/Submodel.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "diagram/ErdContext.h"
#include "diagram/ExportGraph.h"
#include "diagram/qt/QtPictureWriter.h"

namespace fs = std::filesystem;

namespace {

// Picks the picture format from the output name's extension, compared in lower case, so "A.PNG"
// gives itPng; any other extension is a usage error raised before any file is opened.
int ImageTypeOf(const fs::path& file) {
  const std::string ext = LowerCase(file.extension().string());
  if (ext == ".png") return itPng;
  if (ext == ".jpg" || ext == ".jpeg") return itJpeg;
  if (ext == ".bmp") return itBmp;
  if (ext == ".svg") return itSvg;
  if (ext == ".pdf") return itPdf;
  throw EUsage("the output file must end in .png, .jpg, .jpeg, .bmp, .svg or .pdf: " +
               file.string());
}

// A whole number within limits, for the option's message.
int NumberOption(const TParsedOptions& options, const std::string& name, int low, int high) {
  // The value is dereferenced without a test, so each caller checks Has for the option first.
  const std::string text = *options.Value(name);
  long long value = 0;
  // Surrounding spaces are trimmed before parsing, and the bounds are checked on the wide value
  // before it is narrowed to int, so "99999999999" is rejected rather than wrapped.
  if (!TryStrToInt(Trim(text), value) || value < low || value > high)
    throw EUsage(name + " takes a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high) + ", not \"" + text + "\"");
  return static_cast<int>(value);
}

int RunExportImage(TCliContext& ctx) {
  const TParsedOptions& o = ctx.Options;
  const fs::path output = o.Required("--output");
  const int type = ImageTypeOf(output);
  // These conflicts are checked before the model is read, so a bad command line fails without
  // touching any file.
  if (o.Has("--scale") && (o.Has("--width") || o.Has("--height")))
    throw EUsage("--scale cannot be combined with --width or --height");
  // --height alone is allowed: width stays 0 and the picture keeps the diagram's proportions
  // through the Proportional setting below.
  if (o.Has("--width") && !o.Has("--height"))
    throw EUsage("--width needs --height (--height alone keeps the proportions)");
  if ((o.Has("--quality") || o.Has("--greyscale")) && type != itJpeg)
    throw EUsage("--quality and --greyscale apply to JPEG pictures only");
  // Defaults when an option is absent: 100 percent, no fixed size (0) and JPEG quality 100.
  const int scale = o.Has("--scale") ? NumberOption(o, "--scale", 1, 1000) : 100;
  const int width = o.Has("--width") ? NumberOption(o, "--width", 1, 20000) : 0;
  const int height = o.Has("--height") ? NumberOption(o, "--height", 1, 20000) : 0;
  const int quality = o.Has("--quality") ? NumberOption(o, "--quality", 1, 100) : 100;
  const bool pages = o.Has("--pages");
  // With --pages the pictures go beside the named file, one per page (PDF: one file).
  const fs::path folder = output.parent_path().empty() ? fs::path(".") : output.parent_path();
  // Per-page pictures need only an existing folder, since their names come later from
  // PageFileName; a single file, or a PDF even with --pages, goes through CheckOutputFile.
  if (pages && type != itPdf) {
    if (!fs::is_directory(folder)) throw EFailure("no folder " + folder.string());
  } else {
    CheckOutputFile(output, false, true);
  }

  // Declared before the canvas, view and writer, so it outlives all of them, as locals are
  // destroyed in reverse order.
  TOffscreenApplication application;
  auto global = OpenGlobal(ctx.Common);
  auto model = OpenModelFile(*global, ctx.Positional[0], false);
  EnsureMainSubmodel(*model);
  // Without --submodel the id passed to Load is 0.
  const int submodelId = o.Has("--submodel") ? SubmodelIdByName(*model, *o.Value("--submodel")) : 0;

  // The view is given the canvas's raw pointer; measure is declared first, so it outlives the
  // view.
  auto measure = CreateMeasuringCanvas();
  TErdContext view(measure.get());
  view.ApplyConfig(global->Config(), global->PageWidth(), global->PageHeight());
  view.Load(*model, submodelId);

  TQtPictureWriter writer;
  TExportGraph exporter(view, writer);
  exporter.ImageType = type;
  exporter.Pages = pages;
  exporter.Color = !o.Has("--no-color");
  exporter.Greyscale = o.Has("--greyscale");
  exporter.Quality = quality;
  // A fixed size takes precedence over pages and scale: with --height 600 alone, Width is 0 and
  // Proportional is true, so the width follows the diagram's proportions.
  if (height > 0) {
    exporter.Height = height;
    exporter.Width = width;
    exporter.Proportional = width == 0;
  } else if (pages) {
    // Percentages of the drawn area do not apply to pages (the export dialog turns them
    // off with pages): a page is drawn at the percentage of its own size.
    exporter.Width = std::max(1, view.PageWidth * scale / 100);
    exporter.Height = std::max(1, view.PageHeight * scale / 100);
  } else {
    // Otherwise the scale is a percentage of the drawn area itself.
    exporter.ScaleInPercentage = true;
    exporter.Scale = scale;
  }

  // Without --pages, and for a PDF even with it, one document is written to the named file.
  if (!pages || type == itPdf) {
    exporter.SaveDocument(output);
    ctx.Out << "Picture written to " << output.string() << "\n";
    return kExitOk;
  }
  // Each page gets its own file in the folder, named by PageFileName, and one line of output.
  for (int page = 1; page <= exporter.PageCount(); ++page) {
    const fs::path file = exporter.PageFileName(folder, page);
    exporter.SavePageToFile(file, page);
    ctx.Out << "Picture written to " << file.string() << "\n";
  }
  return kExitOk;
}

}  // namespace

// Registers the command with its summary, help text and options, each given with its short form
// and whether it takes a value.
void AddExportImageCommand(std::map<std::string, TCommand>& commands) {
  commands["export-image"] = {
      "draw a model's diagram into a picture file",
      "veltrand-cli export-image MODEL -o FILE [--submodel NAME] [--pages] [--scale PERCENT]\n"
      "                          [--width N --height N] [--quality N] [--greyscale]\n"
      "                          [--no-color] [common options]\n"
      "\n"
      "Draws the main diagram (or a submodel's) as the extension of FILE names it: .png,\n"
      ".jpg or .jpeg, .bmp, .svg or .pdf. No display is needed.\n"
      "\n"
      "  -o, --output FILE    the picture to write\n"
      "  --submodel NAME      draw this submodel instead of the main diagram\n"
      "  --pages              one picture per printer page, named pict_COLUMN_ROW.EXT in\n"
      "                       the folder of FILE (a PDF gets one page per printer page)\n"
      "  --scale PERCENT      size in percent of the drawn area (default 100)\n"
      "  --width N --height N the picture's size in pixels; --height alone keeps the\n"
      "                       diagram's proportions\n"
      "  --quality N          JPEG quality from 1 to 100 (default 100)\n"
      "  --greyscale          a greyscale JPEG\n"
      "  --no-color           black lines and texts on white boxes\n",
      {{"--output", "-o", true},
       {"--submodel", nullptr, true},
       {"--pages", nullptr, false},
       {"--scale", nullptr, true},
       {"--width", nullptr, true},
       {"--height", nullptr, true},
       {"--quality", nullptr, true},
       {"--greyscale", nullptr, false},
       {"--no-color", nullptr, false}},
      1,
      1,
      RunExportImage};
}
