#pragma once
// TGalleryWindow: the list of the gallery's items with the columns name, database, author
// and created, in one of four view styles. Items are dragged from here into a designer;
// Properties opens the item dialog, Delete removes an item after the question. The
// window holds no data of its own: Refresh rebuilds it from the gallery.

#include <QMimeData>
#include <QWidget>
#include <filesystem>
#include <functional>

class QActionGroup;
class QListWidget;
class QStackedWidget;
class QTreeWidget;
class TGalerie;
class TGalerPolozka;
class TGlobal;

// The drag format of a gallery item: its identifier as text.
inline constexpr const char* kGalleryItemMime = "application/x-veltrand-gallery-item";

// The view styles.
enum class TGalleryView { LargeIcons = 0, SmallIcons = 1, List = 2, Details = 3 };

class TGalleryWindow : public QWidget {
  Q_OBJECT
 public:
  TGalleryWindow(TGlobal& global, QWidget* parent = nullptr);

  // Rebuilds the lists from the gallery, keeping the current item where it still exists.
  void Refresh();
  void SetViewStyle(TGalleryView style);
  TGalleryView ViewStyle() const { return m_Style; }
  // The identifier of the current item, or -1.
  int CurrentItemId() const;
  void SetCurrentItemId(int id);
  // Opens the item dialog for the current item.
  void ShowProperties();
  // Asks, then removes the current item on Yes.
  void DeleteCurrent();

  // The window's placement and view style in the user settings file, beside the frame's.
  void SavePlacement(const std::filesystem::path& settingsFile) const;
  void RestorePlacement(const std::filesystem::path& settingsFile);

  QListWidget* IconList() const { return m_List; }
  QTreeWidget* DetailsList() const { return m_Details; }
  // The name of a database, "" when unknown.
  QString DatabaseName(int databaseId) const;

 private:
  TGlobal& m_Global;
  TGalleryView m_Style = TGalleryView::LargeIcons;
  QStackedWidget* m_Stack = nullptr;
  QListWidget* m_List = nullptr;
  QTreeWidget* m_Details = nullptr;
  QActionGroup* m_Styles = nullptr;
};
