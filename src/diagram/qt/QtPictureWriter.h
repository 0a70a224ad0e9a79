#pragma once
// The Qt side of the diagram behind Qt-free declarations, so that the command-line tool
// and tests reach Qt only through here: the GUI application object a headless run needs
// (on Qt's offscreen platform), a canvas for measuring texts, and the picture writer of
// BMP, JPEG, PNG (Qt's image writers), SVG (Qt SVG) and PDF (vector, one diagram page per
// PDF page).
//
//   TOffscreenApplication app;                     // before anything below
//   auto measure = CreateMeasuringCanvas();
//   TErdContext view(measure.get());
//   TQtPictureWriter writer;
//   TExportGraph exporter(view, writer);

#include <memory>

#include "diagram/ExportGraph.h"

// Creates the Qt GUI application on the offscreen platform unless one exists; the
// platform is chosen here, whatever the environment says.
class TOffscreenApplication {
 public:
  TOffscreenApplication();
  ~TOffscreenApplication();
  TOffscreenApplication(const TOffscreenApplication&) = delete;
  TOffscreenApplication& operator=(const TOffscreenApplication&) = delete;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> m_Impl;
};

// A canvas that measures texts as every Qt canvas does (and paints on a 1 x 1 image).
std::unique_ptr<ICanvas> CreateMeasuringCanvas();

class TQtPictureWriter : public IPictureWriter {
 public:
  void Write(const std::filesystem::path& file, const TPictureFormat& format, int width, int height,
             int pageCount, const std::function<void(ICanvas&, int)>& paint) override;
};
