/*
 * Spawns, moves and retires particles in one list, with simulate as the per-frame step. It ages
 * and removes particles first, then emits from the rate and the bursts, then checks for the end of
 * the cycle, and last runs a due stop action. A stopped system must still be simulated, or its
 * particles never die and its stop action never runs. Spawning goes through emit, which enforces
 * max_particles.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/data/project.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/world.h"

namespace eng {

void ParticleBurst::describe(FieldBinder& b) {
  b.field("time", time);
  b.field("count", count);
}

void ParticleSystem::describe(FieldBinder& b) {
  Super::describe(b);
  b.field("duration", duration);
  b.field("looping", looping);
  b.field("start_lifetime", start_lifetime);
  b.field("start_speed", start_speed);
  b.field("start_size", start_size);
  b.field("start_color", start_color);
  b.field("gravity_modifier", gravity_modifier);
  b.field("rate_over_time", rate_over_time);
  b.field("bursts", bursts);
  b.field("shape", shape);
  b.field("radius", radius);
  b.field("angle", angle);
  b.field("box", box);
  b.field("simulation_space", simulation_space);
  b.field("max_particles", max_particles);
  b.field("play_on_awake", play_on_awake);
  b.field("stop_action", stop_action);
}

void ParticleSystem::on_enable() {
  if (play_on_awake) play();
}

void ParticleSystem::play() {
  if (playing_) return;
  playing_ = true;
  // Drops a stop action still pending from an earlier stop, so a restarted system is not
  // deactivated or destroyed by it.
  awaiting_end_ = false;
  cycle_time_ = 0;
  emit_carry_ = 0;
  // Bursts at time 0 fire with the first frame's emission.
  for (const auto& bu : bursts)
    if (bu.time <= 0) emit(bu.count);
}

void ParticleSystem::stop() {
  if (!playing_) return;
  playing_ = false;
  awaiting_end_ = true;
}

void ParticleSystem::emit(int n) {
  for (int i = 0; i < n && particle_count() < max_particles; ++i) emit_one();
}

void ParticleSystem::emit_one() {
  Random& r = random();
  // Position and direction are built in the object's space first. Changing the number or order of
  // random draws in a shape changes what a seeded run produces.
  Vec3 pos{}, dir{0, 1, 0};
  switch (shape) {
    case ParticleShape::Point: {
      const Vec2 d = r.on_unit_circle();
      dir = {d.x, d.y, 0};
      break;
    }
    case ParticleShape::Circle: {
      const Vec2 d = r.on_unit_circle();
      const Vec2 p = r.inside_unit_circle() * radius;
      pos = {p.x, p.y, 0};
      dir = {d.x, d.y, 0};
      break;
    }
    case ParticleShape::Box:
      pos = {r.range_float(-0.5f, 0.5f) * box.x, r.range_float(-0.5f, 0.5f) * box.y, 0};
      break;
    case ParticleShape::Cone: {
      // An angle of 0 points along +y and a positive one leans towards -x: 90 degrees gives (-1,
      // 0).
      const float a = r.range_float(-angle, angle) * kDeg2Rad;
      pos = {r.range_float(-radius, radius), 0, 0};
      dir = {-std::sin(a), std::cos(a), 0};
      break;
    }
  }
  Particle p;
  p.velocity = dir * start_speed;
  p.position = pos;
  // World particles are converted once, at birth; local ones stay as built and world_position
  // converts them on each read.
  if (simulation_space == SimulationSpace::World) {
    const Transform& t = transform();
    p.position = t.transform_point(pos);
    p.velocity = t.transform_direction(p.velocity);
  }
  p.remaining_lifetime = p.start_lifetime = start_lifetime;
  p.size = start_size;
  p.color = start_color;
  particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age and move what lives first, so particles emitted this frame start at their spawn point.
  Vec2 g = project_settings().gravity * gravity_modifier;
  Vec3 gv{g.x, g.y, 0};
  // Gravity is a world vector, but local particles keep their velocity in the object's space.
  if (simulation_space == SimulationSpace::Local) gv = transform().inverse_transform_direction(gv);
  for (auto& p : particles_) {
    p.remaining_lifetime -= dt;
    // Velocity changes before position uses it: from rest, with gravity -10 and dt 0.1, the first
    // step gives speed -1 and moves -0.1.
    p.velocity = p.velocity + gv * dt;
    p.position = p.position + p.velocity * dt;
  }
  // Removal comes before emission so that dead particles free their room under max_particles.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.remaining_lifetime <= 0; }),
                   particles_.end());
  if (playing_) {
    const float before = cycle_time_;
    cycle_time_ += dt;
    const float d = duration > 0 ? duration : 0.0001f;
    float span = dt;
    // Only the part of the last frame inside the cycle emits: duration 5, before 4.9 and dt 0.3
    // leave a span of 0.1.
    if (!looping && cycle_time_ > d) span = std::max(0.0f, d - before);
    emit_carry_ += rate_over_time * span;
    // What is due beyond the room left is dropped (as emit does), so a huge or non-finite rate
    // neither overflows the count nor leaves a carry that never pays off.
    const float due = std::floor(emit_carry_ + 1e-4f);
    emit_carry_ = std::isfinite(due) ? emit_carry_ - due : 0.0f;
    const float room = static_cast<float>(std::max(0, max_particles - particle_count()));
    emit(due > 0 ? static_cast<int>(std::min(due, room)) : 0);
    for (const auto& bu : bursts) {
      if (bu.time <= 0) continue;
      // Burst times repeat in every cycle of a looping system.
      const float bt = bu.time;
      const float c0 = looping ? std::fmod(before, d) : before;
      const float c1 = c0 + dt;
      // The window excludes its start and includes its end, so a burst on a frame boundary fires
      // once. The second test catches the wrap: with duration 5, burst time 0.1, c0 4.95 and dt
      // 0.2, c1 is 5.15 and passes 5.1.
      if ((c0 < bt && bt <= c1) || (looping && c0 < bt + d && bt + d <= c1)) emit(bu.count);
    }
    if (looping && cycle_time_ >= d) {
      // A new cycle: bursts at time 0 again.
      cycle_time_ = std::fmod(cycle_time_, d);
      for (const auto& bu : bursts)
        if (bu.time <= 0) emit(bu.count);
    }
    if (!looping && cycle_time_ >= d) {
      playing_ = false;
      awaiting_end_ = true;
    }
  }
  if (awaiting_end_ && particles_.empty()) {
    // Cleared before the action so that it runs once per ending.
    awaiting_end_ = false;
    switch (stop_action) {
      case ParticleStopAction::None: break;
      case ParticleStopAction::Deactivate: object()->set_active(false); break;
      case ParticleStopAction::Destroy: world().destroy(object()); break;
    }
  }
}

Vec3 ParticleSystem::world_position(const Particle& p) const {
  return simulation_space == SimulationSpace::World ? p.position : transform().transform_point(p.position);
}

Bounds ParticleSystem::bounds() const {
  // The first particle seeds both corners below, so an empty list falls back to the base class.
  if (particles_.empty()) return Renderer::bounds();
  Bounds b{world_position(particles_[0]), world_position(particles_[0])};
  for (const auto& p : particles_) {
    const Vec3 w = world_position(p);
    b.min = {std::min(b.min.x, w.x), std::min(b.min.y, w.y), std::min(b.min.z, w.z)};
    b.max = {std::max(b.max.x, w.x), std::max(b.max.y, w.y), std::max(b.max.z, w.z)};
  }
  return b;
}

}  // namespace eng
