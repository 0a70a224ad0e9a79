/*
 * Builds a measuring canvas, a view on it configured from the global settings, and the exporter
 * over the view and picture writer, then loads the model's main diagram into the view.
 */
#include "diagram/qt/ModelExportImage.h"

#include "app/config/glob.h"
#include "core/Submodels.h"
#include "core/model.h"

TModelExportImage::TModelExportImage(TGlobal& global, TModel& model)
    : m_Measure(CreateMeasuringCanvas()), m_View(m_Measure.get()), m_Exporter(m_View, m_Writer) {
  m_View.ApplyConfig(global.Config(), global.PageWidth(), global.PageHeight());
  EnsureMainSubmodel(model);
  m_View.Load(model, 0);
}
