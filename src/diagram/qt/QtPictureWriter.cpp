/*
 * Renders a diagram through a paint callback into raster, SVG or PDF files, and provides the Qt
 * pieces that windowless runs need. Write clamps the size to at least 1 x 1 and picks a writer by
 * format type. PaintPage clears each page to the background and calls the callback on a fresh
 * smooth TQtCanvas. TOffscreenApplication starts an offscreen Qt application when none exists.
 * CreateMeasuringCanvas gives a canvas on a 1 x 1 image, and TOffscreenImage keeps a painter and
 * canvas on an in-memory image, rebuilt whenever the scroll changes.
 */
#include "diagram/qt/QtPictureWriter.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "diagram/qt/QtCanvas.h"
#include "platform/VeltrandError.h"

namespace {

QString ToQString(const std::filesystem::path& file) {
  return QString::fromStdString(file.string());
}

[[noreturn]] void CannotWrite(const std::filesystem::path& file, const QString& why) {
  // Names the file and appends Qt's reason only when one is given.
  throw EVeltrandError("Cannot write the picture " + file.string() +
                       (why.isEmpty() ? std::string() : ": " + why.toStdString()));
}

// The image format a pixel format is stored in. Qt writes no 4-bit images: 4 bits are
// stored as 8-bit palette images; 16 bits as the writer's nearest (24-bit RGB).
QImage::Format StoredFormat(int pixelFormat) {
  // Values past the listed ones keep the painted 32-bit format, so no conversion happens.
  switch (pixelFormat) {
    case 0:
      return QImage::Format_Mono;
    case 1:
    case 2:
      return QImage::Format_Indexed8;
    case 3:
      return QImage::Format_RGB16;
    case 4:
      return QImage::Format_RGB888;
    default:
      return QImage::Format_RGB32;
  }
}

void PaintPage(QPaintDevice& device, const TPictureFormat& format, int width, int height,
               const std::function<void(ICanvas&, int)>& paint, int page, QPainter& painter) {
  (void)device;
  // The reset transform makes the fill cover 0..width by 0..height whatever an earlier page left,
  // and the canvas takes that identity as its base.
  painter.resetTransform();
  painter.fillRect(QRectF(0, 0, width, height), TQtCanvas::ToQColor(format.Background));
  TQtCanvas canvas(painter, true);
  paint(canvas, page);
}

void WriteRaster(const std::filesystem::path& file, const TPictureFormat& format, int width,
                 int height, const std::function<void(ICanvas&, int)>& paint) {
  // Always painted at 32 bits, with the stored format derived afterwards; a null image means Qt
  // could not allocate the pixels.
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) CannotWrite(file, "the picture is too large");
  {
    // Scoped so the painter ends before the image is converted and written.
    QPainter painter(&image);
    PaintPage(image, format, width, height, paint, 0, painter);
  }
  // Any type other than JPEG or PNG is written as BMP.
  const char* codec = format.Type == itJpeg ? "jpeg" : format.Type == itPng ? "png" : "bmp";
  QImageWriter writer(ToQString(file), codec);
  QImage stored;
  if (format.Type == itJpeg) {
    // JPEG keeps colour or greyscale only; the pixel format does not apply.
    stored = format.Greyscale ? image.convertToFormat(QImage::Format_Grayscale8) : image;
    writer.setQuality(format.Quality);
  } else {
    const QImage::Format target = StoredFormat(format.PixelFormat);
    stored = target == QImage::Format_RGB32
                 ? image
                 : image.convertToFormat(target, Qt::ThresholdDither | Qt::AvoidDither);
  }
  // A failed write raises with Qt's error text.
  if (!writer.write(stored)) CannotWrite(file, writer.errorString());
}

void WriteSvg(const std::filesystem::path& file, const TPictureFormat& format, int width,
              int height, const std::function<void(ICanvas&, int)>& paint) {
  QSvgGenerator svg;
  svg.setFileName(ToQString(file));
  svg.setSize(QSize(width, height));
  svg.setViewBox(QRect(0, 0, width, height));
  // The view box equals the size, at the 96 dpi the canvas sizes its fonts for.
  svg.setResolution(96);
  QPainter painter;
  // begin fails when the file cannot be opened; a failing end is reported the same way.
  if (!painter.begin(&svg)) CannotWrite(file, {});
  PaintPage(svg, format, width, height, paint, 0, painter);
  if (!painter.end()) CannotWrite(file, {});
}

void WritePdf(const std::filesystem::path& file, const TPictureFormat& format, int width,
              int height, int pageCount, const std::function<void(ICanvas&, int)>& paint) {
  QPdfWriter pdf(ToQString(file));
  // One picture pixel is one hundredth of an inch: at scale 100 % the diagram has its
  // true size.
  pdf.setResolution(100);
  // The page size in inches is the pixel size divided by 100, e.g. 1700 x 1100 pixels give 17 x 11
  // inches; with zero margins the picture fills the page.
  pdf.setPageSize(QPageSize(QSizeF(width / 100.0, height / 100.0), QPageSize::Inch));
  pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
  pdf.setCreator("Veltrand");
  QPainter painter;
  if (!painter.begin(&pdf)) CannotWrite(file, {});
  for (int page = 0; page < pageCount; ++page) {
    // Each page after the first opens a new PDF page, and all pages share one painter and one
    // size.
    if (page > 0) pdf.newPage();
    PaintPage(pdf, format, width, height, paint, page, painter);
  }
  if (!painter.end()) CannotWrite(file, {});
}

}  // namespace

