#pragma once
// TGrDataFlow: the line of one data flow from its source box to its target box (or a
// free end), through its break points, with an arrowhead at the target, its name as a
// label at the stored offset and small squares on the ends that are not attached.

#include <string>

#include "diagram/Canvas.h"
#include "diagram/GrRelationAbs.h"
#include "diagram/layout/DiagramLayout.h"

class TDataFlow;
class TGrShapeDFD;

class TGrDataFlow : public TGrRelationAbs, public ILayoutShape {
 public:
  // Half the width of the arrowhead and its length.
  static constexpr int kArrowHalfWidth = 3;
  static constexpr int kArrowLength = 8;
  // Half the side of the square marking a free end.
  static constexpr int kFreeEndHalf = 3;

  // master: the flow this one refers to, or none; from/to: the attached boxes, or none.
  TGrDataFlow(tgraphcontext& container, TDataFlow& flow, const TDataFlow* master, TGrShapeDFD* from,
              TGrShapeDFD* to);

  TDataFlow& Flow() const { return *m_Flow; }
  const TDataFlow& Master() const { return *m_Master; }
  TGrShapeDFD* From() const { return m_From; }
  TGrShapeDFD* To() const { return m_To; }

  // Sides of the source and target box (TSide), and the keys ordering them there.
  int FromSide = 2;
  int ToSide = 0;
  double FromSortKey = 1;
  double ToSortKey = 1;

  int GetKind() const override { return gkDataFlow; }
  // The name shown: the master's.
  std::string Label() const;
  // The stored positions of the free ends.
  TPoint FreeFrom() const;
  TPoint FreeTo() const;
  // Puts the route for the two end points (straight through the break points); queues
  // the old and the new area when it changed.
  bool SetRoute(TPoint start, TPoint end);
  void Recalculate() override;
  void Paint(ICanvas& canvas) override;
  // Break points first; then a free source end answers BreakPoints.size() and a free
  // target end BreakPoints.size() + 1.
  int BreakPointAt(int x, int y) const override;
  // Which free end the index names: 0 none, 1 source, 2 target.
  int FreeEndOf(int index) const;
  TGrRect GetLabelRect() const override;
  void InvalidateArea() override;
  TGrRect GetPaintBounds() const override;
  std::string GetCaption(int x, int y) const override;
  TGrColor Color() const;
  // An edge between the end boxes' nodes; a free end adds its own node (80 x 100) whose
  // result becomes the end's stored position. Applying also removes the break points.
  void AddToLayout(TLayoutGraph& graph) override;
  void ApplyLayout(const TLayoutResults& results) override;

 protected:
  void SaveToModel() override;

 private:
  void PaintArrowhead(ICanvas& canvas, TPoint from, TPoint tip) const;

  TDataFlow* m_Flow;
  const TDataFlow* m_Master;
  TGrShapeDFD* m_From;
  TGrShapeDFD* m_To;
  int m_LabelWidth = 0;
  int m_LabelHeight = 0;
};
