/*
 * Edits the model's users and roles, their per-entity permissions and the user-to-role
 * memberships. The left tree has a Users and a Roles heading whose children carry owner type and
 * ID. Choosing one makes ShowOwner rebuild the Generate switch, a grid with one row per entity and
 * five grant columns, and for users a checkable role list. Each check or toggle writes straight
 * into the model and marks it modified, while m_Filling suppresses the signals the dialog causes
 * itself. Add, rename and delete also change the model at once.
 */
#include "app/dialogs/UsersDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Entity.h"
#include "core/User.h"
#include "core/UserPermiss.h"
#include "core/UserRole.h"
#include "core/UserRoleUser.h"
#include "core/model.h"
#include "platform/Format.h"
#include "platform/UserInteraction.h"

namespace {

// Tree item data roles. Headings set only kIdRole, to -1, so the ID check tells headings from
// owners.
constexpr int kTypeRole = Qt::UserRole;
constexpr int kIdRole = Qt::UserRole + 1;

// The grant columns in the order shown.
constexpr bool TUserPermiss::*kRights[] = {&TUserPermiss::Select, &TUserPermiss::Insert,
                                           &TUserPermiss::Update, &TUserPermiss::Delete,
                                           &TUserPermiss::DRI};

}  // namespace

TUsersDialog::TUsersDialog(TModel& model, QWidget* parent)
    : TEditDialogBase(QStringLiteral("Users and Roles"), parent), m_Model(model) {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(QStringLiteral("Users and roles"), layout);
  auto* splitter = new QSplitter(page);
  auto* left = new QWidget(splitter);
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  m_Owners = new QTreeWidget(left);
  m_Owners->setObjectName(QStringLiteral("owners"));
  m_Owners->setHeaderHidden(true);
  leftLayout->addWidget(m_Owners, 1);
  auto* buttons = new QGridLayout;
  auto button = [&](const char* text, const char* name, int r, int c) {
    auto* b = new QPushButton(QString::fromLatin1(text), left);
    b->setObjectName(QString::fromLatin1(name));
    buttons->addWidget(b, r, c);
    return b;
  };
  connect(button("Add &user", "addUser", 0, 0), &QPushButton::clicked, this, [this] { AddUser(); });
  connect(button("Add r&ole", "addRole", 0, 1), &QPushButton::clicked, this, [this] { AddRole(); });
  connect(button("&Rename", "rename", 1, 0), &QPushButton::clicked, this,
          [this] { RenameCurrent(); });
  connect(button("&Delete", "delete", 1, 1), &QPushButton::clicked, this,
          [this] { DeleteCurrent(); });
  leftLayout->addLayout(buttons);

  auto* right = new QWidget(splitter);
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  m_Generate = new QCheckBox(QStringLiteral("&Generate"), right);
  m_Generate->setObjectName(QStringLiteral("generate"));
  rightLayout->addWidget(m_Generate);
  auto* permissionsLabel = new QLabel(QStringLiteral("&Permissions"), right);
  rightLayout->addWidget(permissionsLabel);
  m_Permissions = new QTableWidget(0, 5, right);
  permissionsLabel->setBuddy(m_Permissions);
  m_Permissions->setObjectName(QStringLiteral("permissions"));
  m_Permissions->setHorizontalHeaderLabels({QStringLiteral("Select"), QStringLiteral("Insert"),
                                            QStringLiteral("Update"), QStringLiteral("Delete"),
                                            QStringLiteral("References")});
  m_Permissions->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  rightLayout->addWidget(m_Permissions, 2);
  rightLayout->addWidget(new QLabel(QStringLiteral("Member of roles"), right));
  m_Roles = new QListWidget(right);
  m_Roles->setObjectName(QStringLiteral("memberOf"));
  rightLayout->addWidget(m_Roles, 1);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({200, 480});
  layout->addWidget(splitter);

  // Switching owner only reloads the right side; no confirmation is needed because edits are
  // already in the model.
  connect(m_Owners, &QTreeWidget::currentItemChanged, this, [this] {
    if (!m_Filling) ShowOwner();
  });
  // itemChanged also fires while ShowOwner creates the cells, hence the m_Filling check.
  connect(m_Permissions, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (!m_Filling) PermissionChanged(item->row(), item->column());
  });
  connect(m_Roles, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (!m_Filling) RoleToggled(m_Roles->row(item));
  });
  // Writes Generate to whichever user or role is current, and marks the model modified even if
  // that ID is not found.
  connect(m_Generate, &QCheckBox::toggled, this, [this](bool on) {
    if (m_Filling || !m_Owners->currentItem()) return;
    const std::int32_t id = m_Owners->currentItem()->data(0, kIdRole).toInt();
    if (m_Owners->currentItem()->data(0, kTypeRole).toInt() == kOwnerUser) {
      if (TUser* u = m_Model.Users.FindById(id)) u->Generate = on;
    } else if (TUserRole* r = m_Model.UserRoles.FindById(id)) {
      r->Generate = on;
    }
    m_Model.SetModified(true);
  });
  OkBecomesClose();
  Fill();
  // Starts with the first user selected. With no users, Select looks for ID 0, which matches only
  // if a user has that ID.
  Select(kOwnerUser, m_Model.Users.Empty() ? 0 : m_Model.Users[0]->ID);
  resize(680, 460);
}

