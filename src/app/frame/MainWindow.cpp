/*
 * Runs the program's frame: a workspace of designer windows, plus the actions, menus and toolbars
 * that act on the active designer. AddAction registers each action under a name and Action fetches
 * it later, so the constructor creates the actions before the menus and toolbars that place them.
 * It also builds the toolbars after the menus whose Toolbars submenu they fill. RefreshState
 * copies the active designer's settings into the actions and controls while m_Refreshing is set,
 * and the controls' handlers check that flag so the copy does not write back. Designers come in
 * through AddDesigner.
 */
#include "app/frame/MainWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <tuple>

#include "app/config/ModelStorage.h"
#include "app/config/glob.h"
#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "app/frame/CommandLine.h"
#include "app/frame/DesktopStore.h"
#include "app/frame/StopButton.h"
#include "app/frame/ToolIcons.h"
#include "app/gallery/GalleryWindow.h"
#include "core/Submodel.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "core/tools.h"
#include "dbdef/DefinitionBinding.h"
#include "dbdef/ModelDef.h"
#include "diagram/qt/QtCanvas.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace fs = std::filesystem;

namespace {

// The tools of the "ERD Objects" toolbar and the "Insert" menu: mode, caption, key.
struct TToolItem {
  // Tool mode handed to the view's SetTool; it is also the action's data and the number in its
  // name "tool<Mode>".
  int Mode;
  const char* Caption;
  // Shortcut text; an empty one, as for Self Relationship, gives an empty key sequence and so no
  // shortcut.
  const char* Key;
};
// The order here is the order of the Insert menu and of the ERD Objects toolbar.
constexpr TToolItem kTools[] = {
    {tmPointer, "Pointer", "X"},
    {tmEntity, "Entity", "E"},
    {tmIdentifying, "Identifying Relationship", "R"},
    {tmNonIdentifying, "Non-Identifying Relationship", "O"},
    {tmInformative, "Informative Relationship", "I"},
    {tmManyToMany, "Relationship M:N", "M"},
    {tmSelf, "Self Relationship", ""},
    {tmStamp, "Stamp", "S"},
    {tmNote, "Note", "N"},
};

// Indexed by the display level; RefreshState clamps the level to 3, the last of these four.
const char* const kLevels[] = {"Entities only", "Primary Keys", "Keys", "Attributes"};

// A colour as the diagram stores it: red in the low byte.
TGrColor ToGrColor(const QColor& c) {
  // Example: QColor(255, 128, 0) gives 0xFF | 0x80 << 8 | 0 << 16 = 0x0080FF.
  return static_cast<TGrColor>(c.red()) | static_cast<TGrColor>(c.green()) << 8 |
         static_cast<TGrColor>(c.blue()) << 16;
}

// Lower-cases byte by byte through unsigned char, so only single-byte letters change; used for
// extension checks such as ".QER".
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

TMainWindow::TMainWindow(TGlobal& global, QWidget* parent) : QMainWindow(parent), m_Global(global) {
  setWindowTitle(QString::fromUtf8(kAppTitle));
  setObjectName(QStringLiteral("tf_mdimain"));
  m_Area = new QMdiArea(this);
  m_Area->setViewMode(QMdiArea::SubWindowView);
  m_Area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_Area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(m_Area);
  // The hint panel takes the status bar's stretch, while the state panel and the stop button sit
  // in its permanent right-hand part.
  m_HintPanel = new QLabel(this);
  m_HintPanel->setMinimumWidth(300);
  m_StatePanel = new QLabel(this);
  m_StatePanel->setMinimumWidth(200);
  statusBar()->addWidget(m_HintPanel, 1);
  statusBar()->addPermanentWidget(m_StatePanel);
  m_Stop = new TStopButton(this);
  statusBar()->addPermanentWidget(m_Stop);
  CreateActions();
  CreateScriptActions();
  CreateRunActions();
  struct TStandardIcon {
    const char* Action;
    QStyle::StandardPixmap Pixmap;
  };
  // Runs after CreateActions because every name here must already be registered; Action returns
  // null for an unknown name.
  for (const TStandardIcon& i : {TStandardIcon{"new", QStyle::SP_FileIcon},
                                 TStandardIcon{"open", QStyle::SP_DialogOpenButton},
                                 TStandardIcon{"save", QStyle::SP_DialogSaveButton},
                                 TStandardIcon{"print", QStyle::SP_ComputerIcon},
                                 TStandardIcon{"redraw", QStyle::SP_BrowserReload},
                                 TStandardIcon{"exit", QStyle::SP_DialogCloseButton},
                                 TStandardIcon{"helpindex", QStyle::SP_MessageBoxQuestion},
                                 TStandardIcon{"delete", QStyle::SP_TrashIcon}})
    Action(i.Action)->setIcon(style()->standardIcon(i.Pixmap));
  CreateEditDialogActions();
  CreateMenus();
  CreateScriptMenus();
  AddEditDialogMenus();
  // Must follow CreateMenus: each toolbar adds its toggle action to m_ToolbarsMenu, which
  // CreateMenus creates.
  CreateToolBars();
  CreateModelTypeActions();
  CreateClipboardActions();
  CreateLayoutActions();
  CreateViewCommandActions();
  CreateTrayIcon();
  // Needs m_RecentMenu from CreateMenus and fills it from the stored history.
  UpdateRecentMenu();
  // Switching windows refreshes the actions and controls for the newly active designer.
  connect(m_Area, &QMdiArea::subWindowActivated, this, [this] { RefreshState(); });
  // Comes last, so that every action it looks up by name has been created.
  RefreshState();
}

TMainWindow::~TMainWindow() {
  // The workspace and the designers go with the base class, after the actions and lists
  // of this class: what they signal on the way must no longer reach it.
  m_Area->disconnect(this);
  // AddDesigner connected each designer to this window, including its destroyed signal that calls
  // RefreshState. Cutting those links keeps a designer torn down along with the workspace from
  // calling into this half-destroyed object.
  for (QMdiSubWindow* w : m_Area->subWindowList()) {
    w->disconnect(this);
    if (QWidget* designer = w->widget()) designer->disconnect(this);
  }
}

// Creates an action owned by this window and registers it by name; a repeated name replaces the
// map entry. The status tip drops ampersands and "...", so "Save &As ..." becomes "Save As ".
QAction* TMainWindow::AddAction(const QString& name, const QString& text, const QKeySequence& key) {
  auto* a = new QAction(text, this);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  a->setStatusTip(QString(text).remove(QLatin1Char('&')).remove(QStringLiteral("...")));
  m_Actions[name] = a;
  return a;
}

// Gives null for a name that is not registered; callers such as CreateMenus pass the result on
// unchecked, so every name they use must exist first.
QAction* TMainWindow::Action(const QString& name) const {
  auto it = m_Actions.find(name);
  return it == m_Actions.end() ? nullptr : it->second;
}

void TMainWindow::CreateActions() {
  connect(AddAction("new", "&New Model", QKeySequence(Qt::CTRL | Qt::Key_N)), &QAction::triggered,
          this, [this] { NewModel(); });
  connect(AddAction("open", "&Open", QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered, this,
          &TMainWindow::OpenDialog);
  connect(AddAction("save", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered, this,
          &TMainWindow::Save);
  connect(AddAction("saveas", "Save &As ..."), &QAction::triggered, this, &TMainWindow::SaveAs);
  // Exports only when a designer is active. A name without an extension gets .qex, so "shop" is
  // written as "shop.qex", while "shop.v2" stays as typed.
  connect(AddAction("export", "&Export..."), &QAction::triggered, this, [this] {
    if (!ActiveDesigner()) return;
    const QString file = QFileDialog::getSaveFileName(
        this, QStringLiteral("Export"), QString::fromStdString(m_Global.Config().Files()),
        QStringLiteral("XML Model (*.qex);;Any file (*)"));
    if (file.isEmpty()) return;
    const fs::path target(file.toStdString());
    ExportXml(target.has_extension() ? target.string() : target.string() + ".qex");
  });
  connect(AddAction("close", "&Close", QKeySequence(Qt::CTRL | Qt::Key_W)), &QAction::triggered,
          this, &TMainWindow::CloseActive);
  connect(AddAction("print", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P)), &QAction::triggered,
          this, &TMainWindow::ShowPrint);
  connect(AddAction("printsetup", "Print &Setup..."), &QAction::triggered, this,
          &TMainWindow::PrinterSetup);
  connect(AddAction("exportimage", "Export to &Image..."), &QAction::triggered, this,
          &TMainWindow::ShowExportImage);
  connect(AddAction("options", "&Options..."), &QAction::triggered, this,
          &TMainWindow::ShowOptions);
  connect(AddAction("exit", "E&xit"), &QAction::triggered, this, &QWidget::close);

  connect(AddAction("delete", "Delete", QKeySequence(Qt::Key_Delete)), &QAction::triggered, this,
          [this] {
            if (TDesignerWindow* d = ActiveDesigner()) d->View().DeleteSelection();
          });
  // Adds each shape not yet in the selection, so choosing it twice adds no duplicates.
  // RefreshState then enables the align actions, which need two or more selected shapes.
  connect(AddAction("selectall", "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A)),
          &QAction::triggered, this, [this] {
            TDesignerWindow* d = ActiveDesigner();
            if (!d) return;
            for (const auto& s : d->View().Shapes())
              if (!d->View().Selection().InList(s.get()))
                d->View().Selection().List.push_back(s.get());
            d->Panel().viewport()->update();
            RefreshState();
          });
  connect(AddAction("redraw", "Redraw", QKeySequence(Qt::Key_F5)), &QAction::triggered, this,
          [this] {
            if (TDesignerWindow* d = ActiveDesigner()) d->RefreshAll();
          });
  // The submodel box is refilled before ShowView, so it already lists the new submodel.
  connect(AddAction("newsubmodel", "New &Submodel"), &QAction::triggered, this, [this] {
    TDesignerWindow* d = ActiveDesigner();
    if (!d) return;
    TSubmodel* s = AddSubmodel(d->Model());
    d->Model().SetModified(true);
    UpdateSubmodelBox();
    d->ShowView(s->ID);
  });
  struct TAlign {
    const char* Name;
    const char* Text;
    void (tgraphcontext::*Fn)();
    int Icon;
  };
  // An Icon of -1 means no icon, as used by Align to Grid; the others take their picture from
  // AlignIcon with that number.
  for (const TAlign& a : {TAlign{"alignleft", "Align Left Sides", &tgraphcontext::AlignLefts, 0},
                          TAlign{"alignright", "Align Right Sides", &tgraphcontext::AlignRights, 1},
                          TAlign{"aligntop", "Align Tops", &tgraphcontext::AlignTops, 2},
                          TAlign{"alignbottom", "Align Bottoms", &tgraphcontext::AlignBottoms, 3},
                          TAlign{"aligngrid", "Align to Grid", &tgraphcontext::AlignToGrid, -1}}) {
    // The member pointer is copied out because the loop's element does not outlive the loop, while
    // the lambda runs later.
    auto fn = a.Fn;
    QAction* action = AddAction(a.Name, a.Text);
    if (a.Icon >= 0) action->setIcon(AlignIcon(a.Icon));
    connect(action, &QAction::triggered, this, [this, fn] {
      TDesignerWindow* d = ActiveDesigner();
      if (!d) return;
      (d->View().*fn)();
      // FlushUpdates and then a viewport repaint make the moved shapes appear at once.
      d->View().FlushUpdates();
      d->Panel().viewport()->update();
    });
  }

  // Checkable actions in a QActionGroup are exclusive by default, so choosing one tool unchecks
  // the previous one.
  m_Tools = new QActionGroup(this);
  for (const TToolItem& t : kTools) {
    QAction* a = AddAction(QStringLiteral("tool%1").arg(t.Mode), t.Caption,
                           QKeySequence(QString::fromLatin1(t.Key)));
    a->setCheckable(true);
    a->setData(t.Mode);
    a->setIcon(ToolIcon(t.Mode));
    m_Tools->addAction(a);
    connect(a, &QAction::triggered, this, [this, mode = t.Mode] { SetTool(mode); });
  }

  struct TToggle {
    const char* Name;
    const char* Text;
  };
  // These react to toggled, which also fires when RefreshState sets the check state; ToggleView
  // ignores those calls while m_Refreshing is set.
  for (const TToggle& t :
       {TToggle{"physical", "&Physical View"}, TToggle{"indexes", "Display &Indexes"},
        TToggle{"relnames", "&Relationship Names"}, TToggle{"fullrole", "&Full Role Names"},
        TToggle{"straight", "&Straight Lines"}, TToggle{"shadow", "S&hadow"},
        TToggle{"columns", "Align in &Columns"}, TToggle{"highlight", "Syntax &Highlighting"},
        TToggle{"usertypes", "&User-Defined Types"}, TToggle{"grid", "Display &Grid"},
        TToggle{"snap", "Snap to G&rid"}}) {
    QAction* a = AddAction(t.Name, t.Text);
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, [this, name = t.Name](bool on) { ToggleView(name, on); });
  }
  connect(AddAction("background", "&Background Color..."), &QAction::triggered, this, [this] {
    TDesignerWindow* d = ActiveDesigner();
    if (!d) return;
    // Starts from the view's colour; a cancelled dialog returns an invalid colour and changes
    // nothing.
    const QColor chosen = QColorDialog::getColor(TQtCanvas::ToQColor(d->View().View().Color), this,
                                                 QStringLiteral("Background Color"));
    if (chosen.isValid()) d->SetBackgroundColor(ToGrColor(chosen));
  });
  connect(AddAction("font", "&Font..."), &QAction::triggered, this, [this] {
    TDesignerWindow* d = ActiveDesigner();
    if (!d) return;
    const TFont current = d->View().View().Font;
    bool ok = false;
    QFont start(QString::fromStdString(current.Name), current.Size);
    start.setBold(current.Has(fsBold));
    start.setItalic(current.Has(fsItalic));
    const QFont chosen = QFontDialog::getFont(&ok, start, this, QStringLiteral("Font"));
    if (!ok) return;
    TFont font = current;
    font.Name = chosen.family().toStdString();
    // QFont reports a point size of -1 when the size was set in pixels, and the current size is
    // kept then.
    font.Size = chosen.pointSize() > 0 ? chosen.pointSize() : current.Size;
    font.Set(fsBold, chosen.bold());
    font.Set(fsItalic, chosen.italic());
    font.Set(fsUnderline, chosen.underline());
    font.Set(fsStrikeOut, chosen.strikeOut());
    d->SetDiagramFont(font);
  });
  connect(AddAction("zoomin", "Zoom &In", QKeySequence(Qt::CTRL | Qt::Key_Plus)),
          &QAction::triggered, this, [this] {
            // Steps 10 percentage points up from the view's current zoom.
            if (TDesignerWindow* d = ActiveDesigner()) d->SetZoom(d->View().Zoom() + 10);
          });
  connect(AddAction("zoomout", "Zoom &Out", QKeySequence(Qt::CTRL | Qt::Key_Minus)),
          &QAction::triggered, this, [this] {
            if (TDesignerWindow* d = ActiveDesigner()) d->SetZoom(d->View().Zoom() - 10);
          });

  // The clipboard commands come with the clipboard; until then they stay disabled.
  for (const auto& [name, text, key, icon] :
       {std::tuple{"cut", "Cu&t", QKeySequence::Cut, "edit-cut"},
        std::tuple{"copy", "&Copy", QKeySequence::Copy, "edit-copy"},
        std::tuple{"paste", "&Paste", QKeySequence::Paste, "edit-paste"}}) {
    QAction* a = AddAction(name, text, QKeySequence(key));
    a->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
    a->setEnabled(false);
  }
  connect(AddAction("tile", "&Tile"), &QAction::triggered, m_Area, &QMdiArea::tileSubWindows);
  connect(AddAction("cascade", "&Cascade"), &QAction::triggered, m_Area,
          &QMdiArea::cascadeSubWindows);
  connect(AddAction("arrangeicons", "&Arrange Icons"), &QAction::triggered, this,
          &TMainWindow::ArrangeIcons);
  connect(AddAction("minimizeall", "&Minimize All"), &QAction::triggered, this, [this] {
    // The workspace maximises each window it activates while one is maximised, which would
    // undo the minimising of the others.
    m_Area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    for (QMdiSubWindow* w : m_Area->subWindowList()) w->showMinimized();
    m_Area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
  });
  connect(AddAction("closeall", "C&lose All"), &QAction::triggered, this, [this] { CloseAll(); });
  connect(AddAction("helpindex", "&Index", QKeySequence(Qt::Key_F1)), &QAction::triggered, this,
          [this] {
            // The help index is a page in the help folder beside the program, opened by the
            // system's handler for local files.
            const fs::path page = m_Global.Folders().ProgramFolder() / "help" / "index.html";
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page.string())));
          });
  AddAction("about", "&About");
}

