#pragma once
// A model listener for tests: writes "<name>:<event>" into a log that several listeners
// share, remembers the model of the last event and can act on an event (unsubscribe,
// subscribe, change the model) through OnEvent. Listen keeps the subscription inside.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/model.h"

class TRecordingModelListener : public IModelListener {
 public:
  TRecordingModelListener(std::string name, std::vector<std::string>& log)
      : m_Name(std::move(name)), m_Log(log) {}

  void Listen(TModel& model) { Subscription = model.Subscribe(*this); }

  void RefreshDesktop(TModel& m) override { Record("RefreshDesktop", m); }
  void Modified(TModel& m) override { Record("Modified", m); }
  void BeforeSave(TModel& m) override { Record("BeforeSave", m); }
  void AfterSave(TModel& m) override { Record("AfterSave", m); }
  void Destroying(TModel& m) override { Record("Destroying", m); }

  TModelSubscription Subscription;
  // Runs after each event is recorded.
  std::function<void(const std::string& event, TModel& model)> OnEvent;
  const TModel* LastModel = nullptr;

 private:
  void Record(const char* event, TModel& m) {
    m_Log.push_back(m_Name + ":" + event);
    LastModel = &m;
    if (OnEvent) OnEvent(event, m);
  }

  std::string m_Name;
  std::vector<std::string>& m_Log;
};
