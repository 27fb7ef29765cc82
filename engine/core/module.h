// An engine module: one piece of the engine that takes part in the frame (physics, tweens, audio,
// input, store and services ...). The app holds them in one explicit list (engine/app/modules.cpp)
// and calls them in that order in every phase. A module sees the run through ModuleContext, never
// the app itself.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/config.h"

namespace eng {

class Registry;

// The frame order, named by what happens in each phase. Every module sees every phase; most act in
// one or two. Before the input phase the clocks advance; nothing else runs in between.
enum class Phase {
  Input,                    // pointer, key and text state of the frame is fixed
  Clocks,                   // clocks advanced; audio voices advance by real dt
  FirstFrameBeforePhysics,  // after on_first_frame of the components enabled since the last frame
  PhysicsStep,              // one fixed step, after the per-step callbacks (may run 0..10 times)
  PhysicsIdleSync,          // once in a frame that runs no step (transform sync for queries)
  Pointer,                  // collider and UI pointer events
  FirstFrameBeforeUpdate,   // after on_first_frame of the components enabled by physics or pointer
  Update,                   // after the per-frame steps
  Routines,                 // after the due routines resumed
  DelayedCalls,             // after the due delayed calls by method name
  Tweens,                   // tweens advance
  Animation,                // state machines and animation players advance
  LateUpdate,               // after the late steps
  EndOfFrame,               // after the routines waiting for the end of the frame
  MainThreadQueue,          // callbacks posted to the main thread run
  DestroySweep,             // after the engine's own sweep of destroy-pending objects
  SceneLoad,                // after a due scene load was applied (only then)
  Present,                  // after the frame was drawn and shown
};

// What a module may read of the run when it starts.
struct ModuleContext {
  const AppConfig& config;
  const std::string& data_dir;      // created before the modules start
  const nlohmann::json& project;    // content/project.json, parsed
  // A run setting: --set KEY=VALUE, else the data directory's settings file, else the project's
  // defaults, else `fallback`.
  std::function<std::string(const std::string& key, const std::string& fallback)> setting;
};

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  virtual const char* name() const = 0;
  // Components and resource kinds of this module.
  virtual void register_types(Registry&) {}
  // After the configuration is read, before the first scene loads.
  virtual void init(const ModuleContext&) {}
  virtual void phase(Phase) {}
  // Before the first scene is unloaded at quit: nothing yet torn down.
  virtual void before_shutdown() {}
  // After every object's disable and destroy steps ran at quit.
  virtual void shutdown() {}
};

}  // namespace eng
