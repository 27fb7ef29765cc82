/*
 * Handles the camel's fall into a pit and its arrival at the finish, both driven by trigger
 * contacts. The trigger at the mouth remembers the camel and holds the camera; the one at the
 * bottom waits 0.3 s and calls rePosetionCamel on the mouth it is linked to through
 * fallingSpawnCamelGeem. The finish trigger shares no state with the pits.
 */
#include "minigames/runner/camel_slide/CamelPits.h"

#include "engine/anim/vector_player.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/sliding/PaticleSoundGroundSwich.h"
#include "minigames/kits/sliding/SlidingCameraConroller.h"
#include "minigames/kits/sliding/SlidingPlayer.h"
#include "minigames/runner/camel_slide/GeemCamelSlidingPlayer.h"

void FallingSpawnCamelGeem::reflect(eng::ClassBuilder<FallingSpawnCamelGeem>& b) {
  b.method("rePosetionCamel", &FallingSpawnCamelGeem::rePosetionCamel);
}

void FallingSpawnCamelGeem::on_first_frame() {
  // Without a child SpawnPoint stays empty, and rePosetionCamel then moves nothing.
  if (transform().child_count() > 0) SpawnPoint = eng::Handle<eng::Transform>(transform().children().front());
  if (eng::Camera* cam = eng::Camera::main())
    slidingCameraConroller = eng::Handle<SlidingCameraConroller>(cam->object()->get_component<SlidingCameraConroller>());
}

void FallingSpawnCamelGeem::on_trigger_enter(const eng::ContactInfo& c) {
  if (SlidingPlayer* p = c.get_component<SlidingPlayer>()) Camel = eng::Handle<SlidingPlayer>(p);
  if (SlidingCameraConroller* f = slidingCameraConroller.get()) f->StopCamera(true);
  if (PaticleSoundGroundSwich* s = PaticleSoundGroundSwich::ins.get()) s->PlayCamelFallingSound();
}

void FallingSpawnCamelGeem::rePosetionCamel() {
  // The camera is released before the null check below, so a missing camel or spawn point cannot
  // leave it held.
  if (SlidingCameraConroller* f = slidingCameraConroller.get()) f->StopCamera(false);
  SlidingPlayer* camel = Camel.get();
  eng::Transform* at = SpawnPoint.get();
  if (!camel || !at) return;
  camel->transform().set_position(at->position());
}

void GeemGame2HitGroundFalling::describe(eng::FieldBinder& b) { b.field("fallingSpawnCamelGeem", fallingSpawnCamelGeem); }

void GeemGame2HitGroundFalling::on_first_frame() {
  ASHitGroundFalling = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void GeemGame2HitGroundFalling::on_trigger_enter(const eng::ContactInfo&) {
  if (eng::AudioSource* a = ASHitGroundFalling.get()) a->play();
  if (CameraShake* shake = CameraShake::Ins.get()) shake->Shake(0.15f, 0.7f);
  if (PaticleSoundGroundSwich* s = PaticleSoundGroundSwich::ins.get()) s->StopCamelFallingSound();
  // Without a linked pit the contact still gives its sound and shake, but no respawn is started.
  if (fallingSpawnCamelGeem.get()) start_routine(Respawn());
}

eng::Routine GeemGame2HitGroundFalling::Respawn() {
  co_await eng::Seconds{0.3f};
  // The handle is read again after the wait, not kept as a pointer across it, because the pit may
  // be gone 0.3 s later.
  if (FallingSpawnCamelGeem* pit = fallingSpawnCamelGeem.get()) pit->rePosetionCamel();
}

void PlatformarFlag::on_first_frame() {
  // Copied once, so the camel must already exist and have run its own first frame, which is where
  // JumpGAF gets its value.
  if (GeemCamelSlidingPlayer* camel = eng::world().find_first<GeemCamelSlidingPlayer>()) JumpGaf = camel->JumpGAF;
}

void PlatformarFlag::on_trigger_enter(const eng::ContactInfo&) {
  if (eng::Object* j = JumpGaf.get()) j->set_active(false);
  SlidingPlayer* player = eng::world().find_first<SlidingPlayer>();
  if (player) player->StopPlayer();
  if (PaticleSoundGroundSwich* s = PaticleSoundGroundSwich::ins.get()) {
    s->StopRunSound();
    s->StopLandingSound();
  }
  if (player) {
    eng::Object* idle = player->idleAnim.get();
    // Either search may find nothing; the "Sit" step is then skipped and the rest of the ending
    // still runs.
    eng::VectorAnimationPlayer* first = idle ? idle->get_component_in_children<eng::VectorAnimationPlayer>(true) : nullptr;
    eng::VectorAnimationPlayer* sit =
        first ? first->object()->get_nth_component_in_children<eng::VectorAnimationPlayer>(1, true) : nullptr;
    if (sit) {
      sit->set_sequence("Sit", true);
      sit->play();
    }
  }
  // Stands outside the player check, so the music stops even when no player is found.
  if (SoundManager* music = SoundManager::Ins.get()) music->StopASBackeGroundMusic();
}