// Places actions only by name, so names such as htmlreport and explorer must be registered by the
// Create steps the constructor runs before this. UpdateRecentMenu fills the Reopen submenu and
// CreateToolBars fills the Toolbars submenu.
void TMainWindow::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addAction(Action("open"));
  m_RecentMenu = file->addMenu(QStringLiteral("&Reopen"));
  file->addAction(Action("new"));
  file->addAction(Action("save"));
  file->addAction(Action("saveas"));
  file->addAction(Action("export"));
  file->addAction(Action("close"));
  file->addSeparator();
  file->addAction(Action("print"));
  file->addAction(Action("printsetup"));
  file->addSeparator();
  file->addAction(Action("htmlreport"));
  file->addAction(Action("rtfreport"));
  file->addAction(Action("exportimage"));
  file->addSeparator();
  file->addAction(Action("options"));
  file->addSeparator();
  file->addAction(Action("exit"));

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  for (const char* a : {"cut", "copy", "paste"}) edit->addAction(Action(a));
  edit->addSeparator();
  edit->addAction(Action("delete"));
  edit->addAction(Action("selectall"));

  QMenu* model = menuBar()->addMenu(QStringLiteral("&Model"));
  QMenu* insert = model->addMenu(QStringLiteral("Insert"));
  for (const TToolItem& t : kTools) insert->addAction(Action(QStringLiteral("tool%1").arg(t.Mode)));
  model->addAction(Action("newsubmodel"));
  model->addSeparator();
  for (const char* a : {"alignleft", "alignright", "aligntop", "alignbottom", "aligngrid"})
    model->addAction(Action(a));
  model->addAction(Action("redraw"));
  model->addSeparator();
  for (const char* a : {"explorer", "verify", "generate", "convert"}) model->addAction(Action(a));

  QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
  for (const char* a : {"physical", "indexes", "relnames", "fullrole", "straight", "shadow",
                        "columns", "highlight", "usertypes", "grid", "snap"})
    view->addAction(Action(a));
  view->addSeparator();
  view->addAction(Action("background"));
  view->addAction(Action("font"));
  view->addSeparator();
  view->addAction(Action("zoomin"));
  view->addAction(Action("zoomout"));
  view->addSeparator();
  m_ToolbarsMenu = view->addMenu(QStringLiteral("Toolbars"));

  QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
  window->addAction(Action("tile"));
  window->addAction(Action("cascade"));
  window->addAction(Action("arrangeicons"));
  window->addAction(Action("minimizeall"));
  window->addAction(Action("closeall"));

  QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
  help->addAction(Action("helpindex"));
  help->addAction(Action("about"));
}

