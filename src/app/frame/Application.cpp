/*
 * Starts the desktop program, or prints a model without showing any window. RunDesktop installs
 * the Qt message boxes and dialogs, loads the global settings, and parses the arguments. It may
 * then hand the file to an already running instance and exit. Otherwise it shows a splash while
 * the database definitions load. Then it either prints through PrintModelFile and returns, or
 * builds the main window and leaves the saved desktop, the gallery, the tip, the file and the
 * startup scripts to the first tick of the event loop. PrintModelFile loads the model into its own
 * local TModel, lays it out, and prints each page of the used area.
 */
#include "app/frame/Application.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>
#include <filesystem>
#include <iostream>

#include "app/config/ModelStorage.h"
#include "app/config/glob.h"
#include "app/frame/CommandLine.h"
#include "app/frame/MainWindow.h"
#include "app/frame/QtUserInteraction.h"
#include "app/frame/SingleInstance.h"
#include "app/printing/DiagramPrinter.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "diagram/ErdContext.h"
#include "diagram/qt/QtPictureWriter.h"
#include "platform/Format.h"
#include "platform/UserDialogs.h"
#include "platform/UserInteraction.h"
#include "platform/VeltrandError.h"

namespace fs = std::filesystem;

namespace {

// The page size of the default printer, when there is one.
void TakePrinterPageSize(TGlobal& global) {
  // With no printer installed, the page size already held by global stays; a zero or negative size
  // reported by the printer is ignored as well.
  if (QPrinterInfo::availablePrinters().isEmpty()) return;
  QPrinter printer;
  const TPoint size = PrinterPageSize(printer);
  if (size.X > 0 && size.Y > 0) global.SetPageSize(size.X, size.Y);
}

QPixmap DrawnSplash(const std::string& version) {
  QPixmap pixmap(420, 180);
  pixmap.fill(QColor(0x24, 0x3B, 0x63));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::white);
  QFont title = p.font();
  title.setPointSize(28);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(24, 30, 380, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Veltrand"));
  QFont small = p.font();
  small.setPointSize(10);
  small.setBold(false);
  p.setFont(small);
  p.drawText(QRect(26, 92, 380, 24), Qt::AlignLeft,
             QStringLiteral("Database design  ·  version %1").arg(QString::fromStdString(version)));
  p.drawText(QRect(26, 140, 380, 24), Qt::AlignLeft,
             QStringLiteral("Loading database definitions…"));
  return pixmap;
}

}  // namespace

std::string PrintModelFile(TGlobal& global, const std::string& fileName) {
  if (!fs::is_regular_file(fileName))
    throw EVeltrandError(Format(TCommandLine::kMsgFileMissing, fileName));
  TModel model(global.ModelDefaults());
  // File locking is switched off for this local model, which lives only for the print.
  model.LockFiles = false;
  OpenModel(model, fileName, global);
  // The main submodel is made sure of before the view loads submodel index 0.
  EnsureMainSubmodel(model);
  // The view keeps the measuring canvas as a raw pointer; measure is declared first, so it is
  // destroyed after the view.
  auto measure = CreateMeasuringCanvas();
  TErdContext view(measure.get());
  view.ApplyConfig(global.Config(), global.PageWidth(), global.PageHeight());
  view.Load(model, 0);
  QPrinter printer(QPrinter::HighResolution);
  std::string target;
  // Without printers the output is a PDF next to the model, e.g. "plans/shop.erd" gives
  // "plans/shop.pdf".
  if (QPrinterInfo::availablePrinters().isEmpty()) {
    target = fs::path(fileName).replace_extension(".pdf").string();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(target));
  } else {
    target = printer.printerName().toStdString();
  }
  PrintDiagramPages(
      view, printer,
      [&] {
        // The lambda is invoked at once; it lists the grid's pages, numbered from 1 to Count,
        // covering the used area.
        std::vector<TPoint> pages;
        const TPageGrid grid = TPageGrid::Of(UsedArea(view), view.PageWidth, view.PageHeight);
        for (int n = 1; n <= grid.Count(); ++n) pages.push_back(grid.Page(n));
        return pages;
      }(),
      global.Config().PrintColor(), fileName);
  return target;
}

