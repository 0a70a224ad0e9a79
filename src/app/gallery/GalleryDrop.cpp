/*
 * Makes a widget accept gallery items dropped on it. The filter object is owned by the widget,
 * turns drops on for it and watches its events. A drag carrying the gallery format is accepted as
 * a copy. A drop whose data reads as an integer passes that id and the drop point to the callback,
 * while other events go on to the widget.
 */
#include "app/gallery/GalleryDrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "app/gallery/GalleryWindow.h"

TGalleryDropTarget::TGalleryDropTarget(QWidget& target, std::function<void(int, QPoint)> onDrop)
    : QObject(&target), m_OnDrop(std::move(onDrop)) {
  target.setAcceptDrops(true);
  target.installEventFilter(this);
}

bool TGalleryDropTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      if (!e->mimeData()->hasFormat(QString::fromLatin1(kGalleryItemMime))) break;
      e->setDropAction(Qt::CopyAction);
      e->accept();
      return true;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      const QByteArray data = e->mimeData()->data(QString::fromLatin1(kGalleryItemMime));
      if (data.isEmpty()) break;
      bool ok = false;
      const int id = data.toInt(&ok);
      // Data such as "12" gives id 12; non-numeric data leaves the drop unhandled here.
      if (!ok) break;
      e->setDropAction(Qt::CopyAction);
      e->accept();
      if (m_OnDrop) m_OnDrop(id, e->position().toPoint());
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
