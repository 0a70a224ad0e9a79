#pragma once
// The boxes of the data-flow diagram: TGrShapeDFD, their base, with the four side lists
// of attached flows; TGrProcess (an ellipse with the number text and the name),
// TGrTerminator (a rectangle) and TGrDataStore (a box with bands along the top and the
// bottom). Each holds its model object and the master object it shows (itself unless
// it is a reference to an object of another level).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DataFlowRules.h"
#include "diagram/Canvas.h"
#include "diagram/GrBase.h"

class TGrDataFlow;
class TProcess;
class TTerminator;
class TDataStore;

// Box codes, the kind codes of flow ends.
enum TDfdBoxCode : int { bcProcess = 1, bcTerminator = 2, bcDataStore = 3 };

class TGrShapeDFD : public TGrShapeAbs {
 public:
  using TGrShapeAbs::TGrShapeAbs;

  // Attached flows by side (TSide: left, top, right, bottom).
  std::array<std::vector<TGrDataFlow*>, 4> Sides;

  virtual int BoxCode() const = 0;
  virtual std::int32_t ObjectId() const = 0;
  // The kind and ID a flow end attached here records.
  TDfdEnd End() const { return {BoxCode(), ObjectId()}; }
  virtual bool IsReference() const = 0;
  // The name shown: the master's.
  virtual std::string DisplayName() const = 0;
  virtual std::uint32_t ModelColor() const = 0;
  // The fill: the object's colour, white when printing without colour.
  TGrColor FillColor() const;
  // The point where the i-th of m flows on a side meets the box (spaced 10 apart around
  // the side's middle).
  virtual TPoint ConnectionPoint(int side, int i, int m) const;
  void Recalculate() override;

 protected:
  // The automatic size from the texts; the default size without a canvas.
  virtual TPoint ComputeSize(ICanvas& canvas) = 0;
  // A sole-selected box gets its handle filled black, otherwise the square is cleared to
  // the background; called before and after the figure.
  void PaintSelectionMark(ICanvas& canvas, bool before) const;
  // Places the box from the stored position and manual size, else the default size.
  void PlaceFrom(TPoint position, TPoint correction, TPoint defaultSize);
  // Writes position and manual size back.
  void StoreGeometry(TPoint& position, TPoint& correction) const;
};

// A box of one model object kind.
template <class T, int Kind, int Code>
class TGrDfdBox : public TGrShapeDFD {
 public:
  TGrDfdBox(tgraphcontext& container, T& object, const T* master)
      : TGrShapeDFD(container), m_Object(&object), m_Master(master ? master : &object) {}

  T& Object() const { return *m_Object; }
  const T& Master() const { return *m_Master; }
  int GetKind() const override { return Kind; }
  int BoxCode() const override { return Code; }
  std::int32_t ObjectId() const override { return m_Object->ID; }
  bool IsReference() const override { return m_Object->ParentId != 0; }
  std::string DisplayName() const override { return m_Master->Name; }
  std::uint32_t ModelColor() const override { return m_Object->Color; }

 protected:
  void SaveToModel() override { StoreGeometry(m_Object->Position, m_Object->Correction); }

  T* m_Object;
  const T* m_Master;
};

class TGrProcess : public TGrDfdBox<TProcess, gkProcess, bcProcess> {
 public:
  static constexpr double kInscribed = 1.414213;
  TGrProcess(tgraphcontext& container, TProcess& process, const TProcess* master);
  // Number text, a line break and the name (the name alone for a reference).
  std::string Text() const;
  // The rectangle inscribed in the ellipse, where the text goes.
  TGrRect TextRect() const;
  void Paint(ICanvas& canvas) override;
  TPoint ConnectionPoint(int side, int i, int m) const override;
  std::string GetCaption(int x, int y) const override;

 protected:
  TPoint ComputeSize(ICanvas& canvas) override;
};

class TGrTerminator : public TGrDfdBox<TTerminator, gkTerminator, bcTerminator> {
 public:
  TGrTerminator(tgraphcontext& container, TTerminator& terminator, const TTerminator* master);
  void Paint(ICanvas& canvas) override;
  std::string GetCaption(int x, int y) const override;

 protected:
  TPoint ComputeSize(ICanvas& canvas) override;
};

class TGrDataStore : public TGrDfdBox<TDataStore, gkDataStore, bcDataStore> {
 public:
  // Height of the black bands along the top and the bottom edge.
  static constexpr int kBand = 5;
  TGrDataStore(tgraphcontext& container, TDataStore& store, const TDataStore* master);
  void Paint(ICanvas& canvas) override;
  std::string GetCaption(int x, int y) const override;

 protected:
  TPoint ComputeSize(ICanvas& canvas) override;
};
