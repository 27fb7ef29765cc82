/*
 * Decides what a platform holds and what happens when the fox touches it. SetupPlatform has to run
 * before contact, since it sets correct, and External_OnTriggerEnter picks its branch by that flag
 * alone. The result goes to the game manager, which counts it and adds the next row, while taps
 * take a separate path straight to the fox controller.
 */
#include "minigames/runner/fox_platforms/VerticalJumping_Platform.h"

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/runner/fox_platforms/VerticalJumping_FoxController.h"
#include "minigames/runner/fox_platforms/VerticalJumping_GameManager.h"

void VerticalJumping_Platform::describe(eng::FieldBinder& b) {
  b.field("letterSpriteRenderer", letterSpriteRenderer);
  b.field("letterSprites", letterSprites);
  b.field("letterCorrespondingAudio", letterCorrespondingAudio);
  b.field("correspondingAudio", correspondingAudio);
  b.field("obstacle", obstacle);
  b.field("triggerArea", triggerArea);
  b.field("collisionHit", collisionHit);
  b.field("correct", correct);
  b.field("setupCorrectOnStart", setupCorrectOnStart);
  b.field("flag", flag);
}

void VerticalJumping_Platform::on_first_frame() {
  // Index -1 fails the range test in SetupPlatform, so the platform becomes a letter with the
  // sprite and sound already set on it.
  if (setupCorrectOnStart) SetupPlatform(true, -1);
}

// Also used for letters: the obstacle is inactive there but its transform still gives the spot.
// Without an obstacle the platform's own position serves.
eng::Vec3 VerticalJumping_Platform::ObstaclePosition() {
  eng::Object* o = obstacle.get();
  return o ? o->transform().position() : transform().position();
}

// Shows either the letter or the obstacle, never both. The two lists are checked separately: with
// 6 sprites and 4 sounds, index 5 changes the sprite but leaves correspondingAudio as it was.
void VerticalJumping_Platform::SetupPlatform(bool _correct, int letterIndex) {
  eng::SpriteRenderer* letter = letterSpriteRenderer.get();
  if (letter) letter->object()->set_active(_correct);
  if (eng::Object* o = obstacle.get()) o->set_active(!_correct);
  if (_correct && letterIndex >= 0 && letterIndex < static_cast<int>(letterSprites.size())) {
    if (letter) letter->sprite = letterSprites[static_cast<size_t>(letterIndex)];
    if (letterIndex < static_cast<int>(letterCorrespondingAudio.size()))
      correspondingAudio = letterCorrespondingAudio[static_cast<size_t>(letterIndex)];
  }
  correct = _correct;
}

void VerticalJumping_Platform::ShowFlag() {
  if (eng::Object* f = flag.get()) f->set_active(true);
}

void VerticalJumping_Platform::External_OnTriggerEnter() {
  // Switched off before anything else, so a further contact cannot count the same platform twice.
  if (eng::Object* area = triggerArea.get()) area->set_active(false);
  eng::AudioSource* audio = object()->get_component<eng::AudioSource>();
  VerticalJumping_GameManager* manager = eng::world().find_first<VerticalJumping_GameManager>();
  const eng::Vec3 pos = ObstaclePosition();
  // correct stays true after the letter is taken, so it tells what the platform held, not whether
  // something is left to collect.
  if (correct) {
    if (eng::SpriteRenderer* letter = letterSpriteRenderer.get()) letter->object()->set_active(false);
    if (manager) manager->OnLetterCollect(pos);
    if (audio && correspondingAudio) audio->play_one_shot(correspondingAudio);
  } else {
    if (audio && collisionHit) audio->play_one_shot(collisionHit);
    // Hands over the whole platform, which the manager switches off 0.15 s later; the obstacle
    // itself disappears at once below.
    if (manager) manager->OnObstacleHit(pos, object());
    if (eng::Object* o = obstacle.get()) o->set_active(false);
  }
}

void VerticalJumping_PlatformClickRegion::on_pointer_press() {
  if (VerticalJumping_FoxController* fox = eng::world().find_first<VerticalJumping_FoxController>()) {
    const eng::Vec3 p = transform().position();
    // There is no check of reach or input state here, because JumpTo does the refusing. The target
    // is the tap area's position, so moving that area within the template moves the landing point.
    fox->JumpTo({p.x, p.y});
  }
}
