/*
 * Shows the gallery's items in a tool window with two views, an icon list and a details tree,
 * stacked so that only one is visible. Refresh rebuilds both views from the gallery and stores
 * each entry's item identifier under kIdRole. That identifier is what a drag carries, how the
 * current item is tracked and how Properties and Delete find the item again. SetViewStyle and
 * Refresh read the current identifier before rebuilding and set it again afterwards, so the
 * selection survives both. Placement and view style are saved to and restored from a settings
 * file.
 */
#include "app/gallery/GalleryWindow.h"

#include <QActionGroup>
#include <QHeaderView>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/config/SettingsStore.h"
#include "app/config/glob.h"
#include "app/gallery/GalleryItemDialog.h"
#include "core/Dates.h"
#include "platform/UserInteraction.h"

namespace {

// Both views keep the item identifier in this data role. Qt::UserRole + 1 stays clear of Qt's own
// roles.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr const char* kForms = "software\\Morvane\\Veltrand Freeware\\Desktop\\Forms";
constexpr const char* kGeometry = "tf_galerie";
constexpr const char* kViewStyle = "tf_galerie_view";

// The drag payload is the identifier as decimal text under kGalleryItemMime, so item 17 becomes
// the bytes "17". The QMimeData is returned to Qt's drag machinery, which takes ownership of it.
QMimeData* ItemMime(int id) {
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kGalleryItemMime), QByteArray::number(id));
  return data;
}

// Both lists drag the item's identifier.
class TGalleryIconList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  QStringList mimeTypes() const override { return {QString::fromLatin1(kGalleryItemMime)}; }
  // Only the first of the dragged items is carried, and an empty list gives no data and so no
  // drag.
  QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
    return items.isEmpty() ? nullptr : ItemMime(items.front()->data(kIdRole).toInt());
  }
};

class TGalleryDetails : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

 protected:
  QStringList mimeTypes() const override { return {QString::fromLatin1(kGalleryItemMime)}; }
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override {
    return items.isEmpty() ? nullptr : ItemMime(items.front()->data(0, kIdRole).toInt());
  }
};

// The short date and the short time, joined by one space.
QString CreatedText(TDateTime created) {
  return QString::fromStdString(ShortDateText(created) + " " + ShortTimeText(created));
}

}  // namespace

// Qt::Tool makes the window a tool window over its parent. Both views must exist before
// SetViewStyle, because it reads and sets the current item in both.
TGalleryWindow::TGalleryWindow(TGlobal& global, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_Global(global) {
  setObjectName(QStringLiteral("gallery"));
  setWindowTitle(QStringLiteral("Gallery"));
  auto* bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  m_Styles = new QActionGroup(this);
  for (const auto& [style, text] :
       {std::pair{TGalleryView::LargeIcons, "Large Icons"},
        std::pair{TGalleryView::SmallIcons, "Small Icons"}, std::pair{TGalleryView::List, "List"},
        std::pair{TGalleryView::Details, "Details"}}) {
    QAction* a = bar->addAction(QString::fromLatin1(text));
    a->setCheckable(true);
    // Each style action carries its enum value, which SetViewStyle compares to check the matching
    // action.
    a->setData(static_cast<int>(style));
    m_Styles->addAction(a);
    // The structured binding is copied into s because the lambda captures that copy rather than
    // the binding itself.
    connect(a, &QAction::triggered, this, [this, s = style] { SetViewStyle(s); });
  }
  bar->addSeparator();
  connect(bar->addAction(QStringLiteral("Properties")), &QAction::triggered, this,
          &TGalleryWindow::ShowProperties);
  connect(bar->addAction(QStringLiteral("Delete")), &QAction::triggered, this,
          &TGalleryWindow::DeleteCurrent);

  m_List = new TGalleryIconList(this);
  m_List->setDragEnabled(true);
  // Items can be dragged out of the views, but nothing can be dropped into them.
  m_List->setDragDropMode(QAbstractItemView::DragOnly);
  m_List->setResizeMode(QListView::Adjust);
  m_List->setWordWrap(true);
  m_Details = new TGalleryDetails(this);
  m_Details->setDragEnabled(true);
  m_Details->setDragDropMode(QAbstractItemView::DragOnly);
  m_Details->setRootIsDecorated(false);
  m_Details->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Database"),
                              QStringLiteral("Author"), QStringLiteral("Created")});
  m_Details->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(m_List, &QListWidget::itemDoubleClicked, this, [this] { ShowProperties(); });
  connect(m_Details, &QTreeWidget::itemDoubleClicked, this, [this] { ShowProperties(); });
  // Both lists follow one current item.
  connect(m_List, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    // Only the visible view may set the shared current item. The hidden view's currentItemChanged,
    // fired when SetCurrentItemId or clear moves it, is ignored, so the two views never drive each
    // other in a loop.
    if (item && m_Style != TGalleryView::Details) SetCurrentItemId(item->data(kIdRole).toInt());
  });
  connect(m_Details, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    if (item && m_Style == TGalleryView::Details) SetCurrentItemId(item->data(0, kIdRole).toInt());
  });

  m_Stack = new QStackedWidget(this);
  m_Stack->addWidget(m_List);
  m_Stack->addWidget(m_Details);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(m_Stack, 1);
  resize(520, 340);
  SetViewStyle(TGalleryView::LargeIcons);
  Refresh();
}