void TMainWindow::CreateToolBars() {
  // Each toolbar's object name is its caption, which saveState and restoreState use to match bars,
  // so renaming a caption loses its stored position.
  auto addBar = [this](const QString& caption, std::initializer_list<const char*> actions) {
    QToolBar* bar = addToolBar(caption);
    bar->setObjectName(caption);
    for (const char* a : actions) bar->addAction(Action(a));
    m_ToolbarsMenu->addAction(bar->toggleViewAction());
    return bar;
  };
  addBar(QStringLiteral("Files"),
         {"new", "open", "save", "print", "explorer", "verify", "generate", "options"});
  addBar(QStringLiteral("Edit"), {"cut", "copy", "paste"});
  addBar(QStringLiteral("Align"), {"aligntop", "alignbottom", "alignleft", "alignright"});
  QToolBar* submodels = addBar(QStringLiteral("Submodels"), {"newsubmodel"});
  m_SubmodelBox = new QComboBox(submodels);
  m_SubmodelBox->setObjectName(QStringLiteral("submodels"));
  m_SubmodelBox->setMaxVisibleItems(15);
  m_SubmodelBox->setMinimumContentsLength(16);
  // The box goes in front of the New Submodel button.
  submodels->insertWidget(Action("newsubmodel"), m_SubmodelBox);
  // Item data holds the submodel ID. Activated fires only on a user's choice, and m_Refreshing
  // also blocks it while RefreshState refills the box.
  connect(m_SubmodelBox, &QComboBox::activated, this, [this](int index) {
    TDesignerWindow* d = ActiveDesigner();
    if (d && !m_Refreshing) d->ShowView(m_SubmodelBox->itemData(index).toInt());
  });
  addBar(QStringLiteral("Reports"), {"htmlreport", "rtfreport"});
  // The tools and view controls on a second row, so that no toolbar is cut short.
  addToolBarBreak();
  QToolBar* display = addBar(QStringLiteral("Display Mode"), {"physical", "indexes"});
  m_LevelBox = new QComboBox(display);
  m_LevelBox->setObjectName(QStringLiteral("displaylevel"));
  for (const char* level : kLevels) m_LevelBox->addItem(QString::fromUtf8(level));
  display->addWidget(m_LevelBox);
  // The combo index is the display level itself, in kLevels order.
  connect(m_LevelBox, &QComboBox::activated, this, [this](int level) {
    TDesignerWindow* d = ActiveDesigner();
    if (!d || m_Refreshing) return;
    TDisplaySettings s = d->View().View();
    s.DisplayLevel = static_cast<std::uint8_t>(level);
    d->SetViewSettings(s, true);
  });
  QToolBar* tools = addBar(QStringLiteral("ERD Objects"), {});
  for (const TToolItem& t : kTools) tools->addAction(Action(QStringLiteral("tool%1").arg(t.Mode)));
  QToolBar* colours = addBar(QStringLiteral("Colors and fonts"), {"redraw"});
  m_ZoomBox = new QSpinBox(colours);
  m_ZoomBox->setObjectName(QStringLiteral("zoom"));
  // Covers 10 to 140 percent in steps of 10, matching the drop-down steps below.
  m_ZoomBox->setRange(10, 140);
  m_ZoomBox->setSingleStep(10);
  m_ZoomBox->setSuffix(QStringLiteral(" %"));
  colours->addWidget(m_ZoomBox);
  // The drop-down of the zoom steps, 140 down to 10.
  auto* steps = new QToolButton(colours);
  steps->setObjectName(QStringLiteral("zoomsteps"));
  steps->setPopupMode(QToolButton::InstantPopup);
  steps->setArrowType(Qt::DownArrow);
  // The arrow is the indicator already.
  steps->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  steps->setToolTip(QStringLiteral("Zoom"));
  auto* stepMenu = new QMenu(steps);
  // Adds fourteen entries, 140, 130 and so on down to 10. Picking one sets the spin box, whose
  // valueChanged then zooms the designer.
  for (int zoom = 140; zoom >= 10; zoom -= 10)
    stepMenu->addAction(QStringLiteral("%1 %").arg(zoom), this,
                        [this, zoom] { m_ZoomBox->setValue(zoom); });
  steps->setMenu(stepMenu);
  colours->addWidget(steps);
  colours->addAction(Action("background"));
  colours->addAction(Action("font"));
  // valueChanged also fires when RefreshState sets the value, so m_Refreshing stops it from
  // zooming the designer again.
  connect(m_ZoomBox, &QSpinBox::valueChanged, this, [this](int zoom) {
    TDesignerWindow* d = ActiveDesigner();
    if (d && !m_Refreshing) d->SetZoom(zoom);
  });
  addBar(QStringLiteral("Exit and Help"), {"exit", "helpindex"});
}

