#pragma once
// TDesignerWindow: the window of one open model (a child of the frame). It owns the model,
// its diagram container and the drawing panel; it switches between the main diagram and
// the submodels, keeps the view settings, saves the model, and asks before closing with
// unsaved changes. The container repaints from the model's change events.

#include <QMenu>
#include <QWidget>
#include <map>
#include <memory>

#include "app/designer/DesignerContext.h"
#include "core/ModelListener.h"

class ICanvas;
class TDiagramPanel;
class TGlobal;
class TModel;
class TGrBase;
class TProcessTree;
class TOverviewTree;
class QSplitter;

class TDesignerWindow : public QWidget, public IModelListener {
  Q_OBJECT

 public:
  static constexpr const char* kMsgSaveChanges = "Save changes to file %s ?";
  static constexpr const char* kMsgBusyExit =
      "Application is busy.\r\nExit without saving changes ?";
  static constexpr const char* kMsgAutoLayout =
      "Are you sure you want to re-arrange objects automatically? \r\nYour workspace layout will "
      "be modified!";

  // Takes the model; shows its current submodel.
  TDesignerWindow(TGlobal& global, std::unique_ptr<TModel> model, QWidget* parent = nullptr);
  ~TDesignerWindow() override;

  TModel& Model() const { return *m_Model; }
  TDesignerContext& View() const { return *m_View; }
  TDiagramPanel& Panel() const { return *m_Panel; }

  // Shows the main diagram (0) or a submodel: the scroll position of the view left is
  // kept, the model's current submodel changes and the view is reloaded.
  void ShowView(int submodelId);
  // Rebuilds the contents of every shape and repaints (Redraw).
  void RefreshAll();
  // Lays out the current view automatically, after the question when the ConfirmAutoLayout
  // switch is on; false when nothing changed. TLayoutEngine: 0 tree, 1 graph.
  bool AutoLayout(int engine);
  // The "Entity order" dialog (modal).
  void ShowEntityOrder();
  // Saves the geometry of the current view's shapes to a layout file (.la2), or puts a
  // saved one back onto the view; the file dialog asks when no file is given. False when
  // cancelled or failed (the error is shown; a damaged file changes nothing).
  bool SaveLayout(const std::string& file = {});
  bool LoadLayout(const std::string& file = {});
  void SetZoom(int zoom);
  // The background colour and the font of the current view (stored in the model).
  void SetBackgroundColor(std::uint32_t color);
  void SetDiagramFont(const TFont& font);
  // Changes the view settings of the current view (stored in the model).
  void SetViewSettings(const TDisplaySettings& settings, bool modifies);
  // Saves to the model's file, or asks for a name when it has none. False when nothing
  // was saved (cancelled or failed; a failure is shown).
  bool Save();
  bool SaveAs();
  // Saves under the given name (no dialog); failures are shown.
  bool SaveTo(const std::string& fileName);
  // Closes without the save question (automation, shutdown after the questions).
  void CloseWithoutAsking();
  // The title: the file name (or "Untitled") with a mark for unsaved changes.
  QString Title() const;
  // The state text of the status bar's second panel.
  QString StateText() const;

  // Switches between the entity-relationship view and the data-flow level shown last;
  // the process tree shows beside the data-flow view (DesignerWindowDfd.cpp).
  void SetViewKind(TErdContext::TViewKind kind);
  // Shows a data-flow level (0 the top).
  void ShowDfdLevel(int level);
  TProcessTree& ProcessTree() const { return *m_Tree; }

  // The colour of the selected entities, relationships, notes and data-flow shapes
  // (DesignerColors.cpp): the colour dialog starts at the first one's colour; false when
  // cancelled or none of them is selected.
  bool ChooseSelectionColor();
  // Gives them the colour; the number of objects coloured.
  int SetSelectionColor(std::uint32_t color);
  bool HasColoredSelection() const;

  // The overview tree of the entity-relationship views (DesignerOverview.cpp). The trees
  // beside the diagram (this one, the process tree of the data-flow views) show or hide
  // together.
  TOverviewTree& OverviewTree() const { return *m_Overview; }
  void SetTreesShown(bool shown);
  bool TreesShown() const { return m_TreesShown; }

  void Modified(TModel&) override;
  void AfterSave(TModel&) override;
  // An edit dialog or a script changed the model: the reloaded view is repainted.
  void RefreshDesktop(TModel&) override;

 signals:
  // Tool, view settings, zoom, modified state or busy state changed.
  void StateChanged();
  // A text for the frame's status bar.
  void StatusMessage(const QString& text);
  // The model was saved under this file name (for the recent files).
  void Saved(const QString& fileName);
  // The pop-up menu is about to show: others may add their commands.
  void ContextMenuAboutToShow(QMenu* menu);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ShowContextMenu(QPoint viewportPoint);
  void OnDoubleClick(TGrBase* shape);
  // Asks what the closing rules ask; true when the window may close.
  bool CloseQuery();
  // Refills the process tree after the consistency pass.
  void RefreshProcessTree();
  // A double click with Ctrl held on a process opens its level; true when taken.
  bool OpenLevelOnCtrl(TGrBase* shape);
  // The level shown: its process's number text and name, or the main process's name.
  QString DfdLevelText() const;
  // The popup commands of the data-flow shapes.
  void AddDfdMenuItems(QMenu& menu, TGrBase* current);
  // Puts the overview tree first in the splitter; the tree of the view kind shows.
  void CreateOverviewTree(QSplitter& split);
  void ShowTrees();

  TGlobal& m_Global;
  std::unique_ptr<TModel> m_Model;
  std::unique_ptr<ICanvas> m_Measure;
  std::unique_ptr<TDesignerContext> m_View;
  TDiagramPanel* m_Panel = nullptr;
  TProcessTree* m_Tree = nullptr;
  TOverviewTree* m_Overview = nullptr;
  bool m_TreesShown = true;
  TModelSubscription m_Subscription;
  // Scroll positions of the views shown before, by submodel.
  std::map<int, QPoint> m_ScrollPositions;
  bool m_CloseAtOnce = false;
};
