#pragma once
// The text objects dialog ("Text objects"): a tree of the model's triggers, procedures,
// views, the entities' user triggers and other text objects, each with its content and
// an "Enabled" switch. An edit is confirmed with "Confirm"; leaving or closing with an
// unconfirmed edit asks first. Add, rename and delete act on the model at once.

#include <functional>
#include <optional>

#include "app/dialogs/EditDialogBase.h"

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;
class TModel;

class TTextObjectsDialog : public TEditDialogBase {
  Q_OBJECT

 public:
  static constexpr const char* kMsgDelete = "Are you sure you want to delete %s ?";
  static constexpr const char* kMsgAbortEdit =
      "Are you sure you want to abort editing the text object?";
  static constexpr const char* kMsgCloseUnconfirmed =
      "Editing wasn't confirmed, are you sure you want to end the trigger editing?";

  // The groups of the tree, in order.
  enum TGroup { gTriggers, gProcedures, gViews, gUserTriggers, gOthers };

  TTextObjectsDialog(TModel& model, QWidget* parent = nullptr);

  QTreeWidget* Tree() const { return m_Tree; }
  QPlainTextEdit* Editor() const { return m_Editor; }
  // Selects the object of a group by its ID (user triggers: the entity's ID).
  bool Select(TGroup group, std::int32_t id);
  // Commands as the buttons run them.
  void AddObject(TGroup group);
  void RenameCurrent();
  void DeleteCurrent();
  void ConfirmEdit();
  bool Dirty() const { return m_Dirty; }

 protected:
  void reject() override;
  bool Validate() override;

 private:
  void Fill();
  void ShowCurrent();
  bool LeaveEdit();
  // The text and switch of the object behind a tree item.
  TStrings* SourceOf(QTreeWidgetItem* item, bool** enabled, std::string** name);

  TModel& m_Model;
  QTreeWidget* m_Tree = nullptr;
  QPlainTextEdit* m_Editor = nullptr;
  QCheckBox* m_Enabled = nullptr;
  QTreeWidgetItem* m_Shown = nullptr;
  bool m_Dirty = false;
  bool m_Filling = false;
};
