#pragma once
// TGrTitle: a placed title stamp: project, model, submodel, author, company, version and
// the two dates, one a row between separators. TGrNote: a note with its lines of text.

#include <string>
#include <vector>

#include "diagram/Canvas.h"
#include "diagram/GrBase.h"

class TErdContext;
class TFreetext;
class TRazitko_item;
class Tsubmod_item;

class TGrTitle : public tgraph_razitko_abs {
 public:
  // placement: the record of the shown submodel, none on the main diagram.
  TGrTitle(TErdContext& container, TRazitko_item& item, Tsubmod_item* placement);

  TRazitko_item& Item() const { return *m_Item; }
  TErdContext& Erd() const;
  // The eight rows, top to bottom.
  std::vector<std::string> Rows() const;

  int GetKind() const override { return gkTitle; }
  void Recalculate() override;
  void Paint(ICanvas& canvas) override;
  bool HitResizeHandle(int x, int y) const override;

 protected:
  void SaveToModel() override;

 private:
  TRazitko_item* m_Item;
  Tsubmod_item* m_Placement;
  std::vector<int> m_RowHeights;
};

class TGrNote : public TGrShapeAbs {
 public:
  TGrNote(TErdContext& container, TFreetext& note, Tsubmod_item* placement);

  TFreetext& Note() const { return *m_Note; }
  TErdContext& Erd() const;

  int GetKind() const override { return gkNote; }
  void Recalculate() override;
  void Paint(ICanvas& canvas) override;
  std::string GetCaption(int x, int y) const override;

 protected:
  void SaveToModel() override;

 private:
  TFreetext* m_Note;
  Tsubmod_item* m_Placement;
};
