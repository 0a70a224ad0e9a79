#pragma once
// TModelExportImage: the "ExportImage" object of script runs: the exporter of a model's
// main diagram, with the view and the picture writer it draws through. Programs install a
// factory that makes one (SetExportImageFactory); a Qt application must exist before one
// is made (the command-line tool starts an offscreen one).
//
//   SetExportImageFactory([&global](TModel& m) {
//     return std::make_unique<TModelExportImage>(global, m);
//   });

#include <memory>

#include "diagram/ErdContext.h"
#include "diagram/ExportGraph.h"
#include "diagram/qt/QtPictureWriter.h"
#include "script/ScriptObjects.h"

class TGlobal;
class TModel;

class TModelExportImage : public IExportImageObject {
 public:
  TModelExportImage(TGlobal& global, TModel& model);
  IDispatch* Object() override { return &m_Exporter; }

 private:
  std::unique_ptr<ICanvas> m_Measure;
  TErdContext m_View;
  TQtPictureWriter m_Writer;
  TExportGraph m_Exporter;
};