// Unknown identifiers give an empty string, which shows as a blank Database cell.
QString TGalleryWindow::DatabaseName(int databaseId) const {
  const TModelDef* def = m_Global.Definitions().FindById(databaseId);
  return def ? QString::fromStdString(def->Name) : QString();
}

void TGalleryWindow::SetViewStyle(TGalleryView style) {
  // The identifier must be read before m_Style changes, because CurrentItemId picks the view to
  // read by m_Style. Afterwards Refresh rebuilds with the new style's icon size, and
  // SetCurrentItemId restores the item.
  const int current = CurrentItemId();
  m_Style = style;
  // Checking the matching action here keeps the toolbar right when the style is set from code,
  // such as from RestorePlacement, and not by a click.
  for (QAction* a : m_Styles->actions())
    a->setChecked(a->data().toInt() == static_cast<int>(style));
  switch (style) {
    case TGalleryView::LargeIcons:
      m_List->setViewMode(QListView::IconMode);
      m_List->setIconSize(QSize(48, 48));
      m_List->setGridSize(QSize(110, 86));
      m_List->setFlow(QListView::LeftToRight);
      break;
    case TGalleryView::SmallIcons:
      m_List->setViewMode(QListView::IconMode);
      m_List->setIconSize(QSize(16, 16));
      m_List->setGridSize(QSize(150, 24));
      m_List->setFlow(QListView::LeftToRight);
      break;
    case TGalleryView::List:
      m_List->setViewMode(QListView::ListMode);
      m_List->setIconSize(QSize(16, 16));
      // An empty size clears the grid, so list rows take their own size.
      m_List->setGridSize(QSize());
      m_List->setFlow(QListView::TopToBottom);
      m_List->setWrapping(true);
      break;
    case TGalleryView::Details:
      // Details leaves the list's settings as they are, since the list is hidden.
      break;
  }
  // Icon mode sets its own movement; items stay where the list puts them.
  m_List->setMovement(QListView::Static);
  m_Stack->setCurrentWidget(style == TGalleryView::Details ? static_cast<QWidget*>(m_Details)
                                                           : m_List);
  Refresh();
  SetCurrentItemId(current);
}

// Both views are rebuilt whatever the style, so a later style switch needs no new fill. The list
// uses 48-pixel icons only in LargeIcons, while detail rows always use 16. When nothing was
// current the identifier is -1, which matches no item, so nothing is selected afterwards.
void TGalleryWindow::Refresh() {
  const int current = CurrentItemId();
  const bool large = m_Style == TGalleryView::LargeIcons;
  m_List->clear();
  m_Details->clear();
  for (const TGalerPolozka* item : m_Global.Gallery()) {
    const QIcon icon = GalleryIcon(
        item->IsSingleObject() ? TGalleryIcon::Single : TGalleryIcon::Group, large ? 48 : 16);
    const QString name = QString::fromStdString(item->Name);
    auto* entry = new QListWidgetItem(icon, name, m_List);
    entry->setData(kIdRole, item->ID);
    // The description lines become the icon's tooltip.
    entry->setToolTip(QString::fromStdString(JoinLines(item->Description)));
    auto* row = new QTreeWidgetItem(
        m_Details, {name, DatabaseName(item->Store.SourceDatabaseId),
                    QString::fromStdString(item->Author), CreatedText(item->Created)});
    row->setIcon(0,
                 GalleryIcon(item->IsSingleObject() ? TGalleryIcon::Single : TGalleryIcon::Group));
    row->setData(0, kIdRole, item->ID);
  }
  SetCurrentItemId(current);
}

