// The frame's clipboard and gallery commands: Cut, Copy and Paste through the application's
// store, the gallery window, Add To Gallery in the designers' pop-up menus, drops of gallery
// items on designers, and the gallery file at start-up, at exit and on a change of options.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <filesystem>

#include "app/config/glob.h"
#include "app/designer/DesignerClipboard.h"
#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "app/frame/MainWindow.h"
#include "app/gallery/GalleryDrop.h"
#include "app/gallery/GalleryItemDialog.h"
#include "app/gallery/GalleryWindow.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

constexpr const char* kMsgGalleryNotSaved = "The gallery cannot be saved to %s:\r\n%s";
constexpr const char* kMsgExitWithoutGallery =
    "The gallery cannot be saved to %s:\r\n%s\r\nExit without saving the gallery ?";
constexpr const char* kMsgGalleryKept = " (the file is kept as %s)";
constexpr const char* kHookedProperty = "veltrandGalleryHooked";

// Loads the gallery file when it exists. A file that cannot be read leaves the gallery as
// far as it was read; the status bar says so. The unreadable file is first copied beside
// itself, so that saving the partly read gallery later does not lose the items after the
// fault.
void LoadGallery(TGlobal& global, QStatusBar* status) {
  const std::string file = global.Config().FileGaller();
  std::error_code error;
  if (file.empty() || !std::filesystem::is_regular_file(file, error)) return;
  try {
    global.Gallery().Load(file);
  } catch (const std::exception& e) {
    std::string message = e.what();
    const std::string kept = file + TMainWindow::kDamagedGallerySuffix;
    if (std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing,
                                   error))
      message += Format(kMsgGalleryKept, kept);
    status->showMessage(QString::fromStdString(message), 10000);
  }
}

}  // namespace

void TMainWindow::CreateClipboardActions() {
  // Cut and Copy need a designer, Paste a designer and something in the store.
  auto update = [this] {
    TDesignerWindow* d = ActiveDesigner();
    for (const char* name : {"cut", "copy"}) Action(name)->setEnabled(d != nullptr);
    Action("paste")->setEnabled(d != nullptr && !m_Global.Clipboard().Empty());
    if (d) HookDesigner(*d);
  };
  connect(Action("copy"), &QAction::triggered, this, [this, update] {
    if (TDesignerWindow* d = ActiveDesigner()) CopySelection(*d, m_Global);
    update();
  });
  connect(Action("cut"), &QAction::triggered, this, [this, update] {
    if (TDesignerWindow* d = ActiveDesigner()) CutSelection(*d, m_Global);
    RefreshState();
    update();
  });
  connect(Action("paste"), &QAction::triggered, this, [this] {
    if (TDesignerWindow* d = ActiveDesigner())
      PasteStore(*d, m_Global.Clipboard(), m_Global, true, std::nullopt);
    RefreshState();
  });
  QAction* gallery = AddAction("gallery", "Display &Gallery", QKeySequence(Qt::Key_F11));
  connect(gallery, &QAction::triggered, this, [this] { ShowGallery(); });
  for (QAction* a : menuBar()->actions())
    if (a->menu() && a->text() == QStringLiteral("&View")) {
      a->menu()->addSeparator();
      a->menu()->addAction(gallery);
    }

  connect(m_Area, &QMdiArea::subWindowActivated, this, update);
  update();
  LoadGallery(m_Global, statusBar());
}

void TMainWindow::HookDesigner(TDesignerWindow& designer) {
  if (designer.property(kHookedProperty).toBool()) return;
  designer.setProperty(kHookedProperty, true);
  TDesignerWindow* d = &designer;
  // The store must not keep pointing at a model that is gone.
  const TModel* model = &designer.Model();
  connect(d, &QObject::destroyed, this,
          [this, model] { m_Global.Clipboard().ModelClosing(model); });
  connect(d, &TDesignerWindow::ContextMenuAboutToShow, this, [this, d](QMenu* menu) {
    menu->addSeparator();
    QAction* add =
        menu->addAction(QStringLiteral("Add To Gallery"), this, [this, d] { AddToGallery(*d); });
    add->setEnabled(!SelectedObjects(d->View()).empty());
    menu->addAction(QStringLiteral("Gallery"), this, [this] { ShowGallery(); });
  });
  new TGalleryDropTarget(*designer.Panel().viewport(), [this, d](int itemId, QPoint point) {
    TGalerPolozka* item = m_Global.Gallery().FindById(itemId);
    if (!item) return;
    const QPoint at = d->Panel().ToDiagram(point);
    PasteStore(*d, item->Store, m_Global, false, TPoint{at.x(), at.y()});
    RefreshState();
  });
}

TGalleryWindow* TMainWindow::ShowGallery() {
  if (!m_GalleryWindow) {
    m_GalleryWindow = new TGalleryWindow(m_Global, this);
    m_GalleryWindow->RestorePlacement(m_Global.Folders().UserSettingsFile());
  }
  m_GalleryWindow->Refresh();
  m_GalleryWindow->show();
  m_GalleryWindow->raise();
  return m_GalleryWindow;
}

void TMainWindow::AddToGallery(TDesignerWindow& designer) {
  if (!CopySelection(designer, m_Global)) return;
  TGalerie& gallery = m_Global.Gallery();
  std::unique_ptr<TGalerPolozka> item = gallery.MakeItem(m_Global.Clipboard());
  const TModelDef* def = m_Global.Definitions().FindById(item->Store.SourceDatabaseId);
  TGalleryItemDialog dialog(*item, def ? QString::fromStdString(def->Name) : QString(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  gallery.Append(std::move(item));
  gallery.Modified = true;
  m_Global.Clipboard().Clear();
  Action("paste")->setEnabled(false);
  if (m_GalleryWindow) m_GalleryWindow->Refresh();
  RefreshState();
}

bool TMainWindow::SaveGallery(bool exiting) {
  if (exiting && m_GalleryWindow)
    m_GalleryWindow->SavePlacement(m_Global.Folders().UserSettingsFile());
  TGalerie& gallery = m_Global.Gallery();
  if (!gallery.Modified) return true;
  const std::string file = m_Global.Config().FileGaller();
  try {
    // The galleries folder is made at start-up; it may have gone since.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    gallery.Save(file, m_Global.VersionText());
    return true;
  } catch (const std::exception& e) {
    // The file keeps its old content (it is replaced atomically); the user hears of it.
    if (!exiting) {
      UserInteraction().ShowMessage(TMessageKind::Error,
                                    Format(kMsgGalleryNotSaved, file, e.what()), mbOK);
      return false;
    }
    return UserInteraction().ShowMessage(TMessageKind::Warning,
                                         Format(kMsgExitWithoutGallery, file, e.what()),
                                         mbYes | mbNo) == TModalResult::Yes;
  }
}

void TMainWindow::ChangeGalleryFile(const std::string& oldFile) {
  TGalerie& gallery = m_Global.Gallery();
  if (gallery.Modified) {
    try {
      gallery.Save(oldFile, m_Global.VersionText());
    } catch (const std::exception& e) {
      UserInteraction().ShowMessage(TMessageKind::Error,
                                    Format(kMsgGalleryNotSaved, oldFile, e.what()), mbOK);
    }
  }
  gallery.Clear();
  gallery.Modified = false;
  LoadGallery(m_Global, statusBar());
  if (m_GalleryWindow) m_GalleryWindow->Refresh();
}
