/*
 * Paints each icon at run time onto a transparent 24-pixel antialiased pixmap, through one helper
 * that takes a drawing function. The three relationship tools share one picture of two boxes
 * joined by a bent line; they differ only in the line's style and in whether a crow's foot ends
 * it. The other tools and the four alignment icons draw their own shapes. Nothing is cached, so
 * each call paints a new pixmap.
 */
#include "app/frame/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "app/designer/DesignerContext.h"

namespace {

constexpr int kSize = 24;

// The pixmap is cleared to transparent first, so only the drawn strokes show around the shape.
QIcon Draw(const std::function<void(QPainter&)>& paint) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  paint(p);
  return QIcon(pixmap);
}

// An entity box is white with a line drawn 4 pixels below the top edge to mark off its title.
void Box(QPainter& p, const QRectF& r) {
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(Qt::white);
  p.drawRect(r);
  p.drawLine(QPointF(r.left(), r.top() + 4), QPointF(r.right(), r.top() + 4));
}

// The upper-left box sits at (1.5,1.5) and the lower-right box at (14.5,14.5). The line leaves the
// first box's right side at y=6, runs to x=18 and then drops to the second box's top at y=14.5.
// The crow's foot fans out from (18,11) to both sides of that end point and is always drawn solid.
QIcon Connection(Qt::PenStyle style, bool crowFoot) {
  return Draw([=](QPainter& p) {
    Box(p, QRectF(1.5, 1.5, 8, 8));
    Box(p, QRectF(14.5, 14.5, 8, 8));
    p.setPen(QPen(QColor(0x20, 0x40, 0xA0), 1.6, style));
    p.drawLine(QPointF(9.5, 6), QPointF(18, 6));
    p.drawLine(QPointF(18, 6), QPointF(18, 14.5));
    if (crowFoot) {
      p.setPen(QPen(QColor(0x20, 0x40, 0xA0), 1.4));
      p.drawLine(QPointF(18, 11), QPointF(15, 14.5));
      p.drawLine(QPointF(18, 11), QPointF(21, 14.5));
    }
  });
}

}  // namespace

QIcon ToolIcon(int mode) {
  switch (mode) {
    case tmPointer:
      return Draw([](QPainter& p) {
        QPainterPath arrow;
        arrow.moveTo(7, 3);
        arrow.lineTo(7, 19);
        arrow.lineTo(11, 15);
        arrow.lineTo(14, 21);
        arrow.lineTo(16.5, 20);
        arrow.lineTo(13.5, 14);
        arrow.lineTo(19, 14);
        arrow.closeSubpath();
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawPath(arrow);
      });
    case tmEntity:
      return Draw([](QPainter& p) {
        Box(p, QRectF(3.5, 4.5, 17, 15));
        p.setPen(QPen(Qt::red, 1));
        p.drawLine(QPointF(6, 12), QPointF(14, 12));
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(6, 16), QPointF(16, 16));
      });
    // Identifying is a solid line and non-identifying a dashed one, both ending in a crow's foot;
    // informative is dotted with no crow's foot.
    case tmIdentifying:
      return Connection(Qt::SolidLine, true);
    case tmNonIdentifying:
      return Connection(Qt::DashLine, true);
    case tmInformative:
      return Connection(Qt::DotLine, false);
    // Two upper boxes are each joined to one box below them.
    case tmManyToMany:
      return Draw([](QPainter& p) {
        Box(p, QRectF(1.5, 1.5, 7, 7));
        Box(p, QRectF(15.5, 1.5, 7, 7));
        Box(p, QRectF(8.5, 15.5, 7, 7));
        p.setPen(QPen(QColor(0x20, 0x40, 0xA0), 1.6));
        p.drawLine(QPointF(5, 8.5), QPointF(10, 15.5));
        p.drawLine(QPointF(19, 8.5), QPointF(14, 15.5));
      });
    // A dashed line leaves the box's right side, climbs above the box and comes back down into its
    // top, looping back to the same box.
    case tmSelf:
      return Draw([](QPainter& p) {
        Box(p, QRectF(2.5, 8.5, 11, 11));
        p.setPen(QPen(QColor(0x20, 0x40, 0xA0), 1.6, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(13.5, 12), QPointF(20, 12));
        p.drawLine(QPointF(20, 12), QPointF(20, 4));
        p.drawLine(QPointF(20, 4), QPointF(8, 4));
        p.drawLine(QPointF(8, 4), QPointF(8, 8.5));
      });
    case tmStamp:
      return Draw([](QPainter& p) {
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 6.5, 19, 13));
        p.drawLine(QPointF(2.5, 11), QPointF(21.5, 11));
        p.drawLine(QPointF(2.5, 15.5), QPointF(21.5, 15.5));
        p.drawLine(QPointF(11, 11), QPointF(11, 19.5));
      });
    // The path cuts the top-right corner from (15.5,3.5) to (19.5,7.5) to show a folded page, and
    // four grey lines stand for text.
    case tmNote:
      return Draw([](QPainter& p) {
        QPainterPath note;
        note.moveTo(4.5, 3.5);
        note.lineTo(15.5, 3.5);
        note.lineTo(19.5, 7.5);
        note.lineTo(19.5, 20.5);
        note.lineTo(4.5, 20.5);
        note.closeSubpath();
        p.setPen(QPen(Qt::black, 1.2));
        p.setBrush(QColor(0xFF, 0xF8, 0xC0));
        p.drawPath(note);
        p.setPen(QPen(Qt::darkGray, 1));
        for (int y : {9, 12, 15, 18}) p.drawLine(QPointF(7, y), QPointF(17, y));
      });
    default:
      return {};
  }
}

QIcon AlignIcon(int side) {
  return Draw([side](QPainter& p) {
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(QColor(0xD0, 0xE0, 0xF8));
    // Sides 0 and 1 draw a vertical edge at x=3.5 or x=20.5 with two bars set against it. Any
    // other side draws a horizontal edge, and only side 2 puts it at the top, so a value such as 5
    // draws as bottoms.
    const bool vertical = side < 2;
    if (vertical) {
      const bool left = side == 0;
      const qreal edge = left ? 3.5 : 20.5;
      p.drawRect(left ? QRectF(4, 5, 14, 5) : QRectF(6, 5, 14, 5));
      p.drawRect(left ? QRectF(4, 14, 9, 5) : QRectF(11, 14, 9, 5));
      p.setPen(QPen(Qt::red, 1.4));
      p.drawLine(QPointF(edge, 2), QPointF(edge, 22));
    } else {
      const bool top = side == 2;
      const qreal edge = top ? 3.5 : 20.5;
      p.drawRect(top ? QRectF(5, 4, 5, 14) : QRectF(5, 6, 5, 14));
      p.drawRect(top ? QRectF(14, 4, 5, 9) : QRectF(14, 11, 5, 9));
      p.setPen(QPen(Qt::red, 1.4));
      p.drawLine(QPointF(2, edge), QPointF(22, edge));
    }
  });
}
