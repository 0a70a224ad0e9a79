#pragma once
// TModelExplorer: "Model Explorer", the active model as a tree and as sortable tables
// (entities, attributes, relationships, user-defined types, indexes, alternate keys).
// Selecting a tree node shows the node's object in a two-column grid; double-clicking a
// table row opens the object (OpenObject, set by the frame) and refreshes the tables;
// "Delete line" deletes the row's object through the model core after its confirmation.
// The window follows the model's changes while open and remembers its page and tree
// width in the settings store.
//
//   auto* explorer = new TModelExplorer(model, userSettingsFile, designer);
//   explorer->OpenObject = [&](TBase& object) { ...; return true; };
//   explorer->show();

#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ModelListener.h"

class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TBase;
class TModel;

class TModelExplorer : public QWidget, public IModelListener {
  Q_OBJECT

 public:
  static constexpr const char* kCaption = "Model Explorer";
  static constexpr const char* kMsgDeleteEntity = "Are you sure you want to delete entity %s ?";
  static constexpr const char* kMsgDeleteAttribute =
      "Are you sure you want to delete attribute %s ?";
  static constexpr const char* kMsgDeleteForeignKey = "Unable to delete foreign key.";
  static constexpr const char* kMsgDeleteRelation =
      "Are you sure you want to delete relationship %s ?";
  static constexpr const char* kMsgDeleteDictType =
      "Are you sure you want to delete user-definded data type %s ?";
  static constexpr const char* kMsgDeleteIndex = "Are you sure you want to delete index %s ?";
  static constexpr const char* kMsgDeleteAlterKey =
      "Are you sure you want to delete alternate key %s ?";

  // The pages, in tab order.
  enum TPage : int {
    pgTree,
    pgEntities,
    pgAttributes,
    pgRelations,
    pgDictTypes,
    pgIndexes,
    pgAlterKeys,
    pgCount
  };
  // The kinds of objects a row or node carries.
  enum TKind : int { okNone, okEntity, okAttribute, okRelation, okDictType, okIndex, okAlterKey };

  // settingsFile: the user part of the settings (the page and the tree width).
  TModelExplorer(TModel& model, std::filesystem::path settingsFile, QWidget* parent = nullptr);
  ~TModelExplorer() override;

  // Opens the object's edit dialog; true when the object may have changed. Unset: rows
  // open nothing.
  std::function<bool(TBase& object)> OpenObject;

  // Rebuilds the tree and every table from the model.
  void Refresh();
  // The object of a table row (none for the empty row).
  TBase* RowObject(TPage page, int row) const;
  // "Delete line" on a table row, with its confirmation; true when deleted.
  bool DeleteRow(TPage page, int row);
  // Double-click on a table row.
  void OpenRow(TPage page, int row);
  // Shows the node's object in the grid.
  void ShowNode(QTreeWidgetItem* node);

  TModel& Model() const { return m_Model; }
  QTabWidget* Pages() const { return m_Pages; }
  QTreeWidget* Tree() const { return m_Tree; }
  QTableWidget* Table(TPage page) const;
  QTableWidget* Grid() const { return m_Grid; }
  QPlainTextEdit* TextBox() const { return m_Text; }
  QSplitter* TreeSplitter() const { return m_Split; }
  // The number of refreshes so far (the following of changes).
  int RefreshCount() const { return m_Refreshes; }
  // The page and tree width into the settings store.
  void SaveSettings() const;

  void Changed(TModel&) override;
  void RefreshDesktop(TModel&) override;
  void Destroying(TModel&) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FillTree();
  void FillTables();
  void FillTable(TPage page, const std::vector<std::vector<QString>>& rows,
                 const std::vector<std::pair<int, std::int32_t>>& objects,
                 const std::vector<int>& icons);
  void ScheduleRefresh();
  void RestoreSettings();
  void ApplyTreeWidth();
  std::string TypeText(std::int32_t dataTypeId, std::int32_t length, std::int32_t decimal) const;
  std::string AttributeTypeText(const TBase& attribute) const;
  TBase* Find(int kind, std::int32_t id) const;

  TModel& m_Model;
  std::filesystem::path m_SettingsFile;
  TModelSubscription m_Subscription;
  QTabWidget* m_Pages = nullptr;
  QSplitter* m_Split = nullptr;
  QTreeWidget* m_Tree = nullptr;
  QStackedWidget* m_Detail = nullptr;
  QTableWidget* m_Grid = nullptr;
  QPlainTextEdit* m_Text = nullptr;
  std::vector<QTableWidget*> m_Tables;
  bool m_RefreshPending = false;
  // The stored tree width, applied once the tree page is shown and laid out.
  int m_TreeWidth = 0;
  // The tree's width when its page was last shown.
  int m_LastTreeWidth = 0;
  // The tree page has been shown (its splitter laid out).
  bool m_TreeSeen = false;
  int m_Refreshes = 0;
};
