#include "core/ModelListener.h"

#include <algorithm>
#include <vector>

struct TModelListenerState {
  struct TEntry {
    std::uint64_t Id;
    IModelListener* Listener;  // null once unsubscribed during a notification
  };
  std::vector<TEntry> Entries;
  std::uint64_t NextId = 1;
  // Notifications under way; entries are only marked, never erased, while it is not 0,
  // so that the positions of a running notification stay valid.
  int Notifying = 0;
  // Cleared when the model goes; a notification running then stops.
  bool ModelAlive = true;

  void Remove(std::uint64_t id) {
    auto it =
        std::find_if(Entries.begin(), Entries.end(), [id](const TEntry& e) { return e.Id == id; });
    if (it == Entries.end()) return;
    if (Notifying > 0)
      it->Listener = nullptr;
    else
      Entries.erase(it);
  }

  void Compact() {
    std::erase_if(Entries, [](const TEntry& e) { return e.Listener == nullptr; });
  }
};

// --- Subscription

TModelSubscription::TModelSubscription(TModelSubscription&& other) noexcept
    : m_State(std::move(other.m_State)), m_Id(other.m_Id) {
  other.m_State.reset();
  other.m_Id = 0;
}

TModelSubscription& TModelSubscription::operator=(TModelSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    m_State = std::move(other.m_State);
    m_Id = other.m_Id;
    other.m_State.reset();
    other.m_Id = 0;
  }
  return *this;
}

TModelSubscription::~TModelSubscription() {
  Reset();
}

void TModelSubscription::Reset() {
  if (std::shared_ptr<TModelListenerState> state = m_State.lock()) state->Remove(m_Id);
  m_State.reset();
  m_Id = 0;
}

bool TModelSubscription::Active() const {
  std::shared_ptr<TModelListenerState> state = m_State.lock();
  if (!state) return false;
  return std::any_of(state->Entries.begin(), state->Entries.end(),
                     [this](const auto& e) { return e.Id == m_Id && e.Listener != nullptr; });
}

// --- Listeners

TModelListeners::TModelListeners() : m_State(std::make_shared<TModelListenerState>()) {}

TModelListeners::~TModelListeners() {
  // A notification under way may still hold the state: it must neither reach the
  // listeners again nor count them as subscribed.
  m_State->ModelAlive = false;
  for (TModelListenerState::TEntry& e : m_State->Entries) e.Listener = nullptr;
}

TModelSubscription TModelListeners::Subscribe(IModelListener& listener) {
  const std::uint64_t id = m_State->NextId++;
  m_State->Entries.push_back({id, &listener});
  return TModelSubscription(m_State, id);
}

void TModelListeners::Notify(TModelEvent event, TModel& model) {
  // Held here so that a listener destroying the model leaves the list alive until the
  // loop has seen that the model is gone.
  const std::shared_ptr<TModelListenerState> state = m_State;
  ++state->Notifying;
  struct TGuard {
    TModelListenerState& State;
    ~TGuard() {
      if (--State.Notifying == 0) State.Compact();
    }
  } guard{*state};
  // Listeners added from inside are appended beyond `count` and wait for the next event.
  const std::size_t count = state->Entries.size();
  for (std::size_t i = 0; i < count && state->ModelAlive; ++i) {
    if (IModelListener* listener = state->Entries[i].Listener) (listener->*event)(model);
  }
}

std::size_t TModelListeners::Count() const {
  return static_cast<std::size_t>(
      std::count_if(m_State->Entries.begin(), m_State->Entries.end(),
                    [](const TModelListenerState::TEntry& e) { return e.Listener != nullptr; }));
}