int RunDesktop(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Veltrand"));
  QApplication::setOrganizationName(QStringLiteral("Morvane"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("x-office-drawing")));

  TQtUserInteraction interaction;
  SetUserInteraction(&interaction);
  SetUserDialogs(&interaction);
  // Declared after interaction, so it is destroyed before it; the global pointers are reset to
  // null while the object still exists.
  struct TRestoreInteraction {
    ~TRestoreInteraction() {
      SetUserDialogs(nullptr);
      SetUserInteraction(nullptr);
    }
  } restoreInteraction;

  TGlobal global;
  global.Load();
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  const TCommandLine command = ParseCommandLine(args);

  TSingleInstance instance;
  // Printing never hands over; when HandOver succeeds, the running instance has the file and this
  // process exits with 0.
  if (global.Config().OneInstance() && !command.Print) {
    if (instance.HandOver(QString::fromStdString(command.File))) return 0;
  }

  // The splash shows while the definitions load: the program folder's splash.png, or the
  // name and version drawn.
  QPixmap splashPicture(
      QString::fromStdString((global.Folders().ProgramFolder() / "splash.png").string()));
  if (splashPicture.isNull()) splashPicture = DrawnSplash(global.VersionText());
  QSplashScreen splash(splashPicture);
  // Processing events lets the splash paint before the blocking definition load.
  if (!command.Print) {
    splash.show();
    QApplication::processEvents();
  }
  try {
    // A failure here is only shown; startup goes on.
    global.LoadDefinitions();
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
  }
  TakePrinterPageSize(global);

  // A print request whose arguments were faulty falls through to the window, which reports the
  // error.
  if (command.Print && command.Error.empty()) {
    try {
      const std::string target = PrintModelFile(global, command.File);
      std::cerr << "veltrand: printed " << command.File << " to " << target << "\n";
      return 0;
    } catch (const std::exception& e) {
      ShowErrorMessage(e.what());
      return 1;
    }
  }

  TMainWindow frame(global);
  // Messages from now on are parented to the frame.
  interaction.SetParent(&frame);
  splash.finish(&frame);
  if (global.Config().OneInstance()) {
    instance.Listen();
    // The handler captures frame by reference, which holds because exec runs inside this function.
    QObject::connect(&instance, &TSingleInstance::FileReceived, &frame,
                     [&frame](const QString& file) {
                       if (!file.isEmpty()) frame.OpenFile(file.toStdString());
                       frame.showNormal();
                       frame.raise();
                       frame.activateWindow();
                     });
  }
  // Without a window manager a maximised window keeps its own size: take the screen.
  if (QScreen* screen = QGuiApplication::primaryScreen())
    frame.setGeometry(screen->availableGeometry());
  frame.RestoreDesktop(false);
  // Started for automation the frame stays hidden behind its tray icon, where there is one.
  if (!command.Embedding || !frame.ActivateTrayIcon()) frame.showMaximized();
  // A zero timeout runs this once the event loop has started and the window is up; the desktop is
  // restored in two passes, before and after showing.
  QTimer::singleShot(0, &frame, [&] {
    frame.RestoreDesktop(true);
    // The gallery first, so that the tip, the window to read and close, lies on top.
    if (global.Config().GalleryVisible() && !command.Embedding) frame.ShowGallery();
    if (global.Config().TipOfTheDay()) frame.Action(QStringLiteral("tipofday"))->trigger();
    // A command-line error replaces opening the file; the parser never sets both.
    if (!command.Error.empty()) {
      UserInteraction().ShowMessage(TMessageKind::Error, command.Error, mbCancel);
    } else if (!command.File.empty()) {
      frame.OpenFile(command.File);
    }
    // Startup scripts run last, after any file is open.
    if (global.Config().StartEventEnabled()) frame.RunStartupScripts();
  });
  return QApplication::exec();
}
