// The listeners of a model: every listener hears every event in the order of subscription,
// a subscription ends the notifications when it ends, and neither the model's end nor
// changes to the list during a notification break anything.
#include "core/ModelListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model.h"
#include "support/RecordingModelListener.h"

namespace {

using TLog = std::vector<std::string>;

struct TEventCase {
  const char* Event;
  // Makes the model raise the event the way it does in use.
  std::function<void(std::unique_ptr<TModel>&)> Raise;
};

void PrintTo(const TEventCase& c, std::ostream* os) {
  *os << c.Event;
}

class ModelListenerEvents : public ::testing::TestWithParam<TEventCase> {};

TEST_P(ModelListenerEvents, TwoListenersHearTheEventInTheOrderOfSubscription) {
  auto model = std::make_unique<TModel>();
  const TModel* address = model.get();
  TLog log;
  TRecordingModelListener first("first", log), second("second", log);
  // Subscribed in the other order than declared: the order of subscription counts.
  second.Listen(*model);
  first.Listen(*model);
  GetParam().Raise(model);
  const std::string event = GetParam().Event;
  EXPECT_EQ((TLog{"second:" + event, "first:" + event}), log);
  EXPECT_EQ(address, first.LastModel);
  EXPECT_EQ(address, second.LastModel);
}

INSTANTIATE_TEST_SUITE_P(
    EachEvent, ModelListenerEvents,
    ::testing::Values(
        TEventCase{"RefreshDesktop",
                   [](std::unique_ptr<TModel>& m) {
                     ASSERT_EQ(S_OK, m->CallByName("RefreshDesktop", DISPATCH_METHOD, {}, nullptr));
                   }},
        TEventCase{"Modified", [](std::unique_ptr<TModel>& m) { m->SetModified(true); }},
        TEventCase{"BeforeSave",
                   [](std::unique_ptr<TModel>& m) { m->Notify(&IModelListener::BeforeSave); }},
        TEventCase{"AfterSave",
                   [](std::unique_ptr<TModel>& m) { m->Notify(&IModelListener::AfterSave); }},
        TEventCase{"Destroying", [](std::unique_ptr<TModel>& m) { m.reset(); }}));

TEST(ModelListener, ASubscriptionEndingStopsTheNotifications) {
  TModel model;
  TLog log;
  TRecordingModelListener kept("kept", log), scoped("scoped", log), reset("reset", log);
  kept.Listen(model);
  reset.Listen(model);
  {
    TModelSubscription subscription = model.Subscribe(scoped);
    model.Notify(&IModelListener::AfterSave);
    EXPECT_EQ((TLog{"kept:AfterSave", "reset:AfterSave", "scoped:AfterSave"}), log);
  }
  reset.Subscription.Reset();
  EXPECT_FALSE(reset.Subscription.Active());
  reset.Subscription.Reset();  // a second time does nothing
  log.clear();
  model.Notify(&IModelListener::AfterSave);
  EXPECT_EQ((TLog{"kept:AfterSave"}), log);
}

TEST(ModelListener, AMovedSubscriptionKeepsNotifyingOnce) {
  TModel model;
  TLog log;
  TRecordingModelListener a("a", log), b("b", log);
  TModelSubscription first = model.Subscribe(a);
  TModelSubscription moved(std::move(first));
  EXPECT_FALSE(first.Active());
  EXPECT_TRUE(moved.Active());
  model.SetModified(true);
  EXPECT_EQ((TLog{"a:Modified"}), log);

  // Assigning over a live subscription ends the one it held.
  TModelSubscription other = model.Subscribe(b);
  moved = std::move(other);
  EXPECT_FALSE(other.Active());
  log.clear();
  model.SetModified(false);
  model.SetModified(true);
  EXPECT_EQ((TLog{"b:Modified"}), log);
}

// Windows that show the model's contents follow every marked change: Changed is told each
// time the model is marked modified, Modified only when the flag becomes true.
TEST(ModelListener, ChangedIsToldAtEveryMarkedChange) {
  struct TCounter : IModelListener {
    int ModifiedCount = 0, ChangedCount = 0;
    void Modified(TModel&) override { ++ModifiedCount; }
    void Changed(TModel&) override { ++ChangedCount; }
  } counter;
  TModel model;
  TModelSubscription subscription = model.Subscribe(counter);
  model.SetModified(true);
  model.SetModified(true);
  EXPECT_EQ(1, counter.ModifiedCount);
  EXPECT_EQ(2, counter.ChangedCount);
  // Clearing the flag (a save) is no change.
  model.SetModified(false);
  EXPECT_EQ(2, counter.ChangedCount);
  model.SetModified(true);
  EXPECT_EQ(2, counter.ModifiedCount);
  EXPECT_EQ(3, counter.ChangedCount);
}

TEST(ModelListener, TheModelMayGoBeforeTheSubscription) {
  TLog log;
  TRecordingModelListener listener("l", log);
  {
    TModel model;
    listener.Listen(model);
    EXPECT_TRUE(listener.Subscription.Active());
  }
  EXPECT_EQ((TLog{"l:Destroying"}), log);
  EXPECT_FALSE(listener.Subscription.Active());
  listener.Subscription.Reset();  // and the destructor after it: nothing to reach
  TModelSubscription empty;
  EXPECT_FALSE(empty.Active());
}

TEST(ModelListener, UnsubscribingDuringANotification) {
  TModel model;
  TLog log;
  TRecordingModelListener a("a", log), b("b", log), c("c", log);
  a.Listen(model);
  b.Listen(model);
  c.Listen(model);
  // a ends b's subscription before b's turn and c ends its own during its turn.
  a.OnEvent = [&](const std::string&, TModel&) { b.Subscription.Reset(); };
  c.OnEvent = [&](const std::string&, TModel&) { c.Subscription.Reset(); };
  model.Notify(&IModelListener::BeforeSave);
  EXPECT_EQ((TLog{"a:BeforeSave", "c:BeforeSave"}), log);
  log.clear();
  model.Notify(&IModelListener::BeforeSave);
  EXPECT_EQ((TLog{"a:BeforeSave"}), log);
}

TEST(ModelListener, SubscribingDuringANotificationCountsFromTheNextEvent) {
  TModel model;
  TLog log;
  TRecordingModelListener a("a", log), late("late", log);
  a.Listen(model);
  a.OnEvent = [&](const std::string&, TModel& m) {
    if (!late.Subscription.Active()) late.Listen(m);
  };
  model.Notify(&IModelListener::AfterSave);
  EXPECT_EQ((TLog{"a:AfterSave"}), log);
  log.clear();
  model.Notify(&IModelListener::AfterSave);
  EXPECT_EQ((TLog{"a:AfterSave", "late:AfterSave"}), log);
}

// A listener that changes the model from inside a notification starts a second one; an
// unsubscription inside it holds for the rest of the outer one as well.
TEST(ModelListener, NotificationsInsideNotifications) {
  TModel model;
  TLog log;
  TRecordingModelListener a("a", log), b("b", log), c("c", log);
  a.Listen(model);
  b.Listen(model);
  c.Listen(model);
  a.OnEvent = [&](const std::string& event, TModel& m) {
    if (event == "AfterSave") m.SetModified(true);
  };
  b.OnEvent = [&](const std::string& event, TModel&) {
    if (event == "Modified") c.Subscription.Reset();
  };
  model.Notify(&IModelListener::AfterSave);
  EXPECT_EQ((TLog{"a:AfterSave", "a:Modified", "b:Modified", "b:AfterSave"}), log);
  log.clear();
  model.Notify(&IModelListener::AfterSave);
  EXPECT_EQ((TLog{"a:AfterSave", "b:AfterSave"}), log);
}

TEST(ModelListener, AModelDestroyedWhileNotifyingEndsTheNotification) {
  auto model = std::make_unique<TModel>();
  TLog log;
  TRecordingModelListener closer("closer", log), after("after", log);
  closer.Listen(*model);
  after.Listen(*model);
  // The window closes its model when asked to redraw: the rest of the list hears the
  // end and is not handed the model that is gone.
  closer.OnEvent = [&](const std::string& event, TModel&) {
    if (event == "RefreshDesktop") model.reset();
  };
  model->Notify(&IModelListener::RefreshDesktop);
  EXPECT_EQ((TLog{"closer:RefreshDesktop", "closer:Destroying", "after:Destroying"}), log);
  EXPECT_FALSE(closer.Subscription.Active());
  EXPECT_FALSE(after.Subscription.Active());
}

}  // namespace
