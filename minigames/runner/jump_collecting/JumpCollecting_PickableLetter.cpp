/*
 * Gives a spawned letter its look, sound and flags, then turns its first trigger contact into
 * calls on the JumpCollecting_GameManager found in the world. SetupItem has to run before that
 * contact, since gameEnder decides whether the game is asked to end. The obstacle class forwards
 * its contacts to the same manager and keeps no state.
 */
#include "minigames/runner/jump_collecting/JumpCollecting_PickableLetter.h"

#include "engine/core/random.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "minigames/runner/jump_collecting/JumpCollecting_GameManager.h"

void JumpCollecting_PickableLetter::describe(eng::FieldBinder& b) {
  b.field("letterSprite", letterSprite);
  b.field("letterSprites", letterSprites);
  b.field("letterCorrespondingSFX", letterCorrespondingSFX);
  b.field("wrongLetterSprites", wrongLetterSprites);
  b.field("endingStar", endingStar);
  b.field("correspondingSFX", correspondingSFX);
  b.field("gameEnder", gameEnder);
  b.field("correct", correct);
}

void JumpCollecting_PickableLetter::SetLetterSprite(std::shared_ptr<eng::Sprite> sp) {
  if (eng::SpriteRenderer* r = letterSprite.get()) r->sprite = std::move(sp);
}

void JumpCollecting_PickableLetter::SetupItem(int index, bool correct_, bool star) {
  if (correct_) {
    const int n = static_cast<int>(letterSprites.size());
    // The random index is drawn once and used for sprite and sound alike, so the two lists must
    // run in the same order; a sound list that is too short leaves correspondingSFX as it was.
    if (index < 0 && n > 0) index = eng::random().range_int(0, n);
    if (index >= 0 && index < static_cast<int>(letterCorrespondingSFX.size()))
      correspondingSFX = letterCorrespondingSFX[static_cast<size_t>(index)];
    if (star) SetLetterSprite(endingStar);
    else if (index >= 0 && index < n) SetLetterSprite(letterSprites[static_cast<size_t>(index)]);
    gameEnder = star;
  } else if (!wrongLetterSprites.empty()) {
    const int k = eng::random().range_int(0, static_cast<int>(wrongLetterSprites.size()));
    SetLetterSprite(wrongLetterSprites[static_cast<size_t>(k)]);
  }
  correct = correct_;
}

void JumpCollecting_PickableLetter::on_trigger_enter(const eng::ContactInfo&) {
  // A letter is taken once, though the jumper's contact may be reported again before the sweep.
  if (taken_) return;
  // Set before the manager is called, so a contact reported during those calls is turned away too.
  taken_ = true;
  JumpCollecting_GameManager* m = eng::world().find_first<JumpCollecting_GameManager>();
  if (!m) return;
  if (gameEnder) m->EndGameUsingEndingStar();
  m->OnLetterCollect(transform().position(), this, object());
}

void JumpCollecting_Obstacle::on_trigger_enter(const eng::ContactInfo&) {
  if (JumpCollecting_GameManager* m = eng::world().find_first<JumpCollecting_GameManager>())
    m->OnObstacleHit(transform().position(), object());
}