// Rebuilds the tree. Heading 0 is Users and heading 1 is Roles, which Select relies on. Item texts
// are UserName and UserRoleName. ShowOwner at the end shows whatever is current after the clear,
// or disables the editors.
void TUsersDialog::Fill() {
  m_Filling = true;
  m_Owners->clear();
  auto* users = new QTreeWidgetItem(m_Owners, {QStringLiteral("Users")});
  users->setData(0, kIdRole, -1);
  auto* roles = new QTreeWidgetItem(m_Owners, {QStringLiteral("Roles")});
  roles->setData(0, kIdRole, -1);
  for (const TUser* u : m_Model.Users) {
    auto* item = new QTreeWidgetItem(users, {QString::fromStdString(u->UserName)});
    item->setData(0, kTypeRole, kOwnerUser);
    item->setData(0, kIdRole, u->ID);
  }
  for (const TUserRole* r : m_Model.UserRoles) {
    auto* item = new QTreeWidgetItem(roles, {QString::fromStdString(r->UserRoleName)});
    item->setData(0, kTypeRole, kOwnerRole);
    item->setData(0, kIdRole, r->ID);
  }
  m_Owners->expandAll();
  m_Filling = false;
  ShowOwner();
}

// Resets and refills the right side for the current owner under m_Filling. A heading or no
// selection leaves everything empty and disabled. Only users get an enabled role list; a role gets
// an empty one. Headings have no kTypeRole, so type is read only for real owners.
void TUsersDialog::ShowOwner() {
  m_Filling = true;
  QTreeWidgetItem* owner = m_Owners->currentItem();
  const bool chosen = owner && owner->data(0, kIdRole).toInt() >= 0;
  const std::uint8_t type =
      chosen ? static_cast<std::uint8_t>(owner->data(0, kTypeRole).toInt()) : 0;
  const std::int32_t id = chosen ? owner->data(0, kIdRole).toInt() : 0;
  m_Permissions->setRowCount(0);
  m_Roles->clear();
  m_Generate->setEnabled(chosen);
  m_Permissions->setEnabled(chosen);
  m_Roles->setEnabled(chosen && type == kOwnerUser);
  if (chosen) {
    if (type == kOwnerUser) {
      const TUser* u = m_Model.Users.FindById(id);
      m_Generate->setChecked(u && u->Generate);
      for (const TUserRole* r : m_Model.UserRoles) {
        auto* item = new QListWidgetItem(QString::fromStdString(r->UserRoleName), m_Roles);
        item->setData(Qt::UserRole, r->ID);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        bool member = false;
        // A role is checked when any membership record links it to this user.
        for (const TUserRoleUser* m : m_Model.UserRoleUsers)
          if (m->RoleId == r->ID && m->UserId == id) member = true;
        item->setCheckState(member ? Qt::Checked : Qt::Unchecked);
      }
    } else {
      const TUserRole* r = m_Model.UserRoles.FindById(id);
      m_Generate->setChecked(r && r->Generate);
    }
    QStringList rows;
    // Rows follow m_Model.Entities order, which PermissionChanged uses to find the entity by row.
    // With no grant record, all five boxes show unchecked.
    m_Permissions->setRowCount(m_Model.Entities.Count());
    for (int row = 0; row < m_Model.Entities.Count(); ++row) {
      const TEntity* e = m_Model.Entities[row];
      rows << QString::fromStdString(e->Name);
      const TUserPermiss* grant = nullptr;
      // A grant matches on owner ID, owner type, ObjectType 0 and entity ID. If several match, the
      // last one wins, here and in PermissionChanged.
      for (const TUserPermiss* p : m_Model.UserPermissions)
        if (p->OwnerId == id && p->OwnerType == type && p->ObjectType == 0 && p->ObjectId == e->ID)
          grant = p;
      for (int c = 0; c < 5; ++c) {
        auto* cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        cell->setCheckState(grant && grant->*kRights[c] ? Qt::Checked : Qt::Unchecked);
        m_Permissions->setItem(row, c, cell);
      }
    }
    m_Permissions->setVerticalHeaderLabels(rows);
  }
  m_Filling = false;
}

