#pragma once
// TMainWindow: the frame window. It holds one designer window per open model in its
// workspace, the menus and dockable toolbars, the status bar (the hint of the control
// under the mouse, the state of the active designer) and the recent-files list; it
// creates, opens, saves and closes models, forwards the model commands to the active
// designer, and asks about unsaved changes at shutdown.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSpinBox;
class QSystemTrayIcon;
class TBase;
class TDesignerWindow;
class TGalleryWindow;
class TGlobal;
class TRunScriptWindow;
class TModelExplorer;
class TStopButton;

class TMainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr const char* kAppTitle = "Veltrand";
  // Appended to the gallery file's name for the copy kept of a file that could not be read.
  static constexpr const char* kDamagedGallerySuffix = ".damaged";

  explicit TMainWindow(TGlobal& global, QWidget* parent = nullptr);
  ~TMainWindow() override;

  // A new model of the default database in a new designer window.
  TDesignerWindow* NewModel();
  // Opens a model file, or brings its window to the front when it is open already. Shows
  // what fails ("File %s doesn't exist.", the reader's message) and answers none then.
  TDesignerWindow* OpenFile(const std::string& fileName);
  // Writes the active model as XML to another file (File > Export); the window keeps its
  // file. False when nothing was written.
  bool ExportXml(const std::string& fileName);
  // The designer window that is active, or none.
  TDesignerWindow* ActiveDesigner() const;
  std::vector<TDesignerWindow*> Designers() const;
  // Closes every designer with its save question; false when one stays open.
  bool CloseAll();
  // Files of the recent-files list, newest first.
  void AddRecentFile(const std::string& fileName);

  // The desktop (the frame's placement and toolbars, the open models when the
  // "savedesktop" switch is on) between runs, in the user part of the settings.
  void SaveDesktop();
  void RestoreDesktop(bool reopenModels);

  QAction* Action(const QString& name) const;
  QComboBox* SubmodelBox() const { return m_SubmodelBox; }
  QSpinBox* ZoomBox() const { return m_ZoomBox; }
  // The status bar's Stop of long work (TLongWork).
  TStopButton& Stop() const { return *m_Stop; }
  // The run-script window, when it was opened.
  TRunScriptWindow* RunScriptWindow() const;
  // The "&Add ins" menu: the commands scripts added (MenuManager), shown while there are any.
  QMenu* AddInsMenu() const { return m_AddInsMenu; }
  void RebuildAddInsMenu();
  // Shows the tray icon with its menu "Show", "Hide" (when started for automation); false
  // where the desktop has no tray (MainWindowTray.cpp).
  bool ActivateTrayIcon();
  // The tray icon, hidden until activated.
  QSystemTrayIcon& TrayIcon() const { return *m_Tray; }
  // The second panel of the status bar.
  QString StateText() const;
  QString StatusText() const;

  // The run dialogs and the explorer of the active model (MainWindowRuns.cpp).
  void ShowGeneration();
  void ShowVerification();
  void ShowConversion();
  // Opens the active model's explorer, or brings it to the front; none without a model.
  TModelExplorer* ShowExplorer();
  // Opens an object of a designer's model from the explorer; true when it may have
  // changed. The edit dialogs connect here; the default selects the object in the diagram.
  std::function<bool(TDesignerWindow& designer, TBase& object)> OpenObjectDialog;

 public slots:
  void OpenDialog();
  void Save();
  void SaveAs();
  void CloseActive();
  void ShowOptions();
  void ShowPrint();
  void PrinterSetup();
  void ShowExportImage();
  // Runs the application-start event scripts of the definitions and the user templates
  // ("Main", no model); a failing script's error is shown.
  void RunStartupScripts();
  // The gallery window (made on first use) and Add To Gallery for the active designer.
  TGalleryWindow* ShowGallery();
  void AddToGallery(TDesignerWindow& designer);
  // Writes the gallery to its file when modified; a failure is shown (with a question
  // whether to go on when exiting). False when it was not saved.
  bool SaveGallery(bool exiting = false);
  // The options named another gallery file: the gallery goes to the old one, then is
  // loaded from the new one.
  void ChangeGalleryFile(const std::string& oldFile);
  // Window > Arrange Icons: the minimised designers lined up along the workspace's bottom.
  void ArrangeIcons();
  void RefreshState();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateActions();
  void CreateRunActions();
  void CreateMenus();
  // Reports, scripts and the commands scripts add (MainWindowScripts.cpp).
  void CreateScriptActions();
  void CreateScriptMenus();
  void CreateToolBars();
  // "Model Type" menu, "Model type" and "DFD Objects" toolbars (MainWindowModelType.cpp).
  void CreateModelTypeActions();
  void RefreshModelType();
  void CreateClipboardActions();
  void HookDesigner(TDesignerWindow& designer);
  // The model-wide edit dialogs, the about box and the tip of the day
  // (MainWindowEditDialogs.cpp).
  void CreateEditDialogActions();
  void AddEditDialogMenus();
  void CreateLayoutActions();
  // The shape colour and the overview tree switch (MainWindowViewCommands.cpp).
  void CreateViewCommandActions();
  void CreateTrayIcon();
  void RefreshViewCommands();
  void UpdateRecentMenu();
  void UpdateSubmodelBox();
  TDesignerWindow* AddDesigner(TDesignerWindow* designer);
  QAction* AddAction(const QString& name, const QString& text, const QKeySequence& key = {});
  void SetTool(int mode);
  void ToggleView(const char* setting, bool on);

  TGlobal& m_Global;
  QMdiArea* m_Area = nullptr;
  QLabel* m_HintPanel = nullptr;
  QLabel* m_StatePanel = nullptr;
  TStopButton* m_Stop = nullptr;
  QMenu* m_RecentMenu = nullptr;
  QMenu* m_ToolbarsMenu = nullptr;
  QComboBox* m_SubmodelBox = nullptr;
  QComboBox* m_LevelBox = nullptr;
  QSpinBox* m_ZoomBox = nullptr;
  QActionGroup* m_Tools = nullptr;
  std::map<QString, QAction*> m_Actions;
  bool m_Refreshing = false;
  QMenu* m_AddInsMenu = nullptr;
  QPointer<TRunScriptWindow> m_RunScript;
  QPointer<TGalleryWindow> m_GalleryWindow;
  QSystemTrayIcon* m_Tray = nullptr;
};
