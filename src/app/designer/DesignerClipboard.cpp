/*
 * Moves designer selections between a model, the application-wide store in TGlobal and the system
 * clipboard. CopySelection collects the model objects behind the selected shapes, or behind the
 * current shape when nothing is selected, hands them to the store, and puts DDL text and a picture
 * of the covered area on the system clipboard. CutSelection copies and then deletes. PasteStore
 * inserts the store's contents into the model, reloads the view and selects the pasted entities
 * and notes.
 */
#include "app/designer/DesignerClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <unordered_set>

#include "app/config/glob.h"
#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "core/model.h"
#include "diagram/GrEntity.h"
#include "diagram/GrTitle.h"
#include "diagram/qt/QtCanvas.h"
#include "gen/DDLPreview.h"

namespace {

// The picture of the area the selected shapes cover, at the view's zoom.
QImage SelectionPicture(TDesignerContext& view, const std::vector<TGrBase*>& shapes) {
  // The null image returned here tells CopySelection to leave the picture out.
  if (shapes.empty()) return {};
  TGrRect area = shapes.front()->GetPaintBounds();
  for (const TGrBase* s : shapes) {
    const TGrRect r = s->GetPaintBounds();
    area = {std::min(area.Left, r.Left), std::min(area.Top, r.Top), std::max(area.Right, r.Right),
            std::max(area.Bottom, r.Bottom)};
  }
  // The covered area is widened by 4 on each side, then turned into device coordinates at the
  // view's zoom.
  const TPoint a = view.ToDevice({area.Left - 4, area.Top - 4});
  const TPoint b = view.ToDevice({area.Right + 4, area.Bottom + 4});
  const int width = b.X - a.X, height = b.Y - a.Y;
  // A picture larger than this is of no use on a clipboard.
  if (width <= 0 || height <= 0 || width > 8000 || height > 8000) return {};
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(TQtCanvas::ToQColor(view.BackgroundColor()));
  QPainter painter(&image);
  // The shift puts device point a at the image's top-left corner.
  painter.translate(-a.X, -a.Y);
  TQtCanvas canvas(painter, true);
  ICanvas* own = view.Canvas();
  // The view paints on whatever canvas it holds, so it draws into the image meanwhile and gets its
  // own canvas back afterwards.
  view.SetCanvas(&canvas);
  const TGrRect clip{area.Left - 4, area.Top - 4, area.Right + 4, area.Bottom + 4};
  view.PaintAll(false, &clip);
  view.SetCanvas(own);
  return image;
}

}  // namespace

std::vector<const TBase*> SelectedObjects(TDesignerContext& view) {
  std::vector<TGrBase*> shapes = view.SelectedShapes();
  // With no selection, the shape under the cursor counts as the selection.
  if (shapes.empty() && view.CurrentShape) shapes.push_back(view.CurrentShape);
  std::vector<const TBase*> objects;
  for (TGrBase* s : shapes) {
    // Only entities and notes yield objects; other shapes are skipped.
    if (auto* e = dynamic_cast<TGREntity*>(s))
      objects.push_back(&e->Entity());
    else if (auto* n = dynamic_cast<TGrNote*>(s))
      objects.push_back(&n->Note());
  }
  return objects;
}

std::string SelectionDDL(TDesignerWindow& designer, const std::vector<const TBase*>& objects) {
  TModel& model = designer.Model();
  // Without a database definition no DDL can be made, so the text is empty.
  if (!model.Definition) return {};
  std::string text;
  std::unordered_set<std::int32_t> entities;
  auto append = [&](const std::string& part) {
    if (part.empty()) return;
    if (!text.empty()) text += "\r\n";
    text += part;
  };
  // Entity DDL follows the selection order, then come the relations whose parent and child are
  // both selected, joined by CRLF with empty parts skipped.
  for (const TBase* object : objects)
    if (const auto* e = dynamic_cast<const TEntity*>(object)) {
      entities.insert(e->ID);
      append(PreviewEntityDDL(model, EntityPreviewObjectsOf(model, *e)));
    }
  for (const TRelace* r : model.Relations)
    if (entities.count(r->ParentEntityId) && entities.count(r->ChildEntityId))
      append(PreviewRelationDDL(model, *r));
  return text;
}

bool CopySelection(TDesignerWindow& designer, TGlobal& global) {
  TDesignerContext& view = designer.View();
  const std::vector<const TBase*> objects = SelectedObjects(view);
  if (objects.empty()) return false;
  global.Clipboard().Copy(designer.Model(), objects);

  // The clipboard takes ownership of the data through setMimeData.
  auto* data = new QMimeData;
  try {
    data->setText(QString::fromStdString(SelectionDDL(designer, objects)));
  } catch (const std::exception&) {
    // A template that fails leaves the text out; the store has the objects.
  }
  // Gathered the same way as in SelectedObjects, so the picture shows the copied objects.
  std::vector<TGrBase*> shapes = view.SelectedShapes();
  if (shapes.empty() && view.CurrentShape) shapes.push_back(view.CurrentShape);
  const QImage picture = SelectionPicture(view, shapes);
  if (!picture.isNull()) data->setImageData(picture);
  QApplication::clipboard()->setMimeData(data);
  return true;
}

void CutSelection(TDesignerWindow& designer, TGlobal& global) {
  // Deletion happens only when the copy found something.
  if (!CopySelection(designer, global)) return;
  designer.View().DeleteSelection();
  designer.Panel().viewport()->update();
  emit designer.StateChanged();
}

void PasteStore(TDesignerWindow& designer, TSchranka& store, TGlobal& global, bool rename,
                std::optional<TPoint> at) {
  if (store.Empty()) return;
  TModel& model = designer.Model();
  store.Paste(model, rename, at, &global.Definitions(), &global.UserDefinitions().ConversionMaps);
  TDesignerContext& view = designer.View();
  // The selection points at shapes that the reload frees.
  view.ClearSelection();
  view.CurrentShape = nullptr;
  view.HoverShape = nullptr;
  view.Reload();
  // The reload rebuilt the shapes, so pasted entities are found again by ID.
  for (const TEntity* e : store.PastedEntities)
    if (TGREntity* shape = view.EntityShape(e->ID)) view.Selection().List.push_back(shape);
  std::unordered_set<std::int32_t> notes;
  for (const TFreetext* n : store.PastedNotes) notes.insert(n->ID);
  // Notes have no ID lookup, so all shapes are scanned for the pasted note IDs.
  for (const auto& s : view.Shapes())
    if (auto* n = dynamic_cast<TGrNote*>(s.get()); n && notes.count(n->Note().ID))
      view.Selection().List.push_back(n);
  // Pasted shapes may extend the diagram, so the scroll ranges are recomputed.
  designer.Panel().UpdateScrollRanges();
  designer.Panel().viewport()->update();
  emit designer.StateChanged();
}