int TGalleryWindow::CurrentItemId() const {
  if (m_Style == TGalleryView::Details) {
    const QTreeWidgetItem* item = m_Details->currentItem();
    return item ? item->data(0, kIdRole).toInt() : -1;
  }
  const QListWidgetItem* item = m_List->currentItem();
  return item ? item->data(kIdRole).toInt() : -1;
}

// Both views are set, not only the visible one, so a later style switch finds the item already
// current. Rows that are already current are skipped, so the currentItemChanged handlers only see
// real moves. An identifier that matches no row leaves each view as it is.
void TGalleryWindow::SetCurrentItemId(int id) {
  for (int i = 0; i < m_List->count(); ++i)
    if (m_List->item(i)->data(kIdRole).toInt() == id && m_List->currentRow() != i)
      m_List->setCurrentRow(i);
  for (int i = 0; i < m_Details->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = m_Details->topLevelItem(i);
    if (row->data(0, kIdRole).toInt() == id && m_Details->currentItem() != row)
      m_Details->setCurrentItem(row);
  }
}

void TGalleryWindow::ShowProperties() {
  // With no current item, or an identifier the gallery no longer has, the lookup finds nothing and
  // no dialog opens.
  TGalerPolozka* item = m_Global.Gallery().FindById(CurrentItemId());
  if (!item) return;
  TGalleryItemDialog dialog(*item, DatabaseName(item->Store.SourceDatabaseId), this);
  // The dialog edits the item in place. Only OK marks the gallery modified and rebuilds the lists
  // so the new name shows.
  if (dialog.exec() != QDialog::Accepted) return;
  m_Global.Gallery().Modified = true;
  Refresh();
}

void TGalleryWindow::DeleteCurrent() {
  TGalerie& gallery = m_Global.Gallery();
  const int id = CurrentItemId();
  if (!gallery.FindById(id)) return;
  // Only Yes removes the item; No and Cancel both leave it in place. After removal its identifier
  // is gone, so Refresh leaves nothing current.
  if (UserInteraction().ShowMessage(TMessageKind::Confirmation, TGalerie::kMsgDeleteItem,
                                    mbYes | mbNo | mbCancel) != TModalResult::Yes)
    return;
  gallery.RemoveById(id);
  gallery.Modified = true;
  Refresh();
}

void TGalleryWindow::SavePlacement(const std::filesystem::path& settingsFile) const {
  TSettingsStore store;
  // The existing file is loaded and saved back whole, so its other entries are kept. The geometry
  // is stored as base64 text of saveGeometry's bytes, and the style as its enum integer.
  store.LoadFromFile(settingsFile);
  store.WriteString(kForms, kGeometry, saveGeometry().toBase64().toStdString());
  store.WriteInteger(kForms, kViewStyle, static_cast<int>(m_Style));
  store.SaveToFile(settingsFile);
}

void TGalleryWindow::RestorePlacement(const std::filesystem::path& settingsFile) {
  TSettingsStore store;
  store.LoadFromFile(settingsFile);
  const std::string geometry = store.ReadString(kForms, kGeometry, "");
  // restoreGeometry returns false for unreadable data, so a damaged entry takes the same path as a
  // missing one.
  if (geometry.empty() ||
      !restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)))) {
    // First use: in the frame's bottom-right corner, above its status bar, where it covers
    // neither the menus nor the left of the diagram.
    if (const QWidget* frame = parentWidget()) {
      const QRect area = frame->geometry();
      // For a frame at (0, 0) to (1279, 1023) and a 520×340 window: x = 1279 − 520 − 24 = 735, and
      // y = max(140, 1023 − 340 − 48) = 635. The max keeps the window at least 140 pixels below
      // the top of a small frame.
      move(area.right() - width() - 24, std::max(area.top() + 140, area.bottom() - height() - 48));
    }
  }
  const int style = store.ReadInteger(kForms, kViewStyle, 0);
  // The default 0 means LargeIcons. A stored value outside 0 to 3, such as 7, leaves the current
  // style.
  if (style >= 0 && style <= static_cast<int>(TGalleryView::Details))
    SetViewStyle(static_cast<TGalleryView>(style));
}
