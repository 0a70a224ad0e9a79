#pragma once
// The submodel dialog ("Submodel"): name, the checked list of the entities that belong to
// it, the grid and the view settings.

#include <map>

#include "app/dialogs/EditDialogBase.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QSpinBox;
class TModel;
class TSubmodel;

class TSubmodelDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgEmptyName = "Submodel name is empty.";

  TSubmodelDialog(TModel& model, TSubmodel& submodel, QWidget* parent = nullptr);

  QListWidget* EntityList() const { return m_Entities; }

 protected:
  bool Validate() override;
  void Save() override;

 private:
  TModel& m_Model;
  TSubmodel& m_Submodel;
  QLineEdit* m_Name = nullptr;
  QListWidget* m_Entities = nullptr;
  QSpinBox* m_GridX = nullptr;
  QSpinBox* m_GridY = nullptr;
  std::map<const char*, QCheckBox*> m_Flags;
};
