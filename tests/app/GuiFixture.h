#pragma once
// The fixture of the desktop program's GUI tests: a QApplication on Qt's offscreen
// platform unless asked otherwise (once per program), the shipped definitions in a global context
// whose settings live in a temporary folder, the scripted user interaction, and a frame window.
// Mouse gestures are sent to a designer's drawing panel at diagram coordinates.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ScriptedUserInteraction.h"
#include "ShippedDefinitions.h"
#include "app/config/glob.h"
#include "app/designer/DesignerWindow.h"
#include "app/designer/DiagramPanel.h"
#include "app/frame/MainWindow.h"

class TGuiEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    // Offscreen unless VELTRAND_GUI_PLATFORM names another platform (xcb, to take the
    // pictures in a real X server).
    const char* platform = std::getenv("VELTRAND_GUI_PLATFORM");
    qputenv("QT_QPA_PLATFORM", platform && *platform ? platform : "offscreen");
    static int argc = 1;
    static char name[] = "veltrand_app_tests";
    static char* argv[] = {name, nullptr};
    m_App = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { m_App.reset(); }

 private:
  std::unique_ptr<QApplication> m_App;
};

inline testing::Environment* const kGuiEnvironment =
    testing::AddGlobalTestEnvironment(new TGuiEnvironment);

class TGuiTest : public testing::Test {
 protected:
  void SetUp() override {
    m_Frame = std::make_unique<TMainWindow>(m_Shipped.Global());
    m_Frame->resize(1200, 800);
    m_Frame->show();
  }
  void TearDown() override {
    // Every window closes without questions; the frame goes before the global context.
    for (TDesignerWindow* d : m_Frame->Designers()) d->CloseWithoutAsking();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_Frame.reset();
  }

  TGlobal& Global() { return m_Shipped.Global(); }
  TMainWindow& Frame() { return *m_Frame; }

  // A temporary folder of the test.
  std::filesystem::path Scratch() {
    if (m_Scratch.empty()) {
      m_Scratch = std::filesystem::temp_directory_path() /
                  ("veltrand-gui-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
      std::filesystem::remove_all(m_Scratch);
      std::filesystem::create_directories(m_Scratch);
    }
    return m_Scratch;
  }

  // --- Gestures on the drawing panel, at diagram units ---
  static QPoint At(TDesignerWindow& d, int x, int y) { return d.Panel().FromDiagram({x, y}); }
  static void Send(TDesignerWindow& d, QEvent::Type type, QPoint p, Qt::MouseButton button,
                   Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* viewport = d.Panel().viewport();
    QMouseEvent e(type, QPointF(p), viewport->mapToGlobal(QPointF(p)), button, buttons, mods);
    QApplication::sendEvent(viewport, &e);
  }
  static void Click(TDesignerWindow& d, int x, int y, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint p = At(d, x, y);
    Send(d, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    Send(d, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
  }
  static void RightClick(TDesignerWindow& d, int x, int y) {
    const QPoint p = At(d, x, y);
    Send(d, QEvent::MouseButtonPress, p, Qt::RightButton, Qt::RightButton);
  }
  // Press, move in steps, release: a drag with the left button.
  static void Drag(TDesignerWindow& d, QPoint from, QPoint to,
                   Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QPoint a = At(d, from.x(), from.y());
    const QPoint b = At(d, to.x(), to.y());
    Send(d, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, mods);
    for (int i = 1; i <= 4; ++i)
      Send(d, QEvent::MouseMove, a + (b - a) * i / 4, Qt::NoButton, Qt::LeftButton, mods);
    Send(d, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, mods);
  }
  static void Wheel(TDesignerWindow& d, int delta, Qt::KeyboardModifiers mods) {
    QWidget* viewport = d.Panel().viewport();
    const QPointF p(50, 50);
    QWheelEvent e(p, viewport->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &e);
  }
  // Saves a picture of a widget into the folder VELTRAND_SCREENSHOTS names (when set), for
  // a person to look at: a shown window's screen contents on the xcb platform, the
  // widget's own rendering otherwise.
  static void SaveScreenshot(QWidget& widget, const char* name) {
    const char* dir = std::getenv("VELTRAND_SCREENSHOTS");
    if (!dir) return;
    std::filesystem::create_directories(dir);
    QPixmap picture;
    if (QGuiApplication::platformName() == QStringLiteral("xcb") && widget.isWindow() &&
        widget.isVisible()) {
      // In a real X server the picture is what the server shows of the window.
      widget.raise();
      if (QTest::qWaitForWindowExposed(&widget, 2000)) {
        QTest::qWait(30);
        picture = widget.screen()->grabWindow(widget.winId());
      }
    }
    if (picture.isNull()) picture = widget.grab();
    picture.save(QString::fromStdString((std::filesystem::path(dir) / name).string()));
  }
  // Chooses a tool through its action (as the toolbar button and the menu do).
  void ChooseTool(int mode) { Frame().Action(QStringLiteral("tool%1").arg(mode))->trigger(); }
  // A new model with two entities placed by the entity tool: clicks at (105, 105) and
  // (405, 105) give "Entity1" at (100, 100) and "Entity2" at (400, 100).
  TDesignerWindow& NewModelWithTwoEntities() {
    TDesignerWindow* d = Frame().NewModel();
    EXPECT_NE(d, nullptr);
    ChooseTool(tmEntity);
    Click(*d, 105, 105);
    ChooseTool(tmEntity);
    Click(*d, 405, 105);
    return *d;
  }

  TScriptedUserInteraction Ui;

 private:
  TShippedDefinitions m_Shipped;
  std::unique_ptr<TMainWindow> m_Frame;
  std::filesystem::path m_Scratch;
};