// Writes one checkbox into the grant record of the current owner and the row's entity, creating
// the record on the first change. Unchecking keeps the record with that right false. Column c maps
// to kRights[c]; for example, column 4 (References) sets DRI.
void TUsersDialog::PermissionChanged(int row, int column) {
  QTreeWidgetItem* owner = m_Owners->currentItem();
  if (!owner || row < 0 || row >= m_Model.Entities.Count() || column < 0 || column >= 5) return;
  const auto type = static_cast<std::uint8_t>(owner->data(0, kTypeRole).toInt());
  const std::int32_t id = owner->data(0, kIdRole).toInt();
  const std::int32_t entityId = m_Model.Entities[row]->ID;
  TUserPermiss* grant = nullptr;
  for (TUserPermiss* p : m_Model.UserPermissions)
    if (p->OwnerId == id && p->OwnerType == type && p->ObjectType == 0 && p->ObjectId == entityId)
      grant = p;
  if (!grant) {
    grant = m_Model.UserPermissions.AddNew();
    grant->OwnerId = id;
    grant->OwnerType = type;
    grant->ObjectType = 0;
    grant->ObjectId = entityId;
  }
  grant->*kRights[column] = m_Permissions->item(row, column)->checkState() == Qt::Checked;
  m_Model.SetModified(true);
}

// Adds or removes the current user's membership in the row's role to match the checkbox. A
// membership ID of 0 is taken as none, so this relies on stored IDs being non-zero. Re-checking a
// linked role or unchecking an unlinked one changes nothing but still marks the model modified.
void TUsersDialog::RoleToggled(int row) {
  QTreeWidgetItem* owner = m_Owners->currentItem();
  if (!owner || row < 0) return;
  const std::int32_t userId = owner->data(0, kIdRole).toInt();
  const std::int32_t roleId = m_Roles->item(row)->data(Qt::UserRole).toInt();
  const bool member = m_Roles->item(row)->checkState() == Qt::Checked;
  std::int32_t existing = 0;
  for (const TUserRoleUser* m : m_Model.UserRoleUsers)
    if (m->RoleId == roleId && m->UserId == userId) existing = m->ID;
  if (member && !existing) {
    TUserRoleUser* m = m_Model.UserRoleUsers.AddNew();
    m->RoleId = roleId;
    m->UserId = userId;
  } else if (!member && existing) {
    m_Model.UserRoleUsers.RemoveById(existing);
  }
  m_Model.SetModified(true);
}

