// The status bar's Stop: shown and enabled only while long work runs, and a click on it
// reaches a running script through the abort flag at the script's next message output.
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "GuiFixture.h"
#include "app/frame/QtUserInteraction.h"
#include "app/frame/StopButton.h"
#include "script/Console.h"
#include "script/ScriptRuns.h"

namespace {

class StopGui : public TGuiTest {
 protected:
  // The program's own user interaction, so that pending input runs the event loop.
  void SetUp() override {
    TGuiTest::SetUp();
    SetUserInteraction(&m_Qt);
  }
  void TearDown() override {
    SetUserInteraction(&Ui);
    TGuiTest::TearDown();
  }
  TQtUserInteraction m_Qt;
};

// Writes a line forever; only an abort ends it.
constexpr const char* kEndless = R"(Sub Main
  Dim n
  n = 0
  Do
    n = n + 1
    Log.Writeln n
  Loop
End Sub
)";

TEST_F(StopGui, StopClickedDuringAScriptRunEndsTheRun) {
  TStopButton& stop = Frame().Stop();
  EXPECT_TRUE(Frame().statusBar()->isAncestorOf(&stop));
  EXPECT_FALSE(stop.isEnabled());
  int lines = 0;
  TConsole log;
  log.OnWriteLine = [&](const std::string&) {
    // The user clicks Stop once the script has written a few lines.
    if (++lines == 20)
      QTimer::singleShot(0, &stop, [&stop] { QTest::mouseClick(&stop, Qt::LeftButton); });
  };
  TScriptRunResult result;
  {
    TLongWork work(stop);
    SaveScreenshot(Frame(), "frame-stop.png");
    EXPECT_TRUE(stop.isEnabled());
    EXPECT_TRUE(stop.isVisible());
    result = RunScriptText(nullptr, "VBScript", kEndless, "Main", log);
  }
  EXPECT_TRUE(result.Started);
  EXPECT_TRUE(result.Aborted);
  // The click lands at the next line written after it.
  EXPECT_GE(lines, 20);
  EXPECT_LT(lines, 40);
  EXPECT_FALSE(stop.isEnabled());
  EXPECT_FALSE(stop.isVisible());
  EXPECT_FALSE(UserInteraction().AbortRequested());
}

TEST_F(StopGui, OnlyAClickDuringWorkSetsTheFlagAndNextWorkStartsClean) {
  TStopButton& stop = Frame().Stop();
  // Outside work the button does nothing, even when clicked programmatically.
  stop.click();
  EXPECT_FALSE(UserInteraction().AbortRequested());
  {
    TLongWork outer(stop);
    {
      TLongWork inner(stop);
      QTest::mouseClick(&stop, Qt::LeftButton);
      EXPECT_TRUE(UserInteraction().AbortRequested());
    }
    // Nested work: the outer work still runs and still sees the request.
    EXPECT_TRUE(stop.isEnabled());
    EXPECT_TRUE(UserInteraction().AbortRequested());
  }
  EXPECT_FALSE(stop.isEnabled());
  // A request left from before is cleared when work starts.
  UserInteraction().SetAbortRequested(true);
  TLongWork next(stop);
  EXPECT_FALSE(UserInteraction().AbortRequested());
}

TEST_F(StopGui, AnUnstoppedRunEndsOnItsOwn) {
  TStopButton& stop = Frame().Stop();
  TConsole log;
  std::string written;
  log.OnWriteLine = [&](const std::string& line) { written += line + ";"; };
  TLongWork work(stop);
  const TScriptRunResult result = RunScriptText(
      nullptr, "VBScript", "Sub Main\n Dim i\n For i = 1 To 3\n Log.Writeln i\n Next\nEnd Sub\n",
      "Main", log);
  EXPECT_FALSE(result.Aborted);
  EXPECT_FALSE(result.Failed);
  EXPECT_EQ(written, "1;2;3;");
}

}  // namespace
