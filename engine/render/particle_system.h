// Particle systems: authored emission, simple motion, drawn as small quads.
//
// Rules (our choice where marked):
// - Emission: rate_over_time per second (fractions carried over frames) and bursts at times within
//   the cycle; a cycle lasts `duration`, looping cycles repeat. A non-looping system stops emitting
//   at the end of its cycle.
// - Motion per frame (scaled time, after the late steps): velocity += gravity * gravity_modifier * dt,
//   position += velocity * dt; a particle dies when its remaining lifetime reaches 0.
// - Shapes (our choice, in the xy plane): Point and Circle emit in a random direction (Circle from a
//   random point inside the radius); Box from a random point in the box, along +y; Cone along +y,
//   spread by `angle` degrees to each side, from a random point within the radius on x.
// - Simulation space World (positions in world space, the default: a moving emitter leaves a
//   trail) or Local (positions in the object's space).
// - play() while playing continues without restart; play() after stop() starts a new cycle and
//   keeps live particles. stop() ends emission at once; live particles finish their lifetimes.
//   is_playing() is false after stop(). clear() removes all live particles.
// - The stop action (None, Deactivate, Destroy) runs once when a stopped or finished system has no
//   live particles left.
// - Draws go through the random service, so seeded runs repeat.
// - particles() is the live list: writes stay as written until the next simulation.
#pragma once

#include <vector>

#include "engine/core/enum.h"
#include "engine/render/renderer.h"

namespace eng {

ENG_ENUM(ParticleShape, Point, Circle, Box, Cone)
ENG_ENUM(SimulationSpace, Local, World)
ENG_ENUM(ParticleStopAction, None, Deactivate, Destroy)

struct Particle {
  Vec3 position{};
  Vec3 velocity{};
  float remaining_lifetime = 0;
  float start_lifetime = 0;
  float size = 0.1f;
  Color color = Color::white();
};

struct ParticleBurst {
  float time = 0;
  int count = 10;
  void describe(FieldBinder& b);
};

class ParticleSystem : public Renderer {
  ENG_COMPONENT(ParticleSystem, Renderer)
 public:
  void describe(FieldBinder& b) override;
  void on_enable() override;

  float duration = 5.0f;
  bool looping = true;
  float start_lifetime = 5.0f;
  float start_speed = 5.0f;
  float start_size = 0.1f;
  Color start_color = Color::white();
  float gravity_modifier = 0.0f;
  float rate_over_time = 10.0f;
  std::vector<ParticleBurst> bursts;
  ParticleShape shape = ParticleShape::Cone;
  float radius = 0.0f;
  float angle = 25.0f;
  Vec2 box{1, 1};
  SimulationSpace simulation_space = SimulationSpace::World;
  int max_particles = 1000;
  bool play_on_awake = true;
  ParticleStopAction stop_action = ParticleStopAction::None;

  void play();
  void stop();
  void clear() { particles_.clear(); }
  bool is_playing() const { return playing_; }
  int particle_count() const { return static_cast<int>(particles_.size()); }
  std::vector<Particle>& particles() { return particles_; }
  const std::vector<Particle>& particles() const { return particles_; }
  // Emits n particles now (even when stopped).
  void emit(int n);
  // One simulation step of dt seconds (the render module calls it every frame).
  void simulate(float dt);
  // A particle's position in world space.
  Vec3 world_position(const Particle& p) const;
  Bounds bounds() const override;

 private:
  void emit_one();
  std::vector<Particle> particles_;
  bool playing_ = false;
  bool awaiting_end_ = false;  // stopped or finished, stop action not yet run
  float cycle_time_ = 0;
  float emit_carry_ = 0;
};

}  // namespace eng