// Searches only the heading for the owner type: Users for kOwnerUser, Roles for any other type.
// Returns true when a child with that ID is made current, which reloads the right side.
bool TUsersDialog::Select(std::uint8_t ownerType, std::int32_t id) {
  QTreeWidgetItem* top = m_Owners->topLevelItem(ownerType == kOwnerUser ? 0 : 1);
  for (int i = 0; top && i < top->childCount(); ++i)
    if (top->child(i)->data(0, kIdRole).toInt() == id) {
      m_Owners->setCurrentItem(top->child(i));
      return true;
    }
  return false;
}

// Proposes User plus the count plus one; for example, two users give User3. The name goes into
// both UserName and Name, and the new user is selected after the refill.
void TUsersDialog::AddUser() {
  const auto name = AskName(QStringLiteral("Enter name"),
                            QStringLiteral("User%1").arg(m_Model.Users.Count() + 1));
  if (!name || Trim(*name).empty()) return;
  TUser* u = m_Model.Users.AddNew();
  u->UserName = *name;
  u->Name = *name;
  m_Model.SetModified(true);
  Fill();
  Select(kOwnerUser, u->ID);
}

// Works like AddUser for roles: it proposes Role plus the count plus one and sets both
// UserRoleName and Name.
void TUsersDialog::AddRole() {
  const auto name = AskName(QStringLiteral("Enter name"),
                            QStringLiteral("Role%1").arg(m_Model.UserRoles.Count() + 1));
  if (!name || Trim(*name).empty()) return;
  TUserRole* r = m_Model.UserRoles.AddNew();
  r->UserRoleName = *name;
  r->Name = *name;
  m_Model.SetModified(true);
  Fill();
  Select(kOwnerRole, r->ID);
}

// Renames in the model and the tree label without refilling, so the selection is kept. A blank or
// cancelled name changes nothing.
void TUsersDialog::RenameCurrent() {
  QTreeWidgetItem* owner = m_Owners->currentItem();
  if (!owner || owner->data(0, kIdRole).toInt() < 0) return;
  const auto name = AskName(QStringLiteral("Enter new name"), owner->text(0));
  if (!name || Trim(*name).empty()) return;
  const std::int32_t id = owner->data(0, kIdRole).toInt();
  if (owner->data(0, kTypeRole).toInt() == kOwnerUser) {
    if (TUser* u = m_Model.Users.FindById(id)) u->UserName = u->Name = *name;
  } else if (TUserRole* r = m_Model.UserRoles.FindById(id)) {
    r->UserRoleName = r->Name = *name;
  }
  owner->setText(0, QString::fromStdString(*name));
  m_Model.SetModified(true);
}

// Removes every grant the owner holds and every membership it is part of, then the owner itself.
// IDs are collected first and removed afterwards, so no list changes while it is being iterated.
// No and Cancel both keep the owner.
void TUsersDialog::DeleteCurrent() {
  QTreeWidgetItem* owner = m_Owners->currentItem();
  if (!owner || owner->data(0, kIdRole).toInt() < 0) return;
  if (UserInteraction().ShowMessage(TMessageKind::Confirmation,
                                    Format(kMsgDelete, owner->text(0).toStdString()),
                                    mbYes | mbNo | mbCancel) != TModalResult::Yes)
    return;
  const auto type = static_cast<std::uint8_t>(owner->data(0, kTypeRole).toInt());
  const std::int32_t id = owner->data(0, kIdRole).toInt();
  std::vector<std::int32_t> grants;
  for (const TUserPermiss* p : m_Model.UserPermissions)
    if (p->OwnerId == id && p->OwnerType == type) grants.push_back(p->ID);
  for (std::int32_t g : grants) m_Model.UserPermissions.RemoveById(g);
  std::vector<std::int32_t> memberships;
  for (const TUserRoleUser* m : m_Model.UserRoleUsers)
    if (type == kOwnerUser ? m->UserId == id : m->RoleId == id) memberships.push_back(m->ID);
  for (std::int32_t m : memberships) m_Model.UserRoleUsers.RemoveById(m);
  if (type == kOwnerUser)
    m_Model.Users.RemoveById(id);
  else
    m_Model.UserRoles.RemoveById(id);
  m_Model.SetModified(true);
  Fill();
}
