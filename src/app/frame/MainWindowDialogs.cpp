// The frame's commands that open dialogs: options, printing, the printer setup and the
// image export.
#include <QPageSetupDialog>
#include <QPrinter>

#include "app/config/glob.h"
#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "app/frame/MainWindow.h"
#include "app/options/OptionsDialog.h"
#include "app/printing/DiagramPrinter.h"
#include "app/printing/ExportImageDialog.h"
#include "app/printing/PrintWindow.h"
#include "app/printing/PrinterSettings.h"
#include "core/model.h"
#include "dbdef/DefinitionFiles.h"
#include "platform/UserInteraction.h"

namespace {

// The printer of this run, its setup kept between uses; the stored printer settings are
// applied when the program keeps them.
QPrinter& SharedPrinter(TGlobal& global) {
  // Function-local statics: the printer is built on the first call and lives for the whole run, so
  // a setup made in the page setup dialog is still there at the next print.
  static QPrinter printer(QPrinter::HighResolution);
  // The stored settings are read at most once per run. When PrinterSave is off at the first call,
  // the flag stays false and a later call restores them once the switch is on.
  static bool restored = false;
  if (!restored && global.Config().PrinterSave()) {
    // Set before the read, so a restore that throws is not tried again on every call.
    restored = true;
    TSettingsStore user;
    user.LoadFromFile(global.Folders().UserSettingsFile());
    try {
      RestorePrinterSettings(printer, user);
    } catch (const std::exception& e) {
      // The error is only shown, and the printer is still returned, so printing can go on.
      ShowErrorMessage(e.what());
    }
  }
  return printer;
}

// Reads the whole user settings file, changes the printer entries and writes it back, so the other
// entries read from it are written with it. Does nothing while PrinterSave is off.
void StorePrinterSettings(TGlobal& global, const QPrinter& printer) {
  if (!global.Config().PrinterSave()) return;
  TSettingsStore user;
  user.LoadFromFile(global.Folders().UserSettingsFile());
  SavePrinterSettings(printer, user);
  user.SaveToFile(global.Folders().UserSettingsFile());
}

}  // namespace

void TMainWindow::ShowOptions() {
  TOptionsDialog dialog(m_Global, this);
  if (dialog.exec() != QDialog::Accepted) return;
  // The user definition file and the gallery file are taken before Apply because Apply may change
  // them; the old names are where the data in use is saved.
  const std::string userFileBefore = ResolveUserDefinitionFile(
      m_Global.Config().FileDefsAlter(), m_Global.Folders().DataRoot().string());
  const std::string galleryBefore = m_Global.Config().FileGaller();
  const bool userFileChanged = dialog.Apply(m_Global.Config());
  m_Global.Save();
  // The enabled databases and the conversion maps live in the user definitions, which
  // are saved to the file in use until the restart.
  const bool databasesChanged = dialog.ApplyDatabases();
  try {
    // When ApplyConversion returns false and the enabled databases changed, the user definitions
    // are written here to the old file. A throw from either step is shown, and the rest of the
    // method still runs.
    if (!dialog.ApplyConversion(m_Global.UserDefinitions(), userFileBefore) && databasesChanged)
      SaveUserDefinitionFile(userFileBefore, m_Global.UserDefinitions());
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
  }
  // Apply's result says the user definition file changed, which takes effect only after a restart.
  if (userFileChanged)
    UserInteraction().ShowMessage(TMessageKind::Information, TOptionsDialog::kMsgRestart, mbOK);
  // What the open designers read from the configuration.
  for (TDesignerWindow* d : Designers()) {
    // Each open designer takes the new configuration and the global page size, then redraws.
    TDesignerContext& view = d->View();
    view.ApplyConfig(m_Global.Config(), m_Global.PageWidth(), m_Global.PageHeight());
    view.AutoReturn = m_Global.Config().AutoReturnStyle();
    view.ScrollStep = m_Global.Config().DScroll();
    d->RefreshAll();
  }
  // The old name goes to ChangeGalleryFile, so a modified gallery is written there before the new
  // file is loaded.
  if (m_Global.Config().FileGaller() != galleryBefore) ChangeGalleryFile(galleryBefore);
  UpdateRecentMenu();
  RefreshState();
}

void TMainWindow::ShowPrint() {
  TDesignerWindow* d = ActiveDesigner();
  if (!d) return;
  // No active designer, no dialog.
  TPrintWindow window(d->View(), SharedPrinter(m_Global), d->Model().FileName,
                      m_Global.Config().PrintColor(), this);
  // A page size change in the print window becomes the global size. After the modal window closes,
  // that size goes to every designer, so all of them share one page size.
  connect(&window, &TPrintWindow::PageSizeChanged, this,
          [this, d] { m_Global.SetPageSize(d->View().PageWidth, d->View().PageHeight); });
  window.exec();
  // Stored whatever the window's result was.
  StorePrinterSettings(m_Global, SharedPrinter(m_Global));
  for (TDesignerWindow* each : Designers()) {
    each->View().SetPageSize(m_Global.PageWidth(), m_Global.PageHeight());
    each->Panel().UpdateScrollRanges();
    each->Panel().viewport()->update();
  }
}

void TMainWindow::PrinterSetup() {
  QPrinter& printer = SharedPrinter(m_Global);
  QPageSetupDialog dialog(&printer, this);
  if (dialog.exec() != QDialog::Accepted) return;
  StorePrinterSettings(m_Global, printer);
  // On Accept the printer's page becomes the global page size. Each designer then takes it, is
  // prepared again and gets new scroll ranges before it repaints.
  const TPoint size = PrinterPageSize(printer);
  m_Global.SetPageSize(size.X, size.Y);
  for (TDesignerWindow* d : Designers()) {
    d->View().SetPageSize(m_Global.PageWidth(), m_Global.PageHeight());
    d->View().Prepare();
    d->Panel().UpdateScrollRanges();
    d->Panel().viewport()->update();
  }
}

void TMainWindow::ShowExportImage() {
  TDesignerWindow* d = ActiveDesigner();
  if (!d) return;
  TExportImageDialog dialog(d->View(), m_Global.Config().Bitmaps(),
                            m_Global.Folders().UserSettingsFile(), this);
  dialog.exec();
  // Repainted because the dialog works on the designer's view.
  d->Panel().viewport()->update();
}
