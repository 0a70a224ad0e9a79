// The frame's tray icon with its menu "Show" and "Hide": made with the frame and hidden;
// shown when the program was started for automation, where the desktop has a tray.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStyle>
#include <QSystemTrayIcon>

#include "app/frame/MainWindow.h"

void TMainWindow::CreateTrayIcon() {
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("traymenu"));
  menu->addAction(QStringLiteral("Show"), this, [this] {
    show();
    raise();
    activateWindow();
  });
  menu->addAction(QStringLiteral("Hide"), this, &QWidget::hide);
  m_Tray = new QSystemTrayIcon(this);
  m_Tray->setObjectName(QStringLiteral("tray"));
  m_Tray->setToolTip(QString::fromUtf8(kAppTitle));
  QIcon icon = QApplication::windowIcon();
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
  m_Tray->setIcon(icon);
  m_Tray->setContextMenu(menu);
}

bool TMainWindow::ActivateTrayIcon() {
  if (!QSystemTrayIcon::isSystemTrayAvailable()) return false;
  m_Tray->show();
  return true;
}
