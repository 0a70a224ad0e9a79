#pragma once
// The "Stop" of long work: a button enabled (and shown) only while work runs, whose click
// sets the user interaction's abort flag. Generation and script runs poll the flag where
// they let pending input run (message output), so a click lands there; the generator
// then asks whether to abort, a script stops. The frame keeps one in its status bar; run
// windows place their own.
//
//   TLongWork work(frame.Stop());          // flag cleared, Stop enabled
//   RunScriptText(&model, "VBScript", text, "Main", log);
//                                          // Stop disabled when work goes

#include <QPushButton>

class TStopButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TStopButton(QWidget* parent = nullptr);

  // Long work starts (nested starts are counted): the abort flag cleared, the button on.
  void Begin();
  // The outermost work ends: the button off, a flag the work left unread cleared.
  void End();
  bool Running() const { return m_Depth > 0; }

 private:
  int m_Depth = 0;
};

// Begin in the constructor, End in the destructor, also when the work raises.
class TLongWork {
 public:
  explicit TLongWork(TStopButton& stop) : m_Stop(stop) { m_Stop.Begin(); }
  ~TLongWork() { m_Stop.End(); }
  TLongWork(const TLongWork&) = delete;
  TLongWork& operator=(const TLongWork&) = delete;

 private:
  TStopButton& m_Stop;
};
