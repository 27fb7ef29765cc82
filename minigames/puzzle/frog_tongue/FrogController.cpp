/*
 * Drives the frog's tongue as a small state machine: two flags select the out or the back phase,
 * and both phases share lerpTimer. A shot begins in SetTongueEndValue, reached from a press in
 * update, from OnItemClicked or from the manager's demonstration; OutPhase then hands over to
 * BackPhase, which runs the catch check. FrogGameController supplies the game state, the croak and
 * the puff, and is told about the catch.
 */
#include "minigames/puzzle/frog_tongue/FrogController.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/time/time.h"
#include "framework/screens/MinigameHost.h"
#include "framework/gaf/GafClip.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/puzzle/frog_tongue/FrogGameController.h"
#include "minigames/puzzle/frog_tongue/FrogItem.h"

namespace {
constexpr float kOutEnd = 1.3f;   // the out timer's end: about 0.43 s at the default speed
constexpr float kBackEnd = 0.6f;  // the back timer's end: about 0.15 s
}  // namespace

void FrogController::describe(eng::FieldBinder& b) {
  b.field("goAnimation", goAnimation);
  b.field("animationSpeed", animationSpeed);
  b.field("idleAnim", idleAnim);
  b.field("eatAnim", eatAnim);
}

void FrogController::on_create() {
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  if (eng::LineRenderer* line = object()->get_component_in_children<eng::LineRenderer>(true)) {
    lineRenderer = eng::Handle<eng::LineRenderer>(line);
    line->set_enabled(false);
    // Point 1 is written as the tip later on, so a line authored with fewer points is grown first.
    if (line->position_count() < 2) line->set_position_count(2);
    const eng::Vec3 mouth = line->get_position(0);
    // The mouth is remembered before any shot moves the line, because each later reset copies this
    // value.
    originalPos = {mouth.x, mouth.y, -1.0f};
  }
  gafClip = eng::Handle<GafClip>(object()->get_component_in_children<GafClip>(true));
  if (GafClip* g = gafClip.get()) g->SetActiveSeqeunce(idleAnim, true);
}

void FrogController::update() {
  FrogGameController* game = FrogGameController::Instance();
  if (!game || !game->gameStarted || game->gameCompleted) return;
  // The order matters: when the out phase ends it sets the back flag, so the back phase begins in
  // the same frame. The press check comes last, so a press in the frame that ends the back phase
  // can already start a new shot.
  if (playTongueAnimation) OutPhase();
  if (playReverseTongueAnimation) BackPhase();
  const eng::Input& in = eng::Input::get();
  if (in.pressed()) {
    const eng::Vec2 px = in.press_position();
    SetTongueEndValue(Vennrit::Utils::CameraUtils::GetWorldPositionFromScreenPos({px.x, px.y, 0}));
  }
}

void FrogController::SetTip(eng::Vec3 world) {
  if (eng::LineRenderer* line = lineRenderer.get())
    line->set_position(1, transform().inverse_transform_direction({world.x, world.y, 0.0f}));
}

void FrogController::OutPhase() {
  eng::LineRenderer* line = lineRenderer.get();
  if (!line) return;
  line->set_enabled(true);
  const eng::Vec3 tip = line->get_position(1);
  // The two additions make 3 per second at the default speed of 2, so 1.3 is reached after 1.3 / 3
  // = 0.43 s. With a speed of 0 the timer still advances by 1 per second.
  lerpTimer += animationSpeed * eng::Time::dt();
  lerpTimer += eng::Time::dt();
  // The step starts from the present tip, not from the mouth, so the steps compound. With the
  // linear curve at 60 frames a second the timer reads 0.05, then 0.10: 95% of the gap is left
  // after the first frame and 0.95 x 0.90 = 85.5% after the second. From a curve value of 1 on,
  // the tip sits on the goal.
  const eng::Vec2 e = eng::lerp(tip.xy(), targetEndValue.xy(), eng::clamp01(goAnimation.evaluate(lerpTimer)));
  SetTip({e.x, e.y, 0.0f});
  if (lerpTimer >= kOutEnd) {
    playTongueAnimation = false;
    playReverseTongueAnimation = true;
    lerpTimer = 0.0f;
  }
}

