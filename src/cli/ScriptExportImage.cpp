#include "cli/ScriptExportImage.h"

#include <memory>

#include "diagram/qt/ModelExportImage.h"
#include "diagram/qt/QtPictureWriter.h"

namespace {

void EnsureOffscreenApplication() {
  // One for the process, kept to its end: pictures may be drawn by any later run.
  static auto* application = new TOffscreenApplication;
  (void)application;
}

}  // namespace

TScriptExportImage::TScriptExportImage(TGlobal& global) {
  SetExportImageFactory([&global](TModel& model) -> std::unique_ptr<IExportImageObject> {
    EnsureOffscreenApplication();
    return std::make_unique<TModelExportImage>(global, model);
  });
}

TScriptExportImage::~TScriptExportImage() {
  SetExportImageFactory(nullptr);
}
