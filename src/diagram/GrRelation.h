#pragma once
// TGrRelation: the line of one relationship from its parent's box to its child's, with
// its route (orthogonal or straight through break points; a loop for a recursive
// relationship), end marks, cardinality and name label.

#include <string>

#include "diagram/Canvas.h"
#include "diagram/GrRelationAbs.h"

class TErdContext;
class TGREntity;
class TRelace;
class Tsubmod_item;

class TGrRelation : public TGrRelationAbs {
 public:
  // placement: the record of the shown submodel, none on the main diagram.
  TGrRelation(TErdContext& container, TRelace& relation, TGREntity& parent, TGREntity& child,
              Tsubmod_item* placement);

  TRelace& Relation() const { return *m_Relation; }
  TGREntity& Parent() const { return *m_Parent; }
  TGREntity& Child() const { return *m_Child; }
  Tsubmod_item* Placement() const { return m_Placement; }
  TErdContext& Erd() const;
  bool IsRecursive() const { return m_Parent == m_Child; }

  // Sides of the parent and the child (TSide).
  int ParentSide = 2;
  int ChildSide = 0;
  // Keys ordering the connections along the parent's and the child's side.
  double ParentSortKey = 1;
  double ChildSortKey = 1;

  int GetKind() const override { return gkRelation; }
  bool BreakPointsLocked() const override { return IsRecursive(); }
  bool UsesBreakPoints() const override;
  void Recalculate() override;
  void Paint(ICanvas& canvas) override;
  // The route and, when shown, the name label and the cardinality text.
  void InvalidateArea() override;
  TGrRect GetPaintBounds() const override;
  // The name label's rectangle when names are shown.
  TGrRect GetLabelRect() const override;
  bool HitLabel(int x, int y) const override;
  std::string GetCaption(int x, int y) const override;
  // Puts the route P0 .. P4 for the connection points; queues the old and the new area
  // when it changed. Returns whether it changed.
  bool SetRoute(TPoint start, TPoint end);
  // The cardinality text ("" for many) and its rectangle.
  std::string CardinalityText() const;
  TGrRect CardinalityRect() const;
  TGrColor Color() const;

 protected:
  void SaveToModel() override;

 private:
  void PaintEndMark(ICanvas& canvas, TPoint edge, int side, bool optional);
  void PaintCrowsFoot(ICanvas& canvas, TPoint edge, int side);

  TRelace* m_Relation;
  TGREntity* m_Parent;
  TGREntity* m_Child;
  Tsubmod_item* m_Placement;
  int m_LabelWidth = 0;
  int m_LabelHeight = 0;
  int m_CardinalityWidth = 0;
  int m_CardinalityHeight = 0;
};