// Example: with a viewport 500 wide and minimised windows 200 wide, the first two go to x 0 and x
// 200 on the bottom row. The third would end at 600, so it starts a row above at x 0. Windows that
// are not minimised keep their place.
void TMainWindow::ArrangeIcons() {
  // The minimised windows in a row along the bottom of the workspace, in window order.
  const QList<QMdiSubWindow*> windows = m_Area->subWindowList(QMdiArea::CreationOrder);
  int x = 0;
  int row = 0;
  const QRect area = m_Area->viewport()->rect();
  for (QMdiSubWindow* w : windows) {
    if (!w->isMinimized()) continue;
    const QSize size = w->size();
    if (x > 0 && x + size.width() > area.width()) {
      x = 0;
      ++row;
    }
    // Each row sits one window height above the previous one, measured from the viewport's bottom
    // edge.
    w->move(x, area.height() - (row + 1) * size.height());
    x += size.width();
  }
}

void TMainWindow::SetTool(int mode) {
  TDesignerWindow* d = ActiveDesigner();
  if (!d) return;
  // Shift held while choosing makes the tool sticky.
  d->View().SetTool(mode, QApplication::keyboardModifiers() & Qt::ShiftModifier);
}

// Only the physical view and index settings pass modifies as true; the other switches change the
// display alone. An unknown name changes no field.
void TMainWindow::ToggleView(const char* setting, bool on) {
  TDesignerWindow* d = ActiveDesigner();
  if (!d || m_Refreshing) return;
  TDisplaySettings s = d->View().View();
  const std::string name = setting;
  bool modifies = false;
  if (name == "physical")
    modifies = true, s.PhysicalView = on;
  else if (name == "indexes")
    modifies = true, s.DisplayIndexes = on;
  else if (name == "relnames")
    s.DisplayRelationNames = on;
  else if (name == "fullrole")
    s.FullRoleName = on;
  else if (name == "straight")
    s.StraightRelationLines = on;
  else if (name == "shadow")
    s.Shadow = on;
  else if (name == "columns")
    s.AlignInColumns = on;
  else if (name == "highlight")
    s.SyntaxHighlighting = on;
  else if (name == "usertypes")
    s.DisplayUserType = on;
  else if (name == "grid")
    s.DisplayGrid = on;
  else if (name == "snap")
    s.SnapToGrid = on;
  d->SetViewSettings(s, modifies);
}

