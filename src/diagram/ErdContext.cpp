/*
 * Maintains one diagram view of a model. Load subscribes to the model and picks the view settings.
 * Reload frees the shapes, applies the view and indexes attributes, indexes and this submodel's
 * placements by owner; it then builds either the data-flow level or the stamps, notes, entities
 * and relationships. RefreshAll alternates size recalculation with Relayout twice. Relayout picks
 * a side for each relationship end, orders the ends along each side and spaces them ten units
 * apart. Model events reload the view, or empty it when the model dies.
 */
#include "diagram/ErdContext.h"

#include <algorithm>
#include <cmath>

#include "app/config/config.h"
#include "core/Attribute.h"
#include "core/DataTypeRules.h"
#include "core/DictType.h"
#include "core/Entity.h"
#include "core/Freetext.h"
#include "core/Index.h"
#include "core/RazitkoItem.h"
#include "core/Relace.h"
#include "core/SubmodItem.h"
#include "core/Submodel.h"
#include "core/model.h"
#include "diagram/GrEntity.h"
#include "diagram/GrRelation.h"
#include "diagram/GrTitle.h"
#include "diagram/dfd/DfdLevel.h"
#include "platform/VeltrandError.h"

namespace {

// Shared empty lists returned by reference for entities without attributes or indexes;
// namespace-scope storage keeps the references valid for every caller.
const std::vector<TAttribute*> kNoAttributes;
const std::vector<TIndex*> kNoIndexes;

// Midpoints use integer halves: a 101-wide box at X 0 has its top midpoint at X 50.
TPoint SideMidpoint(const TGrBase& box, int side) {
  switch (side) {
    case sdLeft:
      return {box.X, box.Y + box.Height / 2};
    case sdTop:
      return {box.X + box.Width / 2, box.Y};
    case sdRight:
      return {box.X + box.Width, box.Y + box.Height / 2};
    default:
      return {box.X + box.Width / 2, box.Y + box.Height};
  }
}

// The side whose midpoint lies nearest (in whole units); ties go to the first of left,
// top, right, bottom.
int NearestSide(const TGrBase& box, TPoint p) {
  int best = sdLeft;
  long bestDistance = -1;
  for (int side = sdLeft; side <= sdBottom; ++side) {
    const TPoint m = SideMidpoint(box, side);
    // For a 100 by 50 box at the origin and point (0, 0), the left midpoint (0, 25) is 25 away and
    // the top one (50, 0) is 50, so left wins.
    const long d = std::lround(std::hypot(static_cast<double>(m.X - p.X), m.Y - p.Y));
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = side;
    }
  }
  return best;
}

// The point a connection of the i-th of m relationships takes on a side.
TPoint ConnectionPoint(const TGrBase& box, int side, int i, int m) {
  const bool vertical = side == sdLeft || side == sdRight;
  const int length = vertical ? box.Height : box.Width;
  // Connections form a block spaced ten units apart, centred on the side. On a side 100 long with
  // m = 3, offsets are (100 - 20) / 2 = 40, then 50 and 60; with m = 1 the single one sits at the
  // middle.
  const int offset = (length - 10 * (m - 1)) / 2 + 10 * i;
  switch (side) {
    case sdLeft:
      return {box.X, box.Y + offset};
    case sdTop:
      return {box.X + offset, box.Y};
    case sdRight:
      return {box.X + box.Width, box.Y + offset};
    default:
      return {box.X + offset, box.Y + box.Height};
  }
}

}  // namespace

TErdContext::TErdContext(ICanvas* canvas) : tgraphcontext(canvas) {}

TErdContext::~TErdContext() {
  // The shapes refer to the model's objects; free them before the subscription ends.
  ClearAll();
}

