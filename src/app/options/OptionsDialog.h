#pragma once
// TOptionsDialog: the "Options" dialog over the global configuration. Each page edits a
// copy of the settings; OK writes them back into the configuration (the caller saves it
// through the settings store and applies it to the open windows).

#include <QDialog>
#include <functional>
#include <vector>

#include "app/config/config.h"

class QFormLayout;
class TConversionPage;
class TCustomList_Sady;
class QTabWidget;
class QWidget;
class TGlobal;

class TOptionsDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kMsgRestart =
      "After change of user templates file.\r\nRestart the aplication !!";

  explicit TOptionsDialog(TGlobal& global, QWidget* parent = nullptr);

  // Takes the edited values into the configuration; true when the user definition file
  // changed (the program must be restarted for it).
  bool Apply(TConfig& config) const;
  // Takes the checks of "Enabled Databases" into the user definitions; true when one
  // changed (the caller saves the user definition file).
  bool ApplyDatabases() const;
  // Stores the maps of "Conversion Between Databases" and writes the user definition file
  // when a row was edited; false when nothing was edited. Raises EDefinitionError when
  // the file cannot be written.
  bool ApplyConversion(TCustomList_Sady& users, const std::string& userDefinitionFile) const;
  QTabWidget* Pages() const { return m_Pages; }
  TConversionPage* Conversion() const { return m_Conversion; }

 private:
  QFormLayout* AddPage(const QString& caption);
  void AddCheck(QFormLayout* page, const QString& caption, bool value,
                std::function<void(TConfig&, bool)> store);
  void AddText(QFormLayout* page, const QString& caption, const std::string& value,
               std::function<void(TConfig&, const std::string&)> store, bool folder = false);
  void AddNumber(QFormLayout* page, const QString& caption, int value, int min, int max, int step,
                 std::function<void(TConfig&, int)> store);
  // A button showing a font that opens the font dialog.
  void AddFont(QFormLayout* page, const QString& caption, const TFont& value,
               std::function<void(TConfig&, const TFont&)> store);
  // A list of captions mapped to codes.
  void AddChoice(QFormLayout* page, const QString& caption, const std::vector<QString>& items,
                 const std::vector<int>& codes, int value,
                 std::function<void(TConfig&, int)> store);

  TGlobal& m_Global;
  QTabWidget* m_Pages = nullptr;
  TConversionPage* m_Conversion = nullptr;
  std::vector<std::function<void(TConfig&)>> m_Stores;
  std::function<bool()> m_UserFileChanged;
  std::vector<std::function<bool()>> m_DatabaseStores;
};
