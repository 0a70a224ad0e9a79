/*
 * Draws the gallery's small pictures with QPainter and builds the dialog that edits one gallery
 * item. GalleryIcon paints each TGalleryIcon kind onto a transparent square pixmap at the
 * requested size, and the dialog's tree uses it for entity and attribute nodes. The constructor
 * copies the item's name, author and description lines into edit fields and fills the tree from
 * the item's store. Nothing reaches the item until Apply, which the OK button runs before
 * accepting; Cancel leaves the item as it was.
 */
#include "app/gallery/GalleryItemDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/config/Galerie.h"

namespace {

// Two entity boxes with a line between them: a group of objects.
void PaintBox(QPainter& p, QRectF r, bool rounded) {
  // The pen is a fourteenth of the box width but never thinner than one pixel: a 16-pixel icon's
  // box, 12.8 wide, gets 1.0, while a 48-pixel icon's box, 38.4 wide, gets about 2.7.
  p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, r.width() / 14)));
  p.setBrush(QColor(255, 255, 230));
  const qreal radius = rounded ? r.width() / 5 : 0;
  p.drawRoundedRect(r, radius, radius);
  // A line at 32% of the height splits the box into a top band and a body.
  const qreal head = r.top() + r.height() * 0.32;
  p.drawLine(QPointF(r.left(), head), QPointF(r.right(), head));
}

}  // namespace

// Every coordinate is a fraction of size, so one drawing serves both the 16- and the 48-pixel
// icons. The pixmap starts transparent so that only the painted shapes show.
QIcon GalleryIcon(TGalleryIcon kind, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  switch (kind) {
    case TGalleryIcon::Entity:
    case TGalleryIcon::Single:
      PaintBox(p, QRectF(s * 0.1, s * 0.15, s * 0.8, s * 0.7), false);
      break;
    case TGalleryIcon::DependentEntity:
      PaintBox(p, QRectF(s * 0.1, s * 0.15, s * 0.8, s * 0.7), true);
      break;
    // The connector runs from (0.35, 0.35) to (0.7, 0.7) in fractions of the size. That puts its
    // start inside the first box and its end inside the second. Because the boxes are painted
    // after it, they hide both ends and only the middle shows.
    case TGalleryIcon::Group:
      p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, s / 16)));
      p.drawLine(QPointF(s * 0.35, s * 0.35), QPointF(s * 0.7, s * 0.7));
      PaintBox(p, QRectF(s * 0.04, s * 0.06, s * 0.5, s * 0.42), false);
      PaintBox(p, QRectF(s * 0.46, s * 0.52, s * 0.5, s * 0.42), true);
      break;
    case TGalleryIcon::Key:
    case TGalleryIcon::ForeignKey:
    case TGalleryIcon::KeyForeignKey:
    case TGalleryIcon::Attribute: {
      // The designer's default colours of key, foreign-key and plain attribute lines.
      const QColor colour = kind == TGalleryIcon::Key             ? QColor(220, 0, 0)
                            : kind == TGalleryIcon::ForeignKey    ? QColor(0, 0, 220)
                            : kind == TGalleryIcon::KeyForeignKey ? QColor(0, 128, 0)
                                                                  : QColor(128, 128, 128);
      // With no pen, the filled shapes have no outline.
      p.setPen(Qt::NoPen);
      p.setBrush(colour);
      if (kind == TGalleryIcon::Attribute) {
        p.drawEllipse(QRectF(s * 0.3, s * 0.3, s * 0.4, s * 0.4));
      } else {
        // A key: a ring and a bit.
        p.drawEllipse(QRectF(s * 0.08, s * 0.28, s * 0.44, s * 0.44));
        p.drawRect(QRectF(s * 0.45, s * 0.44, s * 0.47, s * 0.13));
        p.drawRect(QRectF(s * 0.75, s * 0.5, s * 0.1, s * 0.22));
        // A white disc painted last, over the ring, leaves the hole of the key's bow.
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(s * 0.2, s * 0.4, s * 0.2, s * 0.2));
      }
      break;
    }
  }
  return QIcon(pixmap);
}

// m_Item is a reference, so the item must outlive the dialog. The database name is shown read-only
// and is never written back.
TGalleryItemDialog::TGalleryItemDialog(TGalerPolozka& item, const QString& databaseName,
                                       QWidget* parent)
    : QDialog(parent), m_Item(item) {
  setWindowTitle(QStringLiteral("Gallery Item"));
  m_Name = new QLineEdit(QString::fromStdString(item.Name), this);
  m_Author = new QLineEdit(QString::fromStdString(item.Author), this);
  m_Database = new QLineEdit(databaseName, this);
  m_Database->setReadOnly(true);
  m_Description = new QPlainTextEdit(this);
  QStringList lines;
  // The item keeps its description as a list of lines. They are joined with newlines for the
  // editor, and Apply splits them again.
  for (const std::string& line : item.Description) lines << QString::fromStdString(line);
  m_Description->setPlainText(lines.join(QLatin1Char('\n')));
  m_Description->setFixedHeight(80);
  m_Description->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_Tree = new QTreeWidget(this);
  m_Tree->setHeaderLabels({QStringLiteral("Entity / Attribute"), QStringLiteral("Physical Name")});
  m_Tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  FillTree();

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Name:"), m_Name);
  form->addRow(QStringLiteral("&Author:"), m_Author);
  form->addRow(QStringLiteral("Database:"), m_Database);
  form->addRow(QStringLiteral("&Description:"), m_Description);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Apply runs before accept so that the item already holds the edits by the time exec returns
  // Accepted.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(m_Tree, 1);
  layout->addWidget(buttons);
  resize(460, 480);
}

// For each entity, all of the store's attributes are scanned and those whose EntityId matches are
// kept, so the cost is entities times attributes. Attributes keep store order under their entity.
// The nested conditional tests PK && fk first, so the plain Key icon is only reached for keys that
// are not foreign keys.
void TGalleryItemDialog::FillTree() {
  const TSchranka& store = m_Item.Store;
  for (const TEntity* e : store.Entities) {
    auto* node = new QTreeWidgetItem(
        m_Tree, {QString::fromStdString(e->Name), QString::fromStdString(e->TableName)});
    node->setIcon(0,
                  GalleryIcon(e->Dependent ? TGalleryIcon::DependentEntity : TGalleryIcon::Entity));
    for (const TAttribute* a : store.Attributes) {
      if (a->EntityId != e->ID) continue;
      auto* child = new QTreeWidgetItem(node, {QString::fromStdString(a->RoleQualifiedName()),
                                               QString::fromStdString(a->ColName)});
      const bool fk = a->IsForeignKey();
      child->setIcon(0, GalleryIcon(a->PK && fk ? TGalleryIcon::KeyForeignKey
                                    : a->PK     ? TGalleryIcon::Key
                                    : fk        ? TGalleryIcon::ForeignKey
                                                : TGalleryIcon::Attribute));
    }
  }
  m_Tree->expandAll();
}

// The description is cleared first so that the item ends with exactly the editor's lines. An empty
// editor gives an empty list rather than one empty line, because splitting "" would yield one
// empty string. Text ending in a newline, such as "a\n", gives {"a", ""}.
void TGalleryItemDialog::Apply() {
  m_Item.Name = m_Name->text().toStdString();
  m_Item.Author = m_Author->text().toStdString();
  m_Item.Description.clear();
  const QString text = m_Description->toPlainText();
  if (!text.isEmpty())
    for (const QString& line : text.split(QLatin1Char('\n')))
      m_Item.Description.push_back(line.toStdString());
}