void TErdContext::ApplyConfig(const TConfig& config, int pageWidth, int pageHeight) {
  Colors.PrimaryKey = config.ColorPrimaryKey();
  Colors.ForeignKey = config.ColorForeignKey();
  Colors.PrimaryForeignKey = config.ColorPrimaryForeignKey();
  Colors.MandatoryAttr = config.ColorMandatoryAttr();
  Colors.OptionalAttr = config.ColorOptionalAttr();
  ColorPrinting = config.PrintColor();
  PageVisible = config.PageVisible();
  SetPageSize(pageWidth, pageHeight);
}

void TErdContext::SetPageSize(int pageWidth, int pageHeight) {
  // A non-positive size falls back to 750 by 1000; the workspace is always twenty pages each way.
  PageWidth = pageWidth > 0 ? pageWidth : 750;
  PageHeight = pageHeight > 0 ? pageHeight : 1000;
  WorkspaceWidth = 20 * PageWidth;
  WorkspaceHeight = 20 * PageHeight;
}

TSubmodel* TErdContext::Submodel() const {
  // Looked up on every call by ID, so a submodel removed from the model yields none rather than a
  // stale pointer.
  return m_Model ? m_Model->Submodels.FindById(m_SubmodelId) : nullptr;
}

void TErdContext::Load(TModel& model, int submodelId) {
  const TSubmodel* submodel = model.Submodels.FindById(submodelId);
  // ID 0 is accepted without a submodel record; the main diagram then uses the model's own display
  // settings.
  if (!submodel && submodelId != 0)
    throw EVeltrandError("The model has no submodel with ID " + std::to_string(submodelId));
  // Switching to another model frees the old shapes before subscribing to the new one; reloading
  // the same model keeps its subscription.
  if (m_Model != &model) {
    ClearAll();
    m_Subscription = model.Subscribe(*this);
  }
  m_Model = &model;
  m_SubmodelId = submodelId;
  m_View = submodel ? submodel->Display : model.Display;
  Reload();
}

void TErdContext::SetView(const TDisplaySettings& view) {
  if (view == m_View) return;
  m_View = view;
  // The change is written into the submodel so it stays with the model; with no submodel record it
  // lives only in this view.
  if (TSubmodel* submodel = Submodel()) submodel->Display = view;
  Reload();
}

void TErdContext::ApplyView() {
  Font = m_View.Font;
  // A zoom of 0 or less counts as unset and falls back to 100.
  SetZoom(m_View.Zoom > 0 ? m_View.Zoom : 100);
  GridSizeX = m_View.GridSizeX;
  GridSizeY = m_View.GridSizeY;
  GridStepX = GridStep(GridSizeX);
  GridStepY = GridStep(GridSizeY);
  SnapToGrid = m_View.SnapToGrid;
  ShowGrid = m_View.DisplayGrid;
  Shadow = m_View.Shadow;
  Background = m_View.Color;
}

void TErdContext::IndexModel() {
  m_Attributes.clear();
  m_Indexes.clear();
  // All lookups are emptied before the null check, so a context without a model answers with empty
  // lists.
  for (auto& placements : m_Placements) placements.clear();
  if (!m_Model) return;
  for (TAttribute* a : m_Model->Attributes) m_Attributes[a->EntityId].push_back(a);
  for (TIndex* index : m_Model->Indexes) m_Indexes[index->EntityId].push_back(index);
  for (Tsubmod_item* item : m_Model->SubmodItems) {
    // Records of other submodels and object types beyond otRelationship are skipped; emplace keeps
    // the first record when an object is placed twice.
    if (item->SubmodelId != m_SubmodelId || item->ObjectType > otRelationship) continue;
    m_Placements[item->ObjectType].emplace(item->ObjectId, item);
  }
}

const std::vector<TAttribute*>& TErdContext::AttributesOf(int entityId) const {
  auto it = m_Attributes.find(entityId);
  return it == m_Attributes.end() ? kNoAttributes : it->second;
}

const std::vector<TIndex*>& TErdContext::IndexesOf(int entityId) const {
  auto it = m_Indexes.find(entityId);
  return it == m_Indexes.end() ? kNoIndexes : it->second;
}

