#pragma once
// Users and roles of the model with their permissions: the users and roles in a tree,
// add, rename and delete, the roles a user belongs to, and the grants of the chosen user
// or role on each entity (select, insert, update, delete, references). Changes reach the
// model at once; the dialog closes with "Close".

#include <functional>
#include <optional>

#include "app/dialogs/EditDialogBase.h"

class QCheckBox;
class QListWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TModel;

class TUsersDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgDelete = "Are you sure you want to delete %s ?";
  // Owner types of the grants.
  static constexpr std::uint8_t kOwnerUser = 0;
  static constexpr std::uint8_t kOwnerRole = 1;

  TUsersDialog(TModel& model, QWidget* parent = nullptr);

  QTreeWidget* Owners() const { return m_Owners; }
  QTableWidget* Permissions() const { return m_Permissions; }
  QListWidget* Roles() const { return m_Roles; }
  // Commands as the buttons run them.
  void AddUser();
  void AddRole();
  void RenameCurrent();
  void DeleteCurrent();
  // Selects a user or role by owner type and ID.
  bool Select(std::uint8_t ownerType, std::int32_t id);

 private:
  void Fill();
  void ShowOwner();
  void PermissionChanged(int row, int column);
  void RoleToggled(int row);

  TModel& m_Model;
  QTreeWidget* m_Owners = nullptr;
  QTableWidget* m_Permissions = nullptr;
  QListWidget* m_Roles = nullptr;
  QCheckBox* m_Generate = nullptr;
  bool m_Filling = false;
};
