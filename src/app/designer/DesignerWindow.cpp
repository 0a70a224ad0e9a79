/*
 * Builds the model window: the constructor puts the process tree, overview tree and drawing panel
 * into a splitter, wires the container's callbacks and the panel's signals, and subscribes to the
 * model so that Modified and RefreshDesktop repaint. Switching submodels reloads the container and
 * restores a scroll position kept per submodel. Every view-setting change goes through
 * SetViewSettings, which writes the main diagram's settings back into the model. Saving funnels
 * into SaveTo, and a close must pass CloseQuery before the model is unlocked. Teardown runs in a
 * fixed order: subscription, panel, container, model.
 */
#include "app/designer/DesignerWindow.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QSplitter>
#include <QVBoxLayout>
#include <filesystem>

#include "app/config/ModelStorage.h"
#include "app/config/glob.h"
#include "app/designer/DiagramPanel.h"
#include "app/designer/ProcessTree.h"
#include "app/dialogs/EditDialogs.h"
#include "core/Submodel.h"
#include "core/Submodels.h"
#include "core/model.h"
#include "diagram/GrEntity.h"
#include "diagram/GrRelation.h"
#include "diagram/GrTitle.h"
#include "diagram/qt/QtPictureWriter.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

// The initialisers follow the member order, so m_Measure exists before m_View is given its canvas
// pointer.
TDesignerWindow::TDesignerWindow(TGlobal& global, std::unique_ptr<TModel> model, QWidget* parent)
    : QWidget(parent),
      m_Global(global),
      m_Model(std::move(model)),
      m_Measure(CreateMeasuringCanvas()),
      m_View(std::make_unique<TDesignerContext>(m_Measure.get())) {
  // An accepted close deletes the window, and its destructor then frees the model.
  setAttribute(Qt::WA_DeleteOnClose);
  EnsureMainSubmodel(*m_Model);
  const TConfig& config = global.Config();
  m_View->ApplyConfig(config, global.PageWidth(), global.PageHeight());
  m_View->AutoReturn = config.AutoReturnStyle();
  m_View->ScrollStep = config.DScroll();
  // The lambda reads the config on each call, so a later change to the setting applies without
  // reapplying anything.
  m_View->NewProcessesLowest = [this] { return m_Global.Config().DFDDefaultMinispec(); };
  // A stored submodel id that is not found falls back to 0, the main diagram, and is written back
  // so IdSubmod matches what the view loads.
  const int submodel = m_Model->Submodels.FindById(m_Model->IdSubmod) ? m_Model->IdSubmod : 0;
  m_Model->IdSubmod = submodel;
  m_View->Load(*m_Model, submodel);

  m_Panel = new TDiagramPanel(*m_View, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* split = new QSplitter(this);
  m_Tree = new TProcessTree(split);
  // It stays hidden until ShowTrees decides which tree the current view kind shows.
  m_Tree->hide();
  split->addWidget(m_Tree);
  split->addWidget(m_Panel);
  // Index 1 is the panel at this point, before CreateOverviewTree inserts the overview tree at
  // index 0.
  split->setStretchFactor(1, 1);
  CreateOverviewTree(*split);
  layout->addWidget(split);
  connect(m_Tree, &TProcessTree::LevelChosen, this, &TDesignerWindow::ShowDfdLevel);
  connect(m_Tree, &TProcessTree::DeleteRequested, this,
          [this](int id) { m_View->DeleteProcessFromTree(id); });

  m_View->OnToolChanged = [this] {
    // Any tool other than the pointer gets the cross cursor.
    m_Panel->viewport()->setCursor(m_View->Tool() == tmPointer ? Qt::ArrowCursor : Qt::CrossCursor);
    emit StateChanged();
  };
  m_View->OnBusyChanged = [this](bool busy) {
    // While busy the panel takes no input, and the whole window shows the wait cursor.
    m_Panel->setEnabled(!busy);
    if (busy)
      QWidget::setCursor(Qt::WaitCursor);
    else
      QWidget::unsetCursor();
  };
  m_View->OnModelChanged = [this] {
    // RefreshProcessTree does nothing outside the data-flow view, so this mainly repaints there
    // and notifies.
    RefreshProcessTree();
    m_Panel->viewport()->update();
    emit StateChanged();
  };
  connect(m_Panel, &TDiagramPanel::ContextMenuAt, this, &TDesignerWindow::ShowContextMenu);
  connect(m_Panel, &TDiagramPanel::DoubleClicked, this, &TDesignerWindow::OnDoubleClick);
  connect(m_Panel, &TDiagramPanel::ZoomRequested, this, &TDesignerWindow::SetZoom);
  connect(m_Panel, &TDiagramPanel::HoverText, this, [this](const QString& text) {
    if (m_Global.Config().ShowHint()) m_Panel->viewport()->setToolTip(text);
  });
  // The subscription is kept in a member, and the destructor resets it first.
  m_Subscription = m_Model->Subscribe(*this);
  setWindowTitle(Title());
}

TDesignerWindow::~TDesignerWindow() {
  // Ending the subscription first means no model event reaches the window while its parts are
  // being destroyed.
  m_Subscription.Reset();
  // The panel refers to the container: it goes first, then the container, then the model.
  delete m_Panel;
  m_Panel = nullptr;
  // Without the explicit delete above, the panel would die as a child in ~QWidget, after both
  // members are gone, and its destructor reads the container.
  m_View.reset();
  m_Model.reset();
}

QString TDesignerWindow::Title() const {
  const QString name = m_Model->FileName.empty() ? QStringLiteral("Untitled")
                                                 : QString::fromStdString(m_Model->FileName);
  return m_Model->Modified ? name + QStringLiteral(" *") : name;
}

QString TDesignerWindow::StateText() const {
  const TSubmodel* submodel = m_View->Submodel();
  QString text = submodel ? QString::fromStdString(submodel->Name) : QStringLiteral("Main model");
  // In the data-flow view the level text replaces the submodel name entirely; the result reads
  // like "Main model  100%  Modified".
  if (m_View->Kind() == TErdContext::TViewKind::Dfd) text = DfdLevelText();
  text += QStringLiteral("  %1%").arg(m_View->Zoom());
  if (m_Model->Modified) text += QStringLiteral("  Modified");
  return text;
}

void TDesignerWindow::Modified(TModel&) {
  setWindowTitle(Title());
  emit StateChanged();
}

void TDesignerWindow::AfterSave(TModel&) {}

void TDesignerWindow::ShowView(int submodelId) {
  // An unknown id changes nothing, not even the kept scroll position.
  if (!m_Model->Submodels.FindById(submodelId)) return;
  // The position is saved under the id of the view being left, before it is reloaded.
  m_ScrollPositions[m_View->SubmodelId()] = m_Panel->ScrollPosition();
  // Painting is held off so the reload and the scroll restore do not show a half-updated frame.
  m_Panel->setUpdatesEnabled(false);
  m_Model->IdSubmod = submodelId;
  m_View->Load(*m_Model, submodelId);
  // The ranges are set before the position, because a scroll bar clamps its value to its current
  // range.
  m_Panel->UpdateScrollRanges();
  // operator[] inserts (0,0) for an id not seen before, so a first visit starts at the top left.
  m_Panel->SetScrollPosition(m_ScrollPositions[submodelId]);
  m_Panel->setUpdatesEnabled(true);
  m_Panel->viewport()->update();
  emit StateChanged();
}

void TDesignerWindow::RefreshAll() {
  m_View->RefreshAll();
  m_View->Prepare();
  m_Panel->viewport()->update();
}

void TDesignerWindow::SetZoom(int zoom) {
  // The value is rounded down to tens, then clamped: 57 gives 50, 5 gives 0 and then 10, and 155
  // gives 150 and then 140. The 140 ceiling also keeps it inside uint8.
  zoom = std::clamp(zoom / 10 * 10, 10, 140);
  TDisplaySettings settings = m_View->View();
  // An unchanged zoom returns before SetViewSettings, so the model is not marked modified.
  if (settings.Zoom == zoom) return;
  settings.Zoom = static_cast<std::uint8_t>(zoom);
  SetViewSettings(settings, true);
}

void TDesignerWindow::SetBackgroundColor(std::uint32_t color) {
  TDisplaySettings settings = m_View->View();
  settings.Color = color;
  SetViewSettings(settings, true);
}

void TDesignerWindow::SetDiagramFont(const TFont& font) {
  TDisplaySettings settings = m_View->View();
  settings.Font = font;
  SetViewSettings(settings, true);
}

void TDesignerWindow::SetViewSettings(const TDisplaySettings& settings, bool modifies) {
  // Equal settings return here, so setting the same colour or font again marks nothing modified.
  if (settings == m_View->View()) return;
  m_View->SetView(settings);
  // Only the main diagram (no submodel) copies its settings into the model's Display.
  if (!m_View->Submodel()) m_Model->Display = settings;
  m_View->Prepare();
  m_Panel->UpdateScrollRanges();
  m_Panel->viewport()->update();
  if (modifies) m_Model->SetModified(true);
  emit StateChanged();
}

bool TDesignerWindow::SaveTo(const std::string& fileName) {
  try {
    // A false result returns without a message; only exceptions are shown here.
    if (!SaveModel(*m_Model, fileName, m_Global)) return false;
  } catch (const std::exception& e) {
    ShowErrorMessage(e.what());
    return false;
  }
  // Refreshed because saving can change the file name and clear the modified mark.
  setWindowTitle(Title());
  emit Saved(QString::fromStdString(fileName));
  emit StateChanged();
  return true;
}

bool TDesignerWindow::Save() {
  if (m_Model->FileName.empty()) return SaveAs();
  return SaveTo(m_Model->FileName);
}

bool TDesignerWindow::SaveAs() {
  // An untitled model starts the dialog in the configured files folder; otherwise it starts at its
  // own file.
  const QString start = m_Model->FileName.empty()
                            ? QString::fromStdString(m_Global.Config().Files())
                            : QString::fromStdString(m_Model->FileName);
  QFileDialog dialog(this, QStringLiteral("Save As"), start,
                     QStringLiteral("Data Model (*.qel);;XML Model (*.qex);;Any File (*)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without a suffix gets ".qel".
  dialog.setDefaultSuffix(QStringLiteral("qel"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  return SaveTo(dialog.selectedFiles().front().toStdString());
}

void TDesignerWindow::CloseWithoutAsking() {
  // The flag makes CloseQuery pass at once; close() then sends the closeEvent as usual.
  m_CloseAtOnce = true;
  close();
}

bool TDesignerWindow::CloseQuery() {
  if (m_CloseAtOnce) return true;
  // While busy only the exit question is asked; Yes closes without offering to save.
  if (m_View->Busy())
    return UserInteraction().ShowMessage(TMessageKind::Warning, kMsgBusyExit, mbYes | mbNo) ==
           TModalResult::Yes;
  if (!m_Model->Modified) return true;
  const std::string name = m_Model->FileName.empty() ? "Untitled" : m_Model->FileName;
  switch (UserInteraction().ShowMessage(TMessageKind::Confirmation, Format(kMsgSaveChanges, name),
                                        mbYes | mbNo | mbCancel)) {
    case TModalResult::Yes:
      // When the save fails, or SaveAs is cancelled, Save returns false and the window stays open.
      return Save();
    case TModalResult::No:
      return true;
    // Cancel, or dismissing the box, keeps the window open.
    default:
      return false;
  }
}

void TDesignerWindow::closeEvent(QCloseEvent* event) {
  if (!CloseQuery()) {
    event->ignore();
    return;
  }
  // The model is unlocked only when the close is actually accepted.
  m_Model->Unlock();
  event->accept();
}

void TDesignerWindow::OnDoubleClick(TGrBase* shape) {
  // A null shape means the double click hit empty space. The Ctrl check runs before the busy
  // check.
  if (!shape || OpenLevelOnCtrl(shape)) return;
  // No edit dialog opens while the view is busy.
  if (m_View->Busy()) return;
  if (auto* entity = dynamic_cast<TGREntity*>(shape))
    EditObject(this, *m_Model, TEditKind::Entity, entity->Entity().ID);
  else if (auto* relation = dynamic_cast<TGrRelation*>(shape))
    EditObject(this, *m_Model, TEditKind::Relationship, relation->Relation().ID);
  else if (auto* note = dynamic_cast<TGrNote*>(shape))
    EditObject(this, *m_Model, TEditKind::Note, note->Note().ID);
  else if (dynamic_cast<TGrTitle*>(shape))
    EditObject(this, *m_Model, TEditKind::ModelProperties, 0);
}

void TDesignerWindow::RefreshDesktop(TModel&) {
  // The scroll ranges are recomputed from the workspace size before repainting.
  m_Panel->UpdateScrollRanges();
  m_Panel->viewport()->update();
  emit StateChanged();
}

void TDesignerWindow::ShowContextMenu(QPoint viewportPoint) {
  QMenu menu(this);
  const std::vector<TGrBase*> selected = m_View->SelectedShapes();
  // The single-shape items need exactly one selected shape; with two selected only the
  // selection-wide items appear.
  TGrBase* current = selected.size() == 1 ? selected.front() : nullptr;
  auto* entity = dynamic_cast<TGREntity*>(current);
  auto* relation = dynamic_cast<TGrRelation*>(current);
  if (!selected.empty()) {
    menu.addAction(QStringLiteral("Delete"), this, [this] { m_View->DeleteSelection(); });
    menu.addAction(QStringLiteral("Recalculate Size"), this, [this] {
      // The selection is read when the item is clicked, not when the menu was built.
      for (TGrBase* s : m_View->SelectedShapes()) s->AutoSize();
      m_View->Prepare();
      m_Panel->viewport()->update();
    });
    if (HasColoredSelection())
      menu.addAction(QStringLiteral("Color..."), this, [this] { ChooseSelectionColor(); });
  }
  if (entity) {
    menu.addAction(QStringLiteral("Add Self-Relationship"), this, [this, entity] {
      // The tool is switched to tmSelf only for this one click and then restored. A previous
      // tmSelf is not restored as tmSelf; it goes back to the pointer.
      const int tool = m_View->Tool();
      m_View->ToolMode = tmSelf;
      m_View->ClickEntity(*entity);
      m_View->ToolMode = tool == tmSelf ? tmPointer : tool;
    });
    // Submodel id 0 is the main diagram, where the remove-from-submodel items are not offered.
    if (m_View->SubmodelId() != 0) {
      const std::int32_t id = entity->Entity().ID;
      menu.addAction(QStringLiteral("Remove entity from submodel"), this, [this, id] {
        RemoveFromSubmodel(*m_Model, m_View->SubmodelId(), id);
        m_View->Reload();
        m_Panel->viewport()->update();
      });
    }
  }
  if (relation) {
    if (m_View->SubmodelId() != 0) {
      const std::int32_t id = relation->Relation().ID;
      menu.addAction(QStringLiteral("Remove relationship from submodel"), this, [this, id] {
        RemoveRelationshipFromSubmodel(*m_Model, m_View->SubmodelId(), id);
        m_View->Reload();
        m_Panel->viewport()->update();
      });
    }
    menu.addAction(QStringLiteral("Remove break-points"), this, [this, relation] {
      while (!relation->BreakPoints.empty()) relation->DeleteBreakPoint(0);
      m_View->FlushUpdates();
      m_Panel->viewport()->update();
    });
  }
  AddDfdMenuItems(menu, current);
  // The separator is added only when there are items above it.
  if (!menu.isEmpty()) menu.addSeparator();
  menu.addAction(QStringLiteral("Select All"), this, [this] {
    // Only shapes not already in the list are appended, so Select All never makes duplicates.
    for (const auto& s : m_View->Shapes())
      if (!m_View->Selection().InList(s.get())) m_View->Selection().List.push_back(s.get());
    m_Panel->viewport()->update();
  });
  menu.addAction(QStringLiteral("Redraw"), this, [this] { RefreshAll(); });
  // Emitted before exec so listeners can add their own actions to this menu.
  emit ContextMenuAboutToShow(&menu);
  menu.exec(m_Panel->viewport()->mapToGlobal(viewportPoint));
}
