/*
 * Stores a QPrinter's settings under a key made from the printer's name, and restores them later.
 * Qt's enums are translated into the numeric codes listed in the header. Saving writes nothing for
 * an unnamed printer or for non-native (PDF) output. Restoring selects the stored printer only
 * when it is still installed, then applies each stored value, using a default when a value is
 * missing.
 */
#include "app/printing/PrinterSettings.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "platform/VeltrandError.h"

namespace {

// The per-printer key is the printers prefix followed directly by the printer's name.
std::string KeyOf(const QString& printer) {
  return kPrintersKey + printer.toStdString();
}

}  // namespace

void SavePrinterSettings(const QPrinter& printer, TSettingsStore& store) {
  const QString name = printer.printerName();
  // Without a name or with file output nothing is written, so the previous record stays as it was.
  if (name.isEmpty() || printer.outputFormat() != QPrinter::NativeFormat) return;
  store.WriteString(kPrinterSection, "CurrentPrinter", name.toStdString());
  const std::string key = KeyOf(name);
  const QPageLayout layout = printer.pageLayout();
  const QSizeF mm = layout.pageSize().size(QPageSize::Millimeter);
  store.WriteInteger(key, "Orientation", layout.orientation() == QPageLayout::Landscape ? 2 : 1);
  // The paper is kept as Qt's own page-size id number; the restore checks that this number is
  // within Qt's range.
  store.WriteInteger(key, "PaperSize", static_cast<int>(layout.pageSize().id()));
  // Sizes are stored in tenths of a millimetre and rounded, e.g. A4's 210×297 mm becomes
  // PaperWidth 2100 and PaperLength 2970.
  store.WriteInteger(key, "PaperLength", std::lround(mm.height() * 10));
  store.WriteInteger(key, "PaperWidth", std::lround(mm.width() * 10));
  store.WriteInteger(key, "Copies", printer.copyCount());
  store.WriteInteger(key, "DefaultSource", static_cast<int>(printer.paperSource()));
  store.WriteInteger(key, "PrintQuality", printer.resolution());
  store.WriteInteger(key, "Color", printer.colorMode() == QPrinter::Color ? 2 : 1);
  // Simplex is 1 unless the printer reports one of the two duplex modes.
  int duplex = 1;
  if (printer.duplex() == QPrinter::DuplexLongSide) duplex = 2;
  if (printer.duplex() == QPrinter::DuplexShortSide) duplex = 3;
  store.WriteInteger(key, "Duplex", duplex);
}

bool RestorePrinterSettings(QPrinter& printer, const TSettingsStore& store) {
  const QString name =
      QString::fromStdString(store.ReadString(kPrinterSection, "CurrentPrinter", ""));
  // False leaves the printer as it was whenever no name is stored or that printer is no longer
  // installed.
  if (name.isEmpty() || !QPrinterInfo::availablePrinterNames().contains(name)) return false;
  printer.setPrinterName(name);
  if (!printer.isValid()) throw EVeltrandError("Printer error");
  const std::string key = KeyOf(name);
  // Without a settings section the stored printer is selected but keeps its own defaults, and the
  // result is still true.
  if (!store.SectionExists(key)) return true;
  printer.setPageOrientation(store.ReadInteger(key, "Orientation", 1) == 2 ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
  const int paper = store.ReadInteger(key, "PaperSize", -1);
  // The default -1, and any number outside Qt's page-size ids, leaves the paper unchanged.
  if (paper >= 0 && paper <= QPageSize::LastPageSize)
    printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(paper)));
  // A stored copy count of 0 or below becomes 1.
  printer.setCopyCount(std::max(1, store.ReadInteger(key, "Copies", 1)));
  printer.setPaperSource(
      static_cast<QPrinter::PaperSource>(store.ReadInteger(key, "DefaultSource", 0)));
  const int quality = store.ReadInteger(key, "PrintQuality", 0);
  // A quality of 0 (the default) keeps the printer's own resolution.
  if (quality > 0) printer.setResolution(quality);
  printer.setColorMode(store.ReadInteger(key, "Color", 2) == 2 ? QPrinter::Color
                                                               : QPrinter::GrayScale);
  // Any stored duplex value other than 2 or 3 turns duplex off.
  switch (store.ReadInteger(key, "Duplex", 1)) {
    case 2:
      printer.setDuplex(QPrinter::DuplexLongSide);
      break;
    case 3:
      printer.setDuplex(QPrinter::DuplexShortSide);
      break;
    default:
      printer.setDuplex(QPrinter::DuplexNone);
  }
  return true;
}