void FrogController::BackPhase() {
  // Runs in each back frame; itemCollected lets at most one catch through per shot.
  OnItemCollected();
  eng::LineRenderer* line = lineRenderer.get();
  if (!line) return;
  lerpTimer += 4.0f * eng::Time::dt();
  // This compounds as well: at 60 frames a second the timer grows by 1/15, and after about nine
  // frames some 2% of the way is left when the line hides. The timer is not cleared here; the next
  // shot does that.
  SetTip(eng::lerp(line->get_position(1), line->get_position(0), eng::clamp01(lerpTimer)));
  if (lerpTimer >= kBackEnd) {
    line->set_enabled(false);
    playReverseTongueAnimation = false;
    if (GafClip* g = gafClip.get()) g->SetActiveSeqeunce(idleAnim, true);
  }
}

void FrogController::OnItemCollected() {
  FrogGameController* game = FrogGameController::Instance();
  FrogItem* item = itemClicked.get();
  // The letter may have gone inactive between the tap and the tongue's return, so its state is
  // tested now and not when it was tapped.
  if (!game || game->gameCompleted || !item || !item->object()->active_in_hierarchy() || itemCollected ||
      item->checkedItem)
    return;
  itemCollected = true;
  item->checkedItem = true;
  const eng::Vec3 at = item->transform().position();
  if (item->correctItem) {
    if (eng::AudioSource* a = audioSource.get()) {
      a->stop();
      a->set_clip(item->audioClip);
      a->play();
    }
    eng::log_info("Correct");
    MinigameHost().CollectToChest(at.xy(), 1.6f);
    game->OnCollect(true);
  } else if (eng::Object* puff = game->wrongEffectObj.get()) {
    puff->transform().set_position(at);
    puff->set_active(true);
  }
  item->DisableItem();
  // FeedLevel enables an inactive letter at the head of the reuse list again, so a caught letter
  // has to leave that list.
  game->ForgetItem(item);
  itemClicked = {};
}

void FrogController::OnItemClicked(FrogItem* frogItem) {
  if (!frogItem) return;
  // Stored before the shot is requested, because the request is ignored while a phase runs. If the
  // press check in update has already started the tongue for the same tap, the letter is still
  // known when the tongue turns back.
  itemClicked = eng::Handle<FrogItem>(frogItem);
  SetTongueEndValue(frogItem->transform().position());
}

void FrogController::SetTongueEndValue(eng::Vec3 endValue) {
  if (playTongueAnimation || playReverseTongueAnimation) return;
  // Arms the catch check again for this shot.
  itemCollected = false;
  eng::LineRenderer* line = lineRenderer.get();
  if (line) {
    line->set_enabled(false);
    line->set_position(0, originalPos);
    line->set_position(1, originalPos);
  }
  targetEndValue = {endValue.x, endValue.y, -1.0f};
  lerpTimer = 0.0f;
  playTongueAnimation = true;
  if (line) line->set_enabled(true);
  if (GafClip* g = gafClip.get()) g->SetActiveSeqeunce(eatAnim, true);
  FrogGameController* game = FrogGameController::Instance();
  if (eng::AudioSource* a = audioSource.get()) {
    a->stop();
    if (game && !game->frogCroacks.empty()) a->set_clip(game->frogCroacks[0]);
    a->play();
  }
}

// The winning catch calls this from inside BackPhase, and from the next frame update returns
// before the phases, so the line may not get to its hiding step. Putting both points on the mouth
// leaves nothing of the tongue to see.
void FrogController::OnGameCompleted() {
  if (eng::LineRenderer* line = lineRenderer.get()) {
    line->set_position(0, originalPos);
    line->set_position(1, originalPos);
  }
}
