/*
 * Moves the menu camera between islands with the monster attached, and handles the zoom, the dark
 * or clear cover and the monster's sound. MoveToIsland is the main path: a timed routine that
 * lifts off, swings towards the island, glides onto it, calls the given action and then stores the
 * progress. Rest values for zoom, monster position and volume are read during setup and used to
 * restore the look after a travel. LetterMenuManager starts the routines and picks the targets.
 */
#include "lessons/menu/MainMenuCamera.h"

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_tweens.h"
#include "engine/render/sprite.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "framework/screens/LessonHost.h"
#include "framework/PermanentPrefsController.h"
#include "framework/gaf/GafClip.h"
#include "framework/utils/CameraUtils.h"
#include "lessons/menu/LetterIsland.h"
#include "lessons/menu/SkyGradientController.h"

using Vennrit::Utils::CameraUtils;

void MainMenuCamera::describe(eng::FieldBinder& b) {
  b.field("Monsterfloating", Monsterfloating);
  b.field("monsterFloatingSfx", monsterFloatingSfx);
  b.field("fadeSprite", fadeSprite);
  b.field("originalOrthoSize", originalOrthoSize);
  b.field("zoomOutAmount", zoomOutAmount);
  b.field("localX", localX);
  b.field("cachedAudioVolumeLevel", cachedAudioVolumeLevel);
}

void MainMenuCamera::on_create() {
  cameraRef = eng::Handle<eng::Camera>(object()->get_component<eng::Camera>());
  sky_ = eng::Handle<SkyGradientController>(object()->get_component_in_children<SkyGradientController>(true));
  FixScreenRatio();
  // This is the monster's resting x; each travel pushes it to -5 and brings it back here.
  if (eng::Object* m = Monsterfloating.get()) localX = m->transform().local_position().x;
  // The cover object is switched on once; after that only its alpha changes.
  if (eng::SpriteRenderer* f = fadeSprite.get()) f->object()->set_active(true);
}

void MainMenuCamera::on_first_frame() {
  // Read on the first frame because LetterMenuManager::on_create may still resize the main camera.
  if (eng::Camera* c = cameraRef.get()) originalOrthoSize = c->orthographic_size();
  if (eng::AudioSource* s = MonsterAudio()) cachedAudioVolumeLevel = s->volume();
}

void MainMenuCamera::FixScreenRatio() {
  // These screens zoom out to 9 during a travel; others keep the value already in the field.
  if (CameraUtils::IsHD() || CameraUtils::IsNarrowWidthTablet() || CameraUtils::IsNarrowWidthTablet_2()) zoomOutAmount = 9.0f;
}

eng::AudioSource* MainMenuCamera::MonsterAudio() const {
  eng::Object* m = Monsterfloating.get();
  return m ? m->get_component<eng::AudioSource>() : nullptr;
}

// Arrival comes 1.4 s plus half of transitionDuration after the start: 2.15 s for a 1.5 s glide,
// 7.4 s for 12 s. With external set, the caller controls the zoom. If the island disappears on the
// way, the action is not called and no progress is stored.
eng::Routine MainMenuCamera::MoveToIsland(LetterIsland* island, IslandAction action, int direction,
                                          float transitionDuration, bool external) {
  eng::Camera* cam = cameraRef.get();
  eng::Object* monster = Monsterfloating.get();
  if (!island || !cam || !monster) {
    eng::log_warning_once("travel:" + path(), "Travel skipped: no island, camera or monster to move", path());
    co_return;
  }
  const eng::Handle<LetterIsland> target(island);
  eng::Transform& ct = transform();
  eng::Transform& mt = monster->transform();
  // 1: the monster rides with the camera and rises; the travel sound starts at the cached volume.
  mt.set_parent(&ct, true);
  originalOrthoSize = cam->orthographic_size();
  // The rise of one unit is undone by the sink in step 4, so repeated travels do not make the
  // monster drift.
  eng::tweens().move_local_y(mt, mt.local_position().y + 1.0f, 0.4f);
  if (eng::AudioSource* s = MonsterAudio()) {
    // The travel sound is the second entry; with fewer than two, the source keeps its current
    // clip.
    if (monsterFloatingSfx.size() > 1) s->set_clip(monsterFloatingSfx[1]);
    // The previous arrival faded this source out, so the volume has to be restored before playing.
    s->set_volume(cachedAudioVolumeLevel);
    s->play();
  }
  co_await eng::Seconds{0.4};
  // 2: zoom out and swing toward the island's height.
  if (!external) eng::tweens().to(*cam, eng::kCameraOrthographicSize, zoomOutAmount, 1.0f);
  eng::tweens().move_local_x(mt, -5.0f, 1.0f);
  const eng::Vec3 from = ct.position();
  // The camera heads 20 units sideways: from x 0 with direction -1 it aims at x -20. Step 4 starts
  // the glide onto the island after one second of this two-second move.
  eng::tweens().move(ct, {from.x + static_cast<float>(direction) * 20.0f, island->transform().position().y, from.z}, 2.0f);
  co_await eng::Seconds{0.5};
  // 3: the sky turns toward the island's colours.
  if (SkyGradientController* s = sky_.get())
    if (LetterIsland* i = target.get()) s->BlendSkyGradient(i, true);
  co_await eng::Seconds{0.5};
  island = target.get();
  if (!island) co_return;
  // 4: sink, zoom back, glide onto the island.
  eng::tweens().move_local_y(mt, mt.local_position().y - 1.0f, 0.6f);
  if (!external) eng::tweens().to(*cam, eng::kCameraOrthographicSize, originalOrthoSize, 1.0f);
  const eng::Vec3 ip = island->transform().position();
  eng::tweens().move(ct, {ip.x, ip.y, ct.position().z}, transitionDuration);
  co_await eng::Seconds{transitionDuration * 0.5};
  // 5: arrival, half-way through the glide.
  eng::Handle<MainMenuCamera> self(this);
  LessonHost().FadeOutReferenceAudioSource(MonsterAudio(), 0.7f, [self] {
    if (MainMenuCamera* c = self.get()) c->OnIslandReached();
  });
  eng::tweens().move_local_x(mt, localX, 1.0f);
  island = target.get();
  if (!island) co_return;
  // The id is copied first because the action may destroy the island.
  const int id = island->islandId;
  if (action) action(island);
  // Stored after the action, so code run by the action still reads the earlier progress.
  PermanentPrefsController::ProgressTracker::SetIslandProgress(id);
}

