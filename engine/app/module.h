// An engine module: one piece of the engine that takes part in the frame (physics, tweens, audio,
// input, store and services ...). The app holds them in one explicit list (engine/app/modules.cpp)
// and calls them in that order in every phase.
#pragma once

#include <memory>
#include <vector>

namespace eng {

class App;
class Registry;
struct AppConfig;

// The frame order. Every module sees every phase; most act in one or two.
enum class Phase {
  Input,            // F1: pointer, key and text state of the frame is fixed
  Clocks,           // F2: clocks advanced; audio voices advance by real dt
  StartA,           // F3
  PhysicsStep,      // F4: one fixed step, after the per-step callbacks (may run 0..10 times)
  PhysicsIdleSync,  // F4: once in a frame that runs no step (transform sync for queries)
  Pointer,          // F5: collider and UI pointer events
  StartB,           // F6
  Update,           // F7
  Routines,         // F8
  DelayedCalls,     // F9
  Tweens,           // F10
  Animation,        // F11
  LateUpdate,       // F12
  EndOfFrame,       // F13
  MainThreadQueue,  // F14
  DestroySweep,     // F15 (after the engine's own sweep of destroy-pending objects)
  SceneLoad,        // F16 (after a due load was applied)
  Present,          // F17
};

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual const char* name() const = 0;
  // Components and resource kinds of this module.
  virtual void register_types(Registry&) {}
  // After the configuration is read, before the first scene loads.
  virtual void init(App&) {}
  virtual void phase(Phase) {}
  // Before the first scene is unloaded at quit: nothing yet torn down.
  virtual void before_shutdown(App&) {}
  // After every object's disable and destroy steps ran at quit.
  virtual void shutdown(App&) {}
};

// The explicit list of engine modules, in phase order (engine/app/modules.cpp).
std::vector<std::unique_ptr<EngineModule>> make_engine_modules();

}  // namespace eng