std::string TErdContext::TypeTextOf(const TAttribute& attribute) const {
  if (!m_Model) return {};
  const TDictType* dict = DictTypeOf(*m_Model, attribute);
  // A user-defined type shows its own name when the view asks for it; otherwise its base data type
  // is shown, with the dictionary's length and decimals in place of the attribute's.
  if (dict && m_View.DisplayUserType) return dict->Name;
  if (!m_Model->Definition) return {};
  const TDataType* type =
      m_Model->Definition->DataTypes().FindById(dict ? dict->DataTypeId : attribute.DataTypeId);
  if (!type) return {};
  return dict ? TypeText(*type, dict->Length, dict->Decimal)
              : TypeText(*type, attribute.Length, attribute.Decimal);
}

Tsubmod_item* TErdContext::Placement(int objectType, int objectId) const {
  if (objectType < 0 || objectType > otRelationship) return nullptr;
  const auto& placements = m_Placements[static_cast<std::size_t>(objectType)];
  auto it = placements.find(objectId);
  return it == placements.end() ? nullptr : it->second;
}

TGREntity* TErdContext::EntityShape(int entityId) const {
  auto it = m_EntityShapes.find(entityId);
  return it == m_EntityShapes.end() ? nullptr : it->second;
}

std::vector<TGREntity*> TErdContext::Entities() const {
  std::vector<TGREntity*> all;
  for (const auto& shape : Shapes())
    if (shape->GetKind() == gkEntity) all.push_back(static_cast<TGREntity*>(shape.get()));
  return all;
}

std::vector<TGrRelation*> TErdContext::Relations() const {
  std::vector<TGrRelation*> all;
  for (const auto& line : Lines())
    if (line->GetKind() == gkRelation) all.push_back(static_cast<TGrRelation*>(line.get()));
  return all;
}

void TErdContext::CreateShapes() {
  TModel& model = *m_Model;
  // On the main diagram every object is drawn from its own fields with no placement; on a submodel
  // only objects with a placement record appear.
  const bool main = m_SubmodelId == 0;
  for (TRazitko_item* item : model.Stamps) {
    Tsubmod_item* placement = Placement(otStamp, item->ID);
    if (main || placement) Adopt(std::make_unique<TGrTitle>(*this, *item, placement));
  }
  for (TFreetext* note : model.FreeTexts) {
    Tsubmod_item* placement = Placement(otFreeText, note->ID);
    if (main || placement) Adopt(std::make_unique<TGrNote>(*this, *note, placement));
  }
  // Entities are created before relationships because each line needs both end shapes from
  // m_EntityShapes.
  for (TEntity* entity : model.Entities) {
    Tsubmod_item* placement = main ? nullptr : Placement(otEntity, entity->ID);
    if (!main && !placement) continue;
    m_EntityShapes[entity->ID] = &Adopt(std::make_unique<TGREntity>(*this, *entity, placement));
  }
  for (TRelace* relation : model.Relations) {
    Tsubmod_item* placement = main ? nullptr : Placement(otRelationship, relation->ID);
    if (!main && !placement) continue;
    TGREntity* parent = EntityShape(relation->ParentEntityId);
    TGREntity* child = EntityShape(relation->ChildEntityId);
    // A relationship whose parent or child entity is not shown is skipped instead of being drawn
    // to nowhere.
    if (!parent || !child) continue;
    Adopt(std::make_unique<TGrRelation>(*this, *relation, *parent, *child, placement));
  }
}

void TErdContext::RecalculateAll() {
  // The font is set first so text measured during Recalculate uses the view's font.
  if (Canvas()) Canvas()->SetFont(Font);
  for (const auto& line : Lines()) line->Recalculate();
  for (const auto& shape : Shapes()) shape->Recalculate();
}

void TErdContext::Reload() {
  ClearAll();
  // ClearAll freed the shapes, so the entity lookup is emptied with them rather than left pointing
  // at freed shapes.
  m_EntityShapes.clear();
  ApplyView();
  IndexModel();
  if (!m_Model) return;
  if (m_Kind == TViewKind::Dfd)
    BuildDfdLevel(*this, *m_Model, m_Model->IdProcess);
  else
    CreateShapes();
  RefreshAll();
}

