#pragma once
// TGalleryItemDialog ("Gallery Item"): edits a gallery item's name, author and
// description, and shows its source database and a tree of its entities with their
// attributes. Apply writes the three fields back.

#include <QDialog>
#include <QIcon>

class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class TGalerPolozka;

class TGalleryItemDialog : public QDialog {
  Q_OBJECT
 public:
  TGalleryItemDialog(TGalerPolozka& item, const QString& databaseName, QWidget* parent = nullptr);
  // Name, author and description into the item.
  void Apply();

  QLineEdit* NameEdit() const { return m_Name; }
  QTreeWidget* Tree() const { return m_Tree; }

 private:
  void FillTree();

  TGalerPolozka& m_Item;
  QLineEdit* m_Name = nullptr;
  QLineEdit* m_Author = nullptr;
  QLineEdit* m_Database = nullptr;
  QPlainTextEdit* m_Description = nullptr;
  QTreeWidget* m_Tree = nullptr;
};

// The small pictures of the gallery: an entity (dependent ones with round corners), an
// attribute by key membership and foreign-key state, a single object and a group.
enum class TGalleryIcon {
  Entity,
  DependentEntity,
  Key,
  ForeignKey,
  KeyForeignKey,
  Attribute,
  Single,
  Group
};
QIcon GalleryIcon(TGalleryIcon kind, int size = 16);