// With no active window, a workspace holding exactly one window still yields that one; a window
// whose widget is not a designer gives null.
TDesignerWindow* TMainWindow::ActiveDesigner() const {
  QMdiSubWindow* sub = m_Area->activeSubWindow();
  if (!sub && m_Area->subWindowList().size() == 1) sub = m_Area->subWindowList().front();
  return sub ? qobject_cast<TDesignerWindow*>(sub->widget()) : nullptr;
}

std::vector<TDesignerWindow*> TMainWindow::Designers() const {
  std::vector<TDesignerWindow*> list;
  for (QMdiSubWindow* w : m_Area->subWindowList())
    if (auto* d = qobject_cast<TDesignerWindow*>(w->widget())) list.push_back(d);
  return list;
}

// The subwindow deletes itself when closed, taking the designer with it, and the destroyed
// connection refreshes the controls afterwards. The designer's title changes are copied to its
// subwindow.
TDesignerWindow* TMainWindow::AddDesigner(TDesignerWindow* designer) {
  QMdiSubWindow* sub = m_Area->addSubWindow(designer);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  connect(designer, &TDesignerWindow::StateChanged, this, &TMainWindow::RefreshState);
  connect(designer, &TDesignerWindow::StatusMessage, this,
          [this](const QString& text) { statusBar()->showMessage(text, 5000); });
  connect(designer, &TDesignerWindow::Saved, this,
          [this](const QString& file) { AddRecentFile(file.toStdString()); });
  connect(designer, &QObject::destroyed, this, [this] { RefreshState(); });
  connect(designer, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
  sub->setWindowTitle(designer->Title());
  sub->showMaximized();
  m_Area->setActiveSubWindow(sub);
  RefreshState();
  return designer;
}

bool TMainWindow::ExportXml(const std::string& fileName) {
  TDesignerWindow* d = ActiveDesigner();
  if (!d) return false;
  // The export writes a copy: the window keeps its own file name, form and lock.
  TModel& model = d->Model();
  const std::string keptName = model.FileName;
  const bool keptModified = model.Modified;
  bool written = false;
  try {
    written = SaveModel(model, fileName, m_Global);
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
  }
  // After SaveModel, successful or not, the lock is released and the name and modified flag are
  // restored. The lock is taken again only for a model that had a file, and a failed save still
  // returns false.
  model.Unlock();
  model.FileName = keptName;
  model.SetModified(keptModified);
  if (!keptName.empty()) model.Lock();
  return written;
}

TDesignerWindow* TMainWindow::NewModel() {
  // The configured database is kept when it is among the shown definitions or when none are shown;
  // otherwise the first shown one is used. Example: a default of 5 with shown IDs 2 and 7 gives 2.
  int databaseId = m_Global.Config().DefaultDatabaseId();
  const auto shown = m_Global.Definitions().ShownDefinitions(m_Global.UserDefinitions());
  if (std::none_of(shown.begin(), shown.end(),
                   [&](const TModelDef* d) { return d->ID == databaseId; }) &&
      !shown.empty())
    databaseId = shown.front()->ID;
  try {
    auto model = NewBoundModel(m_Global.ModelDefaults(), m_Global.Definitions(),
                               &m_Global.UserDefinitions(), databaseId, &m_Global.OpenModels());
    return AddDesigner(new TDesignerWindow(m_Global, std::move(model)));
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
    return nullptr;
  }
}

TDesignerWindow* TMainWindow::OpenFile(const std::string& fileName) {
  std::error_code ec;
  // A missing or non-regular file only shows the message and opens nothing.
  if (!fs::is_regular_file(fileName, ec)) {
    UserInteraction().ShowMessage(TMessageKind::Error,
                                  Format(TCommandLine::kMsgFileMissing, fileName), mbCancel);
    return nullptr;
  }
  // Paths are compared in weakly canonical form, so "dir/../shop.qel" and "shop.qel" in the same
  // folder match. The window already open is activated instead of opening a second copy, and
  // models without a file name are skipped.
  const fs::path wanted = fs::weakly_canonical(fileName, ec);
  for (TDesignerWindow* d : Designers()) {
    if (!d->Model().FileName.empty() && fs::weakly_canonical(d->Model().FileName, ec) == wanted) {
      for (QMdiSubWindow* w : m_Area->subWindowList())
        if (w->widget() == d) m_Area->setActiveSubWindow(w);
      return d;
    }
  }
  auto model = std::make_unique<TModel>(m_Global.ModelDefaults(), &m_Global.OpenModels());
  try {
    OpenModel(*model, fileName, m_Global);
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
    return nullptr;
  }
  // The variant of the binary form is saved as a .qel file.
  if (Lower(fs::path(fileName).extension().string()) == ".qer") {
    // The check ignores case: "Shop.QER" is renamed "Shop.qel", and the model is unlocked before
    // its name changes.
    model->Unlock();
    model->FileName = fs::path(fileName).replace_extension(".qel").string();
  }
  // The recent list records the name after any .qer rename.
  AddRecentFile(model->FileName);
  return AddDesigner(new TDesignerWindow(m_Global, std::move(model)));
}

void TMainWindow::OpenDialog() {
  const QStringList files = QFileDialog::getOpenFileNames(
      this, QStringLiteral("Open"), QString::fromStdString(m_Global.Config().Files()),
      QStringLiteral("Data models (*.qel *.qer);;Projects (*.qpj);;XML data models (*.qex);;All "
                     "files (*)"));
  // Each chosen file opens in turn; a cancelled dialog gives an empty list.
  for (const QString& f : files) OpenFile(f.toStdString());
}

void TMainWindow::Save() {
  if (TDesignerWindow* d = ActiveDesigner()) d->Save();
}

void TMainWindow::SaveAs() {
  if (TDesignerWindow* d = ActiveDesigner()) d->SaveAs();
}

void TMainWindow::CloseActive() {
  if (QMdiSubWindow* sub = m_Area->activeSubWindow()) sub->close();
}

bool TMainWindow::CloseAll() {
  // Stops at the first window that refuses to close, leaving the rest open.
  for (QMdiSubWindow* w : m_Area->subWindowList()) {
    if (!w->close()) return false;
  }
  // Closed subwindows delete themselves through deferred deletion. Running those events now
  // removes them from the list, so the emptiness check sees the result.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return m_Area->subWindowList().isEmpty();
}

void TMainWindow::AddRecentFile(const std::string& fileName) {
  // Example with room for three: [a, b, c] plus b gives [b, a, c]; then adding d gives [d, b, a,
  // c], cut to [d, b, a]. The limit is at least 1, and the history is saved at once.
  if (fileName.empty()) return;
  std::vector<std::string> history = m_Global.History();
  std::erase(history, fileName);
  history.insert(history.begin(), fileName);
  const std::size_t max = static_cast<std::size_t>(std::max(1, m_Global.Config().MaxRecentMenu()));
  if (history.size() > max) history.resize(max);
  m_Global.SetHistory(history);
  m_Global.SaveHistory();
  UpdateRecentMenu();
}

void TMainWindow::UpdateRecentMenu() {
  // QMenu::clear deletes the actions the menu created, with their connections, before the list is
  // rebuilt.
  m_RecentMenu->clear();
  int i = 0;
  for (const std::string& f : m_Global.History()) {
    // Uses the same limit as AddRecentFile, at least one entry; entries are numbered from &1 as
    // accelerators.
    if (++i > std::max(1, m_Global.Config().MaxRecentMenu())) break;
    QAction* a =
        m_RecentMenu->addAction(QStringLiteral("&%1 %2").arg(i).arg(QString::fromStdString(f)));
    // Each action holds its own copy of the path.
    connect(a, &QAction::triggered, this, [this, f] { OpenFile(f); });
  }
  m_RecentMenu->setEnabled(!m_Global.History().empty());
}

void TMainWindow::UpdateSubmodelBox() {
  // Cleared first, so the box stays empty when no designer is active.
  m_SubmodelBox->clear();
  TDesignerWindow* d = ActiveDesigner();
  if (!d) return;
  for (const TSubmodel* s : d->Model().Submodels)
    m_SubmodelBox->addItem(QString::fromStdString(s->Name), s->ID);
  // Selects the entry whose data is the view's submodel ID; findData gives -1 when none matches,
  // which leaves nothing selected.
  m_SubmodelBox->setCurrentIndex(m_SubmodelBox->findData(d->View().SubmodelId()));
}

QString TMainWindow::StateText() const {
  return m_StatePanel->text();
}
QString TMainWindow::StatusText() const {
  return statusBar()->currentMessage();
}

void TMainWindow::RefreshState() {
  // While this is set, the handlers of the toggles, zoom box, level box and submodel box ignore
  // the changes made below.
  m_Refreshing = true;
  TDesignerWindow* d = ActiveDesigner();
  const bool has = d != nullptr;
  for (const char* a :
       {"save",         "saveas",      "export",     "close",           "print",      "exportimage",
        "delete",       "selectall",   "redraw",     "newsubmodel",     "zoomin",     "background",
        "font",         "zoomout",     "physical",   "indexes",         "relnames",   "fullrole",
        "straight",     "shadow",      "columns",    "highlight",       "usertypes",  "grid",
        "snap",         "aligngrid",   "htmlreport", "rtfreport",       "tile",       "cascade",
        "arrangeicons", "minimizeall", "autolayout", "autolayoutgraph", "entityorder"})
    Action(a)->setEnabled(has);
  for (const char* a : {"explorer", "verify", "generate", "convert", "layoutsave", "layoutload"})
    Action(a)->setEnabled(has);
  // Aligning needs at least two selected shapes.
  const bool several = has && d->View().SelectedShapes().size() >= 2;
  for (const char* a : {"alignleft", "alignright", "aligntop", "alignbottom"})
    Action(a)->setEnabled(several);
  // The view commands are refreshed only once their actions exist.
  if (Action("overviewtree")) RefreshViewCommands();
  for (QAction* a : m_Tools->actions()) {
    a->setEnabled(has);
    // The tool matching the view's current mode is checked.
    a->setChecked(has && a->data().toInt() == d->View().Tool());
  }
  m_SubmodelBox->setEnabled(has);
  m_LevelBox->setEnabled(has);
  m_ZoomBox->setEnabled(has);
  if (has) {
    const TDisplaySettings& s = d->View().View();
    Action("physical")->setChecked(s.PhysicalView);
    Action("indexes")->setChecked(s.DisplayIndexes);
    Action("relnames")->setChecked(s.DisplayRelationNames);
    Action("fullrole")->setChecked(s.FullRoleName);
    Action("straight")->setChecked(s.StraightRelationLines);
    Action("shadow")->setChecked(s.Shadow);
    Action("columns")->setChecked(s.AlignInColumns);
    Action("highlight")->setChecked(s.SyntaxHighlighting);
    Action("usertypes")->setChecked(s.DisplayUserType);
    Action("grid")->setChecked(s.DisplayGrid);
    Action("snap")->setChecked(s.SnapToGrid);
    // Clamped to 3, so a larger stored level still selects the last of the four entries.
    m_LevelBox->setCurrentIndex(std::min<int>(s.DisplayLevel, 3));
    m_ZoomBox->setValue(d->View().Zoom());
    m_StatePanel->setText(d->StateText());
    // A maximised designer adds its own title in brackets.
    setWindowTitle(QString::fromUtf8(kAppTitle));
  } else {
    m_StatePanel->clear();
    setWindowTitle(QString::fromUtf8(kAppTitle));
  }
  UpdateSubmodelBox();
  RefreshModelType();
  m_Refreshing = false;
}

void TMainWindow::SaveDesktop() {
  // The frame is always stored, but the open models only when the configuration asks; otherwise an
  // empty list replaces the stored one. Models never saved to a file are left out.
  TDesktopStore store(m_Global.Folders().UserSettingsFile());
  store.SaveFrame(saveGeometry(), saveState());
  std::vector<std::string> open;
  if (m_Global.Config().SaveDesktop())
    for (TDesignerWindow* d : Designers())
      if (!d->Model().FileName.empty()) open.push_back(d->Model().FileName);
  store.SaveOpenModels(open);
  store.Write();
}

void TMainWindow::RestoreDesktop(bool reopenModels) {
  TDesktopStore store(m_Global.Folders().UserSettingsFile());
  QByteArray geometry, state;
  if (store.Frame(geometry, state)) {
    restoreGeometry(geometry);
    restoreState(state);
  }
  // Models are reopened only when both the caller and the configuration ask; stored files that no
  // longer exist are skipped without a message.
  if (!reopenModels || !m_Global.Config().SaveDesktop()) return;
  std::error_code ec;
  for (const std::string& f : store.OpenModels())
    if (fs::is_regular_file(f, ec)) OpenFile(f);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  // The desktop names the models open before the questions close them.
  SaveDesktop();
  // A window that refuses to close, or a refused gallery save, cancels the exit, though the
  // desktop is already written.
  if (!CloseAll() || !SaveGallery(true)) {
    event->ignore();
    return;
  }
  // The gallery window comes back at the next start when it was open at this exit.
  const bool galleryShown = m_GalleryWindow && m_GalleryWindow->isVisible();
  // Settings are saved only when the visibility changed.
  if (galleryShown != m_Global.Config().GalleryVisible()) {
    m_Global.Config().SetGalleryVisible(galleryShown);
    m_Global.Save();
  }
  event->accept();
}