void TErdContext::SetKind(TViewKind kind) {
  if (kind == m_Kind) return;
  m_Kind = kind;
  Reload();
}

void TErdContext::ShowDfdLevel(std::int32_t level) {
  // The kind is set directly instead of through SetKind, so the level change always reloads even
  // when data flow is already shown.
  m_Kind = TViewKind::Dfd;
  if (m_Model) m_Model->IdProcess = level;
  Reload();
}

std::int32_t TErdContext::DfdLevel() const {
  return m_Model ? m_Model->IdProcess : 0;
}

void TErdContext::RefreshAll() {
  // Sizes depend on the connections per side and the sides on the sizes: the second
  // round settles both.
  RecalculateAll();
  Relayout();
  RecalculateAll();
  Relayout();
  NeedsRelayout = false;
  // Pending updates are discarded because the whole target is invalidated anyway.
  UpdateList().Clear();
  if (RepaintTarget()) RepaintTarget()->InvalidateAll();
}

void TErdContext::Relayout() {
  if (m_Kind == TViewKind::Dfd) {
    RouteDataFlows(*this);
    return;
  }
  const std::vector<TGrRelation*> relations = Relations();
  for (TGrRelation* r : relations) {
    TGREntity& parent = r->Parent();
    TGREntity& child = r->Child();
    // A recursive relationship always leaves the right side and enters the bottom of the same box.
    if (r->IsRecursive()) {
      r->ParentSide = sdRight;
      r->ChildSide = sdBottom;
    } else if (r->UsesBreakPoints() && !r->BreakPoints.empty()) {
      r->ParentSide = NearestSide(parent, r->BreakPoints.front());
      r->ChildSide = NearestSide(child, r->BreakPoints.back());
    } else {
      const TPoint pc = parent.GetCenter(), cc = child.GetCenter();
      const int dx = cc.X - pc.X, dy = cc.Y - pc.Y;
      // The dominant axis between the centres decides. A child 200 right and 50 below gives dx
      // 200, dy 50, so the parent uses its right side and the child its left. Equal offsets fall
      // to vertical, and dx = dy = 0 gives parent bottom, child top.
      if (std::abs(dy) < std::abs(dx)) {
        r->ParentSide = dx < 0 ? sdLeft : sdRight;
        r->ChildSide = dx < 0 ? sdRight : sdLeft;
      } else {
        r->ParentSide = dy >= 0 ? sdBottom : sdTop;
        r->ChildSide = dy >= 0 ? sdTop : sdBottom;
      }
    }
  }
  // Side lists are rebuilt on every pass; a recursive relationship lands twice on its entity, once
  // on the right and once on the bottom.
  for (TGREntity* e : Entities())
    for (auto& side : e->Sides) side.clear();
  for (TGrRelation* r : relations) {
    r->Parent().Sides[static_cast<std::size_t>(r->ParentSide)].push_back(r);
    r->Child().Sides[static_cast<std::size_t>(r->ChildSide)].push_back(r);
  }

  struct TEnds {
    TPoint Start, End;
  };
  std::unordered_map<TGrRelation*, TEnds> ends;
  ends.reserve(relations.size());
  for (TGREntity* e : Entities()) {
    const TPoint centre = e->GetCenter();
    for (int side = sdLeft; side <= sdBottom; ++side) {
      auto& list = e->Sides[static_cast<std::size_t>(side)];
      // Whether this side holds the relationship's parent end.
      auto isParentEnd = [&](const TGrRelation* r) {
        // Parent and child are the same entity for a recursive line, so only the side tells its
        // two ends apart.
        return r->IsRecursive() ? side == sdRight : &r->Parent() == e && r->ParentSide == side;
      };
      if (list.size() >= 2) {
        auto key = [&](const TGrRelation* r) {
          const bool parentEnd = isParentEnd(r);
          TPoint other;
          if (r->UsesBreakPoints() && !r->BreakPoints.empty())
            other = parentEnd ? r->BreakPoints.front() : r->BreakPoints.back();
          else
            other = parentEnd ? r->Child().GetCenter() : r->Parent().GetCenter();
          const double dx = other.X - centre.X, dy = other.Y - centre.Y;
          // The key is the slope toward the far end plus 1, with dx 0 counting as slope 0. On the
          // right side, a far end at dx 100, dy -50 gives -0.5 + 1 = 0.5, which sorts before a key
          // of 1.5 and so sits nearer the top.
          if (side == sdLeft || side == sdRight) return dx == 0 ? 1.0 : dy / dx + 1;
          return dy == 0 ? 1.0 : dx / dy + 1;
        };
        std::vector<std::pair<double, TGrRelation*>> keyed;
        keyed.reserve(list.size());
        for (TGrRelation* r : list) {
          const double k = key(r);
          (isParentEnd(r) ? r->ParentSortKey : r->ChildSortKey) = k;
          keyed.emplace_back(k, r);
        }
        // Left and top sort descending while right and bottom sort ascending; stable_sort keeps
        // the list order for equal keys.
        const bool descending = side == sdLeft || side == sdTop;
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
          return descending ? a.first > b.first : a.first < b.first;
        });
        for (std::size_t i = 0; i < list.size(); ++i) list[i] = keyed[i].second;
      }
      const int m = static_cast<int>(list.size());
      for (int i = 0; i < m; ++i) {
        TGrRelation* r = list[static_cast<std::size_t>(i)];
        const TPoint p = ConnectionPoint(*e, side, i, m);
        // ends[r] is default-constructed on first use, and the relationship's two ends are filled
        // in by the passes over its two sides.
        if (isParentEnd(r))
          ends[r].Start = p;
        else
          ends[r].End = p;
      }
    }
  }
  // Routes are set only after every side is ordered, since a line's two ends are placed in
  // different entities' passes.
  for (TGrRelation* r : relations) {
    const TEnds& e = ends[r];
    r->SetRoute(e.Start, e.End);
  }
}

