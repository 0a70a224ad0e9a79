#pragma once
// Listeners of a model. Whoever wants to hear of a model's events (the designer that
// redraws, the window that shows the modified mark) implements IModelListener and keeps
// the subscription that TModel::Subscribe returns; the notifications end when the
// subscription is reset or destroyed, and a subscription that outlives its model is
// harmless.
//
//   class TDesignerWindow : public IModelListener {
//    public:
//     explicit TDesignerWindow(TModel& model) : m_Subscription(model.Subscribe(*this)) {}
//     void RefreshDesktop(TModel&) override { Redraw(); }
//    private:
//     TModelSubscription m_Subscription;
//   };

#include <cstddef>
#include <cstdint>
#include <memory>

class TModel;

// The events of a model; each does nothing unless overridden.
class IModelListener {
 public:
  virtual ~IModelListener() = default;
  // A script asked the model's designer to redraw.
  virtual void RefreshDesktop(TModel&) {}
  // The model became modified.
  virtual void Modified(TModel&) {}
  // The model was changed (told at every change marked, also while it stays modified).
  virtual void Changed(TModel&) {}
  // The binary form is about to be written.
  virtual void BeforeSave(TModel&) {}
  // A save succeeded; the modified flag is cleared afterwards.
  virtual void AfterSave(TModel&) {}
  // The model is being destroyed; it is still whole.
  virtual void Destroying(TModel&) {}
};

// One of a model's events, as in model.Notify(&IModelListener::BeforeSave).
using TModelEvent = void (IModelListener::*)(TModel&);

struct TModelListenerState;

// Keeps one listener subscribed while it lives. Move-only; a default-constructed one
// subscribes nothing.
class TModelSubscription {
 public:
  TModelSubscription() = default;
  TModelSubscription(const TModelSubscription&) = delete;
  TModelSubscription& operator=(const TModelSubscription&) = delete;
  TModelSubscription(TModelSubscription&& other) noexcept;
  // Ends the subscription held before, then takes the other's.
  TModelSubscription& operator=(TModelSubscription&& other) noexcept;
  ~TModelSubscription();

  // Ends the notifications now; also during a notification, when the listener is then
  // skipped if its turn has not come. Nothing when ended already or the model is gone.
  void Reset();
  // True while the listener is subscribed to a model that still exists.
  bool Active() const;

 private:
  friend class TModelListeners;
  TModelSubscription(std::weak_ptr<TModelListenerState> state, std::uint64_t id)
      : m_State(std::move(state)), m_Id(id) {}

  std::weak_ptr<TModelListenerState> m_State;
  std::uint64_t m_Id = 0;
};

// The listeners of one model, in the order of subscription.
class TModelListeners {
 public:
  TModelListeners();
  TModelListeners(const TModelListeners&) = delete;
  TModelListeners& operator=(const TModelListeners&) = delete;
  ~TModelListeners();

  // The listener must outlive the subscription (or reset it first).
  TModelSubscription Subscribe(IModelListener& listener);
  // Calls the event on each listener subscribed when the call starts, in the order of
  // subscription, skipping those unsubscribed meanwhile. Listeners may subscribe,
  // unsubscribe and notify again from inside; when one destroys the model, the model's
  // Destroying notification is the last its listeners hear.
  void Notify(TModelEvent event, TModel& model);
  // The number of listeners subscribed.
  std::size_t Count() const;

 private:
  std::shared_ptr<TModelListenerState> m_State;
};
