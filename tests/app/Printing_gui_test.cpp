// The print window's preview and paging, printing pages to a PDF file, and "-P" printing a
// model without a window.
#include <QImage>
#include <QLabel>
#include <QPrinter>
#include <fstream>

#include "GuiFixture.h"
#include "RunProcess.h"
#include "app/printing/DiagramPrinter.h"
#include "app/printing/PrintWindow.h"
#include "app/printing/PrinterSettings.h"
#include "core/Entity.h"
#include "core/model.h"

namespace {

// The number of pages pdfinfo reports, or -1.
int PdfPages(const std::filesystem::path& file) {
  const TProcessResult r = RunProcess("pdfinfo " + ShellQuote(file.string()));
  const std::size_t at = r.Out.find("Pages:");
  if (r.ExitCode != 0 || at == std::string::npos) return -1;
  return std::stoi(r.Out.substr(at + 6));
}

class Printing : public TGuiTest {
 protected:
  // A model with entities on pages (2,1) and (3,1): two covered pages in row 1.
  TDesignerWindow& TwoPagesWide() {
    TDesignerWindow* d = Frame().NewModel();
    d->View().SetPageSize(750, 1000);
    d->View().SetTool(tmEntity, true);
    Click(*d, 900, 200);
    Click(*d, 1700, 300);
    d->View().SetTool(tmPointer, false);
    return *d;
  }
};

TEST_F(Printing, PreviewStepsThroughTheCoveredPagesInOrder) {
  TDesignerWindow& d = TwoPagesWide();
  QPrinter printer;
  TPrintWindow window(d.View(), printer, "model.qex", true);
  window.show();
  SaveScreenshot(window, "print.png");
  ASSERT_EQ(window.PageCount(), 2);
  EXPECT_EQ(window.PageLabel(), "[2,1]");
  window.PreviousPage();
  EXPECT_EQ(window.PageLabel(), "[2,1]");
  window.NextPage();
  EXPECT_EQ(window.PageLabel(), "[3,1]");
  window.NextPage();
  EXPECT_EQ(window.PageLabel(), "[3,1]");
  // The preview is 265 pixels wide plus the shadow, the page's proportion high, and
  // shows the entity: darker pixels on the white panel.
  const QImage image = window.PreviewImage();
  EXPECT_EQ(image.width(), TPrintWindow::kPreviewWidth + 8);
  EXPECT_EQ(image.height(), TPrintWindow::kPreviewWidth * 1000 / 750 + 8);
  int dark = 0;
  for (int y = 0; y < image.height() - 8; ++y)
    for (int x = 0; x < TPrintWindow::kPreviewWidth; ++x)
      if (qGray(image.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 50);
  // The container is back on the screen afterwards.
  EXPECT_FALSE(d.View().Printing);
  EXPECT_EQ(d.View().PageColumn, 1);
  EXPECT_EQ(d.View().Zoom(), 100);
}

TEST_F(Printing, AllPagesGoToAPdfFileOnePagePerSheet) {
  TDesignerWindow& d = TwoPagesWide();
  const std::filesystem::path pdf = Scratch() / "all.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  TPrintWindow window(d.View(), printer, "model.qex", false);
  window.PrintPagesNow(true);
  EXPECT_EQ(PdfPages(pdf), 2);
  const std::filesystem::path one = Scratch() / "one.pdf";
  printer.setOutputFileName(QString::fromStdString(one.string()));
  window.PrintPagesNow(false);
  EXPECT_EQ(PdfPages(one), 1);
  // The entity's name is printed as text.
  const TProcessResult text = RunProcess("pdftotext " + ShellQuote(pdf.string()) + " -");
  EXPECT_NE(text.Out.find(d.Model().Entities[0]->Name), std::string::npos) << text.Out;
  EXPECT_TRUE(Ui.Messages.empty());
}

TEST_F(Printing, PrintSwitchPrintsTheModelWithoutAWindow) {
  const std::filesystem::path model = Scratch() / "shop.qex";
  std::filesystem::copy_file(ExampleModel("shop.qex"), model);
  const std::string env = "VELTRAND_CONFIG_HOME=" + ShellQuote((Scratch() / "config").string()) +
                          " QT_QPA_PLATFORM=offscreen CUPS_SERVER=/nonexistent ";
  const TProcessResult r =
      RunProcess(env + ShellQuote(VELTRAND_PATH) + " -P " + ShellQuote(model.string()) + " 2>&1");
  ASSERT_EQ(r.ExitCode, 0) << r.Out;
  // This machine has no printer: the pages went to a PDF beside the model.
  const std::filesystem::path pdf = Scratch() / "shop.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf)) << r.Out;
  EXPECT_GE(PdfPages(pdf), 1);
}

}  // namespace

namespace {

TEST(PrinterSettings, OnlyAnInstalledPrinterIsRestoredAndAFileIsNeverRecorded) {
  TSettingsStore store;
  store.WriteString(kPrinterSection, "CurrentPrinter", "No Such Printer 4711");
  store.WriteInteger(std::string(kPrintersKey) + "No Such Printer 4711", "Orientation", 2);
  QPrinter printer;
  const QPageLayout::Orientation before = printer.pageLayout().orientation();
  EXPECT_FALSE(RestorePrinterSettings(printer, store));
  EXPECT_EQ(printer.pageLayout().orientation(), before);

  QPrinter pdf;
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName("/tmp/never-written.pdf");
  TSettingsStore empty;
  SavePrinterSettings(pdf, empty);
  EXPECT_TRUE(empty.SectionNames().empty());
}

}  // namespace
