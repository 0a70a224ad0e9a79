#pragma once
// The fixture of the tests of the run dialogs and the explorer: an example model copied
// into the test's folder and opened in a designer window, and a user interaction that
// answers from the test's script while letting pending input run through the event loop
// (so that a click on a Stop button lands during a run).

#include <QApplication>
#include <filesystem>
#include <string>

#include "GuiFixture.h"
#include "core/model.h"

// Messages go to the scripted interaction; pending input runs the event loop.
class TPumpingInteraction final : public IUserInteraction {
 public:
  explicit TPumpingInteraction(IUserInteraction& answers) : m_Answers(answers) {}
  TModalResult ShowMessage(TMessageKind kind, const std::string& text,
                           TMsgButtons buttons) override {
    return m_Answers.ShowMessage(kind, text, buttons);
  }
  void ProcessPendingInput() override {
    ++PendingInputCalls;
    QApplication::processEvents();
  }
  bool AbortRequested() const override { return m_Answers.AbortRequested(); }
  void SetAbortRequested(bool value) override { m_Answers.SetAbortRequested(value); }
  int PendingInputCalls = 0;

 private:
  IUserInteraction& m_Answers;
};

class TRunsTest : public TGuiTest {
 protected:
  // Copies an example of the source tree into the test's folder and opens it.
  TDesignerWindow& OpenExample(const std::string& name) {
    const std::filesystem::path copy = Scratch() / name;
    std::filesystem::copy_file(ExampleModel(name), copy,
                               std::filesystem::copy_options::overwrite_existing);
    TDesignerWindow* d = Frame().OpenFile(copy.string());
    EXPECT_NE(nullptr, d);
    return *d;
  }
  // Texts of the messages shown, joined by line feeds (for EXPECT_THAT-free searches).
  bool Shown(const std::string& text) const {
    for (const std::string& t : Ui.Texts())
      if (t == text) return true;
    return false;
  }
  static bool Contains(const QString& text, const std::string& part) {
    return text.contains(QString::fromStdString(part));
  }
};
