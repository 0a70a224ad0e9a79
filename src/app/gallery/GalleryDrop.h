#pragma once
// TGalleryDropTarget: makes a widget (a designer's drawing area) take gallery items
// dragged from the gallery window; a drop reports the item's identifier and the point.

#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

class TGalleryDropTarget : public QObject {
  Q_OBJECT
 public:
  // Installs itself on the widget (which then accepts drops) and lives as its child.
  TGalleryDropTarget(QWidget& target, std::function<void(int itemId, QPoint point)> onDrop);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(int, QPoint)> m_OnDrop;
};
