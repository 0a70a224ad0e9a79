#pragma once
// The printer settings store: the current printer's name and its nine settings, kept in
// the user part of the settings under "...\config\Printer" (CurrentPrinter) and
// "...\config\printer\printers\" + name, with the meanings and codes of the printer
// driver's device settings (orientation 1 portrait / 2 landscape, colour 1 mono / 2
// colour, duplex 1 simplex / 2 long edge / 3 short edge, paper length and width in tenths
// of a millimetre).
//
//   SavePrinterSettings(printer, store);
//   RestorePrinterSettings(printer, store);   // when the stored printer is installed

#include "app/config/SettingsStore.h"

class QPrinter;

inline constexpr const char* kPrinterSection =
    "software\\Morvane\\Veltrand Freeware\\config\\Printer";
inline constexpr const char* kPrintersKey =
    "software\\Morvane\\Veltrand Freeware\\config\\printer\\printers\\";

// Records the printer's name and settings. A printer without a name (a PDF file) is not
// recorded.
void SavePrinterSettings(const QPrinter& printer, TSettingsStore& store);
// Selects the stored printer when it is still installed and applies its settings; false
// when nothing was applied. Raises EVeltrandError "Printer error" when the printer gives
// no settings.
bool RestorePrinterSettings(QPrinter& printer, const TSettingsStore& store);
