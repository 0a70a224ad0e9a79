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

#include <array>
#include <memory>
#include <vector>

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

// A raster image in memory with a canvas on it, as a window's back buffer would be: the
// designer's repaint without a window, benchmarks and checks of what was drawn.
class TOffscreenImage {
 public:
  TOffscreenImage(int width, int height);
  ~TOffscreenImage();
  TOffscreenImage(const TOffscreenImage&) = delete;
  TOffscreenImage& operator=(const TOffscreenImage&) = delete;

  int Width() const;
  int Height() const;
  // The canvas draws with the scroll position subtracted and only inside the clip (device
  // pixels of the image).
  ICanvas& Canvas();
  void SetScroll(int x, int y);
  void SetClip(const TGrRect& deviceRect);
  void ClearClip();
  // Fills the clip (or everything) with a colour.
  void Fill(TGrColor color);
  // The colour at a pixel, red in the low byte.
  TGrColor Pixel(int x, int y) const;
  // Writes the image (the format from the extension); false when it cannot.
  bool Save(const std::filesystem::path& file) const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> m_Impl;
};

class TQtPictureWriter : public IPictureWriter {
 public:
  void Write(const std::filesystem::path& file, const TPictureFormat& format, int width, int height,
             int pageCount, const std::function<void(ICanvas&, int)>& paint) override;
};