eng::Routine MainMenuCamera::FocusOnSavedIsland(float startDelay, LetterIsland* savedIsland) {
  if (savedIsland) {
    const eng::Vec3 p = savedIsland->transform().position();
    // The camera is placed before the wait, so startDelay only delays the end of the routine.
    transform().set_position({p.x, p.y, -10.0f});
    if (SkyGradientController* s = sky_.get()) s->BlendSkyGradient(savedIsland, false);
  }
  co_await eng::Seconds{startDelay};
}

void MainMenuCamera::MoveMonster(eng::Vec3 target, float speed, eng::Ease ease) {
  if (eng::Object* m = Monsterfloating.get()) {
    eng::Transform& mt = m->transform();
    const eng::Vec3 p = mt.local_position();
    // The target is an offset that gets subtracted, not a destination: (-2, 1.5) moves a monster
    // at (3, 0) to (5, -1.5). Despite its name, speed is the duration in seconds.
    eng::tweens().move_local(mt, {p.x - target.x, p.y - target.y, p.z}, speed).ease(ease);
  }
  // The zoom and the cover run even without a monster, and OpenIsland counts on both being done
  // within its two-second wait.
  SetCameraOrthoSize(3.0f, 1.0f);
  FadeOutCamera(1.0f, true);
}

void MainMenuCamera::SetFloatingMonsterSate(bool state) {
  eng::Object* m = Monsterfloating.get();
  if (!m) return;
  m->set_active(state);
  if (GafClip* c = m->get_component_in_children<GafClip>(true)) c->SetActiveSeqeunce("Float", true);
}

void MainMenuCamera::SetCameraOrthoSize(float orthoSize, float speed) {
  // Here too, speed is the length of the tween, so a larger value zooms more slowly.
  if (eng::Camera* c = cameraRef.get()) eng::tweens().to(*c, eng::kCameraOrthographicSize, orthoSize, speed);
}

void MainMenuCamera::SetCoverAlpha(float alpha) {
  if (eng::SpriteRenderer* f = fadeSprite.get()) f->color.a = alpha;
}

void MainMenuCamera::FadeInCamera(bool animated) {
  eng::SpriteRenderer* f = fadeSprite.get();
  if (!f) return;
  // Fading in clears the cover: alpha 0 shows the scene and alpha 1 hides it.
  if (animated) eng::tweens().to(*f, eng::kSpriteAlpha, 0.0f, 0.4f);
  else SetCoverAlpha(0.0f);
}

void MainMenuCamera::FadeOutCamera(float fadeSpeed, bool animated) {
  eng::SpriteRenderer* f = fadeSprite.get();
  if (!f) return;
  if (animated) eng::tweens().to(*f, eng::kSpriteAlpha, 1.0f, fadeSpeed);
  else SetCoverAlpha(1.0f);
}

void MainMenuCamera::OnIslandReached() {
  // Called when the fade after a travel has ended, so the sound stops once it is already quiet.
  if (eng::AudioSource* s = MonsterAudio()) s->stop();
}
