/*
 * Hooks rendering into the engine's module calls: resource kinds are registered, the default
 * material is reset at init, and the late-update phase steps the current world's particle systems.
 */
#include "engine/render/render_module.h"

#include "engine/core/resources.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"

namespace eng {

void RenderModule::register_types(Registry&) {
  resources().register_kind<Sprite>();
  resources().register_kind<Material>();
}

void RenderModule::init(const ModuleContext&) {
  // The default material is process-wide: every run starts from its defaults.
  Material::default_sprite()->clear_values();
}

void RenderModule::phase(Phase p) {
  if (p != Phase::LateUpdate) return;
  World* w = World::current();
  if (!w) return;
  const float dt = Time::dt();
  // Disabled systems and those on inactive objects are not advanced by this phase.
  for (ParticleSystem* ps : w->find_all_cached<ParticleSystem>())
    if (ps->enabled() && ps->object()->active_in_hierarchy()) ps->simulate(dt);
}

}  // namespace eng
