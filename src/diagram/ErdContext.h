#pragma once
// TErdContext: the container of one entity-relationship view of a model: the main
// diagram or one submodel, with that view's settings. It builds the shapes from the
// model (positions, sizes, colours, break points and label offsets from the model
// objects on the main diagram, from the placement records on a submodel), computes the
// sides, order and routes of the relationship lines, writes geometry changes back, and
// reloads when a script asks the model's designer to redraw.
//
//   TErdContext view(&measuringCanvas);
//   view.ApplyConfig(global.Config(), global.PageWidth(), global.PageHeight());
//   view.Load(model, 0);                    // the main diagram
//   view.PaintOn(imageCanvas, true);

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/DisplaySettings.h"
#include "core/ModelListener.h"
#include "diagram/graph_lib.h"

class TAttribute;
class TConfig;
class TGREntity;
class TGrRelation;
class TIndex;
class TModel;
class TSubmodel;
class Tsubmod_item;

// The global colours of attribute lines and the switches the diagram reads.
struct TDiagramColors {
  TGrColor PrimaryKey = 0x0000FF;
  TGrColor ForeignKey = 0xFF0000;
  TGrColor PrimaryForeignKey = 0x008000;
  TGrColor MandatoryAttr = 0x000000;
  TGrColor OptionalAttr = 0x808080;
};

class TErdContext : public tgraphcontext, public IModelListener {
 public:
  explicit TErdContext(ICanvas* canvas = nullptr);
  ~TErdContext() override;

  // Colours, the colour-printing and page-visibility switches, the page size and the
  // workspace of 20 x 20 pages.
  void ApplyConfig(const TConfig& config, int pageWidth, int pageHeight);
  void SetPageSize(int pageWidth, int pageHeight);

  // Shows a view: 0 the main diagram, else a submodel's ID. The model's main submodel
  // gives the main diagram's settings (the model's display defaults without one).
  // Raises EVeltrandError for a submodel that does not exist.
  void Load(TModel& model, int submodelId);
  // Rebuilds every shape of the current view from the model.
  void Reload();

  // The kind of diagram shown: the entity-relationship view of the current submodel, or
  // the data-flow level of the model's current process (IdProcess).
  enum class TViewKind { Erd, Dfd };
  TViewKind Kind() const { return m_Kind; }
  // Switches the kind and reloads; nothing when unchanged.
  void SetKind(TViewKind kind);
  // Shows a data-flow level (0 the top): stored as the model's IdProcess.
  void ShowDfdLevel(std::int32_t level);
  std::int32_t DfdLevel() const;
  // Rebuilds the contents and sizes of every shape (the model changed) and relays out.
  void RefreshAll();
  TModel* Model() const { return m_Model; }
  int SubmodelId() const { return m_SubmodelId; }
  // The submodel shown, or none on a main diagram without one.
  TSubmodel* Submodel() const;
  const TDisplaySettings& View() const { return m_View; }
  // Changes a view setting and rebuilds; nothing when unchanged.
  void SetView(const TDisplaySettings& view);

  TDiagramColors Colors;

  // What the shapes read, indexed at load time.
  const std::vector<TAttribute*>& AttributesOf(int entityId) const;
  const std::vector<TIndex*>& IndexesOf(int entityId) const;
  // The data type with its parameters, or the user-defined type's name when shown; ""
  // when the type is unknown (painting never reports).
  std::string TypeTextOf(const TAttribute& attribute) const;
  // The placement record of an object in the shown submodel, or none.
  Tsubmod_item* Placement(int objectType, int objectId) const;
  TGREntity* EntityShape(int entityId) const;
  std::vector<TGREntity*> Entities() const;
  std::vector<TGrRelation*> Relations() const;

  void Relayout() override;
  // Stores each entity's rectangle on the current target in the entity (for image maps).
  void CalcCoordinates() override;
  void Changed(bool flag) override;

  // Model events: a redraw request reloads; a dying model leaves an empty diagram.
  void RefreshDesktop(TModel& model) override;
  void Destroying(TModel& model) override;

 private:
  void ApplyView();
  void IndexModel();
  void CreateShapes();
  void RecalculateAll();

  TModel* m_Model = nullptr;
  int m_SubmodelId = 0;
  TViewKind m_Kind = TViewKind::Erd;
  TDisplaySettings m_View;
  TModelSubscription m_Subscription;
  std::unordered_map<int, std::vector<TAttribute*>> m_Attributes;
  std::unordered_map<int, std::vector<TIndex*>> m_Indexes;
  std::unordered_map<int, TGREntity*> m_EntityShapes;
  // Placement records of the shown submodel by object type and ID.
  std::array<std::unordered_map<int, Tsubmod_item*>, 4> m_Placements;
};
