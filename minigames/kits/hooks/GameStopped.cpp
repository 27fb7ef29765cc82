/*
 * Keeps a program-wide table of managers, each with an open flag and an event of its own, so
 * listeners need not know any manager by class. Enter adds or reopens an entry, Join subscribes to
 * the open ones, and Raise reaches the subscribers of one manager whether its entry is open or
 * closed.
 */
#include "minigames/kits/hooks/GameStopped.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/event.h"

namespace kits {

namespace {

// One per manager that took part, with the listeners that heard it taking part.
struct Entry {
  eng::Handle<eng::Component> manager;
  bool open = true;
  eng::Event<int> stopped;
};

std::vector<std::unique_ptr<Entry>>& entries() {
  static std::vector<std::unique_ptr<Entry>> e;
  // A manager gone with its scene takes its listeners along.
  std::erase_if(e, [](const std::unique_ptr<Entry>& x) { return !x->manager.get_existing(); });
  return e;
}

// Null for a manager that never entered, which makes Close and Raise do nothing for it.
Entry* entry_of(const eng::Component& manager) {
  const eng::Handle<eng::Component> h(&manager);
  for (auto& e : entries())
    if (e->manager == h) return e.get();
  return nullptr;
}

}  // namespace

void GameStopped::Enter(const eng::Component& manager) {
  if (Entry* e = entry_of(manager)) {
    // A manager entering again reuses its entry, so listeners from before its Close stay
    // subscribed.
    e->open = true;
    return;
  }
  auto e = std::make_unique<Entry>();
  e->manager = eng::Handle<eng::Component>(&manager);
  entries().push_back(std::move(e));
}

void GameStopped::Close(const eng::Component& manager) {
  if (Entry* e = entry_of(manager)) e->open = false;
}

void GameStopped::Raise(const eng::Component& manager, int value) {
  if (Entry* e = entry_of(manager)) e->stopped.raise(value);
}

void GameStopped::Join(const eng::Component& listener, std::function<void(int)> handler) {
  // A listener is added to every open entry, so with two open managers it hears both.
  for (auto& e : entries())
    if (e->open && e->manager.get()) e->stopped.add(&listener, handler);
}

}  // namespace kits
