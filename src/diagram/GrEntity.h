#pragma once
// TGREntity: the box of one entity with its caption, attribute lines (by the view's
// display level and settings) and index list, and the four lists of relationship lines
// attached to its sides. TGrAttribute is one attribute line.

#include <array>
#include <string>
#include <vector>

#include "diagram/Canvas.h"
#include "diagram/GrBase.h"

class TAttribute;
class TEntity;
class TErdContext;
class TGREntity;
class TGrRelation;
class Tsubmod_item;

// Line kinds, which choose the line's colour.
enum TAttributeLineKind : int {
  lkPrimaryKey = 0,
  lkForeignKey = 1,
  lkPrimaryForeignKey = 2,
  lkOptional = 3,
  lkMandatory = 4,
};

class TGrAttribute {
 public:
  const TAttribute* Attribute = nullptr;
  // Role name when not blank, else name.
  std::string DisplayName;
  std::string Name;
  std::string RoleName;
  std::string ColumnName;
  // The whole line when the columns are not aligned.
  std::string Text;
  // The first column when aligned: column name, or display or full role name.
  std::string FirstColumn;
  std::string TypeText;
  // "U", "NN", "UNN" or "".
  std::string Marker;
  // "(PK)", "(PFK)", "(FK)" or "" by the indicator settings.
  std::string KeyMarker;
  // Relative to the box.
  TPoint Position;
  int LineHeight = 0;
  bool IsPrimaryKey = false;
  bool IsForeignKey = false;
  bool HasMarker = false;
  int Kind = lkOptional;
};

// Sides of a box.
enum TSide : int { sdLeft = 0, sdTop = 1, sdRight = 2, sdBottom = 3 };

class TGREntity : public TGrEntityAbs {
 public:
  // placement: the record of the shown submodel, none on the main diagram.
  TGREntity(TErdContext& container, TEntity& entity, Tsubmod_item* placement);

  TEntity& Entity() const { return *m_Entity; }
  Tsubmod_item* Placement() const { return m_Placement; }
  TErdContext& Erd() const;

  std::array<std::vector<TGrRelation*>, 4> Sides;
  std::vector<std::string> IndexNames;
  std::vector<TGrAttribute> Lines;
  std::string Caption;
  int TitleHeight = 0;
  int LineHeight = 0;
  int ContentWidth = 0;
  // Aligned mode: x offsets of the data type, marker and key columns.
  int TypeColumn = 0;
  int MarkerColumn = 0;
  int KeyColumn = 0;

  int GetKind() const override { return gkEntity; }
  // Rebuilds the caption, lines and index names from the model and the view.
  void BuildContent();
  // BuildContent, then the size from the texts (unless sized by hand) and the number of
  // connections on each side.
  void Recalculate() override;
  void Paint(ICanvas& canvas) override;
  // At display level 0 the entity's description; otherwise that of the attribute line
  // under the point, else the entity's.
  std::string GetCaption(int x, int y) const override;
  // The index of the attribute line under the point, or -1.
  int LineAt(int x, int y) const;
  TGrColor FillColor() const;
  TGrColor LineColor(const TGrAttribute& line) const;

 protected:
  void SaveToModel() override;

 private:
  TEntity* m_Entity;
  Tsubmod_item* m_Placement;
};