// QGuiApplication keeps references to argc and argv, so both live here as long as the application
// does.
struct TOffscreenApplication::TImpl {
  int Argc = 1;
  std::vector<char> Name{'v', 'e', 'l', 't', 'r', 'a', 'n', 'd', '\0'};
  std::vector<char*> Argv;
  std::unique_ptr<QGuiApplication> App;
};

namespace {

// Qt's notes (a missing runtime folder, font fallbacks) are not for the user of a
// headless run; its critical and fatal messages still go to stderr.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace

TOffscreenApplication::TOffscreenApplication() : m_Impl(std::make_unique<TImpl>()) {
  // An existing application is reused as it is, with no platform or message handler changed.
  if (QGuiApplication::instance()) return;
  // The platform must be chosen before the application is created.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietMessages);
  // argv ends with a null pointer, as C requires.
  m_Impl->Argv = {m_Impl->Name.data(), nullptr};
  m_Impl->App = std::make_unique<QGuiApplication>(m_Impl->Argc, m_Impl->Argv.data());
}

TOffscreenApplication::~TOffscreenApplication() = default;

namespace {

class TMeasuringCanvas : public TQtCanvas {
 public:
  // The base takes a reference to the painter before the pointer moves into the member; the object
  // stays the same, so the reference stays valid. The destructor body ends the painter while both
  // image and painter still exist.
  TMeasuringCanvas(std::unique_ptr<QImage> image, std::unique_ptr<QPainter> painter)
      : TQtCanvas(*painter), m_Image(std::move(image)), m_Painter(std::move(painter)) {}
  ~TMeasuringCanvas() override { m_Painter->end(); }

 private:
  std::unique_ptr<QImage> m_Image;
  std::unique_ptr<QPainter> m_Painter;
};

}  // namespace

std::unique_ptr<ICanvas> CreateMeasuringCanvas() {
  // The 1 x 1 image only gives the painter a device; text metrics come from the font, not from the
  // image size.
  auto image = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
  auto painter = std::make_unique<QPainter>(image.get());
  return std::make_unique<TMeasuringCanvas>(std::move(image), std::move(painter));
}

struct TOffscreenImage::TImpl {
  QImage Image;
  std::unique_ptr<QPainter> Painter;
  std::unique_ptr<TQtCanvas> Canvas;
  int ScrollX = 0;
  int ScrollY = 0;

  // The old canvas goes before its painter, and that painter is ended before a new one begins on
  // the same image. The scroll becomes the painter's translation, which the new canvas keeps as
  // its base, so mappings apply on top of it.
  void Remake() {
    Canvas.reset();
    if (Painter) Painter->end();
    Painter = std::make_unique<QPainter>(&Image);
    Painter->translate(-ScrollX, -ScrollY);
    Canvas = std::make_unique<TQtCanvas>(*Painter, false);
  }
};

TOffscreenImage::TOffscreenImage(int width, int height) : m_Impl(std::make_unique<TImpl>()) {
  // Sizes are raised to at least 1 so the image is never null.
  m_Impl->Image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  m_Impl->Image.fill(Qt::white);
  m_Impl->Remake();
}

TOffscreenImage::~TOffscreenImage() {
  // The canvas is released before its painter is ended.
  m_Impl->Canvas.reset();
  if (m_Impl->Painter) m_Impl->Painter->end();
}

int TOffscreenImage::Width() const {
  return m_Impl->Image.width();
}
int TOffscreenImage::Height() const {
  return m_Impl->Image.height();
}
ICanvas& TOffscreenImage::Canvas() {
  return *m_Impl->Canvas;
}

void TOffscreenImage::SetScroll(int x, int y) {
  m_Impl->ScrollX = x;
  m_Impl->ScrollY = y;
  m_Impl->Remake();
}

void TOffscreenImage::SetClip(const TGrRect& r) {
  // The clip is set with the transform reset, so r is in image pixels rather than scrolled units,
  // and the transform is then restored.
  const QTransform t = m_Impl->Painter->worldTransform();
  m_Impl->Painter->resetTransform();
  m_Impl->Painter->setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
  m_Impl->Painter->setWorldTransform(t);
}

void TOffscreenImage::ClearClip() {
  m_Impl->Painter->setClipping(false);
}

void TOffscreenImage::Fill(TGrColor color) {
  // Fills the whole image whatever the scroll or mapping, then puts the transform back.
  const QTransform t = m_Impl->Painter->worldTransform();
  m_Impl->Painter->resetTransform();
  m_Impl->Painter->fillRect(m_Impl->Image.rect(), TQtCanvas::ToQColor(color));
  m_Impl->Painter->setWorldTransform(t);
}

TGrColor TOffscreenImage::Pixel(int x, int y) const {
  // Packs the pixel back into the red-in-the-low-byte layout that ToQColor reads.
  const QRgb rgb = m_Impl->Image.pixel(x, y);
  return static_cast<TGrColor>(qRed(rgb)) | (static_cast<TGrColor>(qGreen(rgb)) << 8) |
         (static_cast<TGrColor>(qBlue(rgb)) << 16);
}

bool TOffscreenImage::Save(const std::filesystem::path& file) const {
  // Qt picks the file format from the file's extension.
  return m_Impl->Image.save(ToQString(file));
}

void TQtPictureWriter::Write(const std::filesystem::path& file, const TPictureFormat& format,
                             int width, int height, int pageCount,
                             const std::function<void(ICanvas&, int)>& paint) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  switch (format.Type) {
    case itSvg:
      WriteSvg(file, format, width, height, paint);
      break;
    case itPdf:
      // PDF gets at least one page; the other formats paint page 0 only.
      WritePdf(file, format, width, height, std::max(pageCount, 1), paint);
      break;
    default:
      WriteRaster(file, format, width, height, paint);
      break;
  }
}