void TErdContext::CalcCoordinates() {
  // Extents below 1 are clamped so the scale never divides by zero.
  const double fx = static_cast<double>(ViewportExtX) / std::max(WindowExtX, 1);
  const double fy = static_cast<double>(ViewportExtY) / std::max(WindowExtY, 1);
  // The offset shifts boxes onto the current page. With a 750-wide page, scale 1.5 and PageColumn
  // 2, ox is 1125, so an entity at X 1200 gets Left 1800 - 1125 = 675.
  const long ox = std::lrint(PageWidth * fx) * (PageColumn - 1);
  const long oy = std::lrint(PageHeight * fy) * (PageRow - 1);
  for (TGREntity* e : Entities()) {
    TRect& box = e->Entity().Box;
    // Each edge is rounded on its own, so Right - Left can differ by one from the rounded width.
    box.Left = static_cast<int>(std::lrint(fx * e->X) - ox);
    box.Top = static_cast<int>(std::lrint(fy * e->Y) - oy);
    box.Right = static_cast<int>(std::lrint(fx * (e->X + e->Width)) - ox);
    box.Bottom = static_cast<int>(std::lrint(fy * (e->Y + e->Height)) - oy);
  }
}

void TErdContext::Changed(bool flag) {
  // Only a true flag marks the model modified; false never clears it.
  if (flag && m_Model) m_Model->SetModified(true);
}

void TErdContext::RefreshDesktop(TModel&) {
  Reload();
}

void TErdContext::Destroying(TModel&) {
  // Shapes and the entity lookup go before the model pointer is dropped; IndexModel then empties
  // every lookup, since no model is left.
  ClearAll();
  m_EntityShapes.clear();
  m_Model = nullptr;
  IndexModel();
}
