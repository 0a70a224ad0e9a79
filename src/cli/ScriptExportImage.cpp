#include "cli/ScriptExportImage.h"

#include <memory>

#include "app/config/glob.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "diagram/ErdContext.h"
#include "diagram/ExportGraph.h"
#include "diagram/qt/QtPictureWriter.h"
#include "script/ScriptObjects.h"

namespace {

// The exporter with the view and the writer it draws through.
class TModelExportImage : public IExportImageObject {
 public:
  TModelExportImage(TGlobal& global, TModel& model)
      : m_Measure(CreateMeasuringCanvas()), m_View(m_Measure.get()), m_Exporter(m_View, m_Writer) {
    m_View.ApplyConfig(global.Config(), global.PageWidth(), global.PageHeight());
    EnsureMainSubmodel(model);
    m_View.Load(model, 0);
  }
  IDispatch* Object() override { return &m_Exporter; }

 private:
  std::unique_ptr<ICanvas> m_Measure;
  TErdContext m_View;
  TQtPictureWriter m_Writer;
  TExportGraph m_Exporter;
};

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
