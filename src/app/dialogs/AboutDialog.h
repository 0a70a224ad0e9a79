#pragma once
// The about box: the program's name, version and what it is for, with the libraries it
// is built on.

#include <QDialog>

class TGlobal;

class TAboutDialog : public QDialog {
  Q_OBJECT

 public:
  TAboutDialog(const TGlobal& global, QWidget* parent = nullptr);
};
