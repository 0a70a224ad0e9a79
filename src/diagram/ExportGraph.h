#pragma once
// Image export of a diagram: the page grid over the used area, the picture extent, and
// TExportGraph, which renders the whole diagram or one printer page of it into a picture
// file through a picture writer (diagram/qt writes BMP, JPEG, PNG, SVG and PDF).
//
//   TExportGraph exporter(view, writer);
//   exporter.ImageType = itPng;
//   exporter.ScaleInPercentage = true;
//   exporter.SaveToFile("diagram.png");
//   exporter.Pages = true;
//   for (int page = 1; page <= exporter.PageCount(); ++page)
//     exporter.SavePageToFile(exporter.PageFileName(dir, page), page);

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "diagram/Canvas.h"
#include "diagram/GrGeometry.h"
#include "script/kvao/KVAO.h"

class tgraphcontext;

// Image types: the three of the export object, then the vector formats.
enum TImageType : int { itBmp = 0, itJpeg = 1, itPng = 2, itSvg = 3, itPdf = 4 };

// Pixel formats: 0 1 bit, 1 4 bits, 2 8 bits, 3 16 bits, 4 24 bits, 5 32 bits.
constexpr int kPixelFormat32 = 5;

struct TPictureFormat {
  int Type = itBmp;
  int PixelFormat = kPixelFormat32;
  // JPEG only.
  int Quality = 100;
  bool Greyscale = false;
  TGrColor Background = clWhite;
};

// Creates a picture of a size, lets the caller paint each page on it and writes the file.
class IPictureWriter {
 public:
  virtual ~IPictureWriter() = default;
  // Raster formats take one page; PDF takes one PDF page per page. Raises
  // EVeltrandError when the file cannot be written.
  virtual void Write(const std::filesystem::path& file, const TPictureFormat& format, int width,
                     int height, int pageCount,
                     const std::function<void(ICanvas& canvas, int page)>& paint) = 0;
};

// The printer pages covered by the used area, addressed by column and row from 1.
struct TPageGrid {
  int FirstColumn = 1;
  int FirstRow = 1;
  int LastColumn = 1;
  int LastRow = 1;

  // The pages from the one holding the area's top-left corner to the one holding its
  // bottom-right corner.
  static TPageGrid Of(const TGrRect& used, int pageWidth, int pageHeight);
  int Columns() const { return LastColumn - FirstColumn + 1; }
  int Count() const { return (LastRow - FirstRow) * Columns() + (LastColumn - FirstColumn) + 1; }
  // Column and row of page number n (from 1), row by row.
  TPoint Page(int n) const;
};

// The union of the bounds of every shape and line; 0,0,0,0 for an empty diagram.
TGrRect UsedArea(const tgraphcontext& graph);

// Scripts and reports see it as the "ExportImage" object: FileName, Directory, ImageType,
// PixelFormat, CompressionQuality, Width, Height, ScalePercentage, GrayScaleJpeg, Color,
// Pages, Proportional, ScaleInPercentage, CountPages, Extension, CalculateSize,
// CalcCoordinates, SaveToFile and SavePageToFile (no InterfaceName or Members).
class TExportGraph : public TKVAO2 {
 public:
  TExportGraph(tgraphcontext& graph, IPictureWriter& writer);

  std::string FileName;
  std::string Directory;
  int ImageType = itBmp;
  int Quality = 100;
  bool Greyscale = false;
  bool Color = true;
  bool Pages = false;
  // Width follows the height and the extent's proportions.
  bool Proportional = false;
  int Width = 500;
  int Height = 500;
  bool ScaleInPercentage = false;
  int Scale = 100;

  // 0 .. 4; anything else is 32 bits and reads 5.
  int PixelFormat() const { return m_PixelFormat; }
  void SetPixelFormat(int format) {
    m_PixelFormat = format >= 0 && format <= 4 ? format : kPixelFormat32;
  }
  int PageCount() const { return Grid().Count(); }
  // "bmp", "jpg", "png", "svg" or "pdf".
  std::string Extension() const;
  TPageGrid Grid() const;
  // One page when exporting pages, else the used area's right and bottom plus 10 %.
  TPoint Extent() const;

  // Width and Height by percentage of the used area, or the width proportional to the
  // extent, or as set; the pictures are at least 1 x 1.
  void CalculateSize();
  int OutputWidth() const { return m_OutputWidth; }
  int OutputHeight() const { return m_OutputHeight; }

  // Renders page 1 (the whole diagram unless exporting pages).
  void SaveToFile(const std::filesystem::path& file);
  // Renders page n (from 1) of the grid.
  void SavePageToFile(const std::filesystem::path& file, int page);
  // Every page into one document (PDF), in page-number order.
  void SaveDocument(const std::filesystem::path& file);
  // "pict_<column>_<row>.<extension>" of page n in a folder.
  std::filesystem::path PageFileName(const std::filesystem::path& folder, int page) const;
  // Renders page 1 into "image.tmp" in the folder; each entity keeps its rectangle in
  // picture pixels (relative to its page) for image maps.
  void CalcCoordinates(const std::filesystem::path& tempFolder);
  // The same in the system's temporary folder.
  void CalcCoordinates();

 protected:
  void DefineMembers() override;

 private:
  void Render(const std::filesystem::path& file, const std::vector<int>& pages, int type);

  tgraphcontext& m_Graph;
  IPictureWriter& m_Writer;
  int m_PixelFormat = kPixelFormat32;
  int m_OutputWidth = 1;
  int m_OutputHeight = 1;
};
