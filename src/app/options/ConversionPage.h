#pragma once
// TConversionPage: the options page "Conversion Between Databases": for a chosen pair of
// databases (from, to) one row per source data type with the "Change" mark, the source
// type, the target type (chosen from the target database's types), the length and the
// scale (-1 keeps the converted item's value). The page edits a working set; Confirm
// stores the changed rows as the user's maps and writes the user definition file.

#include <QWidget>
#include <memory>
#include <string>

#include "dbdef/ConversionSetup.h"

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;
class TCustomList_Sady;
class tlist_sady;

class TConversionPage : public QWidget {
  Q_OBJECT

 public:
  enum TColumn { colChange, colFrom, colTo, colLength, colDecimal };

  TConversionPage(const tlist_sady& definitions, const TCustomList_Sady& users,
                  QWidget* parent = nullptr);
  ~TConversionPage() override;

  // Shows the rows of a pair (database IDs); false when the pair has no map.
  bool ShowPair(std::int32_t idFrom, std::int32_t idTo);
  QTreeWidget* Rows() const { return m_Rows; }
  // The combo box of a row's target type.
  QComboBox* TargetBox(int row) const;
  // True once a row was edited.
  bool Edited() const { return m_Edited; }
  const TConversionSetup& Setup() const { return m_Setup; }
  // The OK step: the user's maps replaced and the user definition file written (raises
  // EDefinitionError when it cannot be).
  void Confirm(TCustomList_Sady& users, const std::string& userDefinitionFile) const;

 private:
  void FillRows();
  void CellChanged(QTreeWidgetItem* item, int column);
  TPrevodSadyMapDataType* RowOf(QTreeWidgetItem* item) const;
  void ShowRow(QTreeWidgetItem* item, const TPrevodSadyMapDataType& row);

  const tlist_sady& m_Definitions;
  TConversionSetup m_Setup;
  TPrevodSadyMap* m_Map = nullptr;
  QComboBox* m_From = nullptr;
  QComboBox* m_To = nullptr;
  QTreeWidget* m_Rows = nullptr;
  bool m_Filling = false;
  bool m_Edited = false;
};
