/*
 * Moves a pond of lily pads towards a frog that stays in place. A click on a pad closes the shared
 * static AllowMove, starts the frog's hop and calls MoveToFrog(), which brings that pad to the
 * frog's spot, has SpawnLilies add new pads and shifts the others by the same distance. Timed
 * calls then bounce the pad that arrived and reopen clicks. AllLilies holds the set of pads that
 * this shifting walks, and pads join it when enabled.
 */
#include "minigames/puzzle/lily_pads/Lilies.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/catch/GameManager.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/hooks/SceneService.h"
#include "minigames/puzzle/lily_pads/FrogControllerr.h"

namespace {

// OnClicked() schedules the bounce 0.5 s after the click, when a pad moved over this time arrives;
// change the two together.
constexpr float kMove = 0.5f;
constexpr float kLetterRise = 1.5f;

// Gives null for a bare pad; of the two pads made per move, only one gets a letter.
AnswerType* letter_of(const eng::Object& pad) { return pad.get_component_in_children<AnswerType>(); }

// A uniformly drawn entry of a list that is not empty.
template <class List>
auto& draw(const List& list) {
  return list[static_cast<size_t>(eng::random().range_int(0, static_cast<int>(list.size())))];
}

}  // namespace

// ---- AllLilies ----

void AllLilies::describe(eng::FieldBinder& b) {
  b.field("selectliliesses", selectliliesses);
  b.field("SelectedMoveLilie", SelectedMoveLilie);
  b.field("activeLetter", activeLetter);
  b.field("audioClip", audioClip);
}

void AllLilies::reflect(eng::ClassBuilder<AllLilies>& b) {
  b.method("AllowMove", &AllLilies::AllowMove).method("CancelAllowMove", &AllLilies::CancelAllowMove);
}

void AllLilies::on_create() { kits::register_service(ins, this, kits::Duplicate::Quiet); }

void AllLilies::on_disable() { kits::release_service(ins, this); }

// Opens clicks for every pad, since the flag is static. After a win it gives up the service
// pointer instead, and code that looks up ins then finds nothing.
void AllLilies::AllowMove() {
  if (Selectliliess::FinishedGame) {
    ins.reset();
    return;
  }
  Selectliliess::AllowMove = true;
}

void AllLilies::CancelAllowMove() {
  // Without the cancel, the delayed call would still fire later and could reopen clicks in the
  // middle of a move.
  cancel_invoke("AllowMove");
  AllowMove();
}

void AllLilies::on_first_frame() {
  if (GameManager* m = GameManager::Ins.get())
    m->OnInstructionSkipped.add(this, [this] {
      if (ins.get() == this) CancelAllowMove();
    });
  // Cleared before the AllowMove() call below, which would otherwise take its finished branch on a
  // value left from an earlier game.
  Selectliliess::FinishedGame = false;
  Selectliliess::AllowMove = false;
  for (MoveLilie* pad : eng::world().find_all<MoveLilie>()) ADD(pad);
  // A clip of 4.0 s gives a wait of 3.7 s. With no clip, or one of 0.3 s or less, clicks open at
  // once even on a first run.
  const float wait = audioClip ? audioClip->length() - 0.3f : 0.0f;
  if (MinigameHost().IsFirstRun(activeLetter) && wait > 0) invoke("AllowMove", wait);
  else AllowMove();
}

void AllLilies::ADD(MoveLilie* selectliliess) {
  if (!selectliliess) return;
  // A pad can be offered twice, by its own on_enable() and by the sweep in on_first_frame(); a
  // double entry would be shifted twice per move.
  for (const auto& h : selectliliesses)
    if (h.get_existing() == selectliliess) return;
  selectliliesses.emplace_back(selectliliess);
}

// ---- Selectliliess ----

void Selectliliess::reflect(eng::ClassBuilder<Selectliliess>& b) {
  // These strings are the names the invoke() calls below use, so rename both together.
  b.method("OnClicked", &Selectliliess::OnClicked)
      .method("AllowMoveTO", &Selectliliess::AllowMoveTO)
      .method("LiliBounceing", &Selectliliess::LiliBounceing)
      .method("HideAllletter", &Selectliliess::HideAllletter)
      .method("Resetgame", &Selectliliess::Resetgame)
      .method("DDestroy", &Selectliliess::DDestroy);
}

void Selectliliess::on_create() {
  frogController = eng::handle_of(eng::world().find_first<FrogControllerr>());
  moveLilie = eng::handle_of(object()->get_component<MoveLilie>());
}

void Selectliliess::on_first_frame() {
  if (GameManager* m = kits::catch_manager(*this)) m->OnStopGame.add(this, [this](int v) { HandleOnStopGameChanged(v); });
}

void Selectliliess::OnClicked() {
  if (!AllowMove) return;
  AllowMove = false;
  if (FrogControllerr* frog = frogController.get()) {
    // Frog minus pad: a pad to the right of the frog gives a negative x. It is read before
    // MoveToFrog() starts moving the pad, and set before Jump(), whose routine reads it.
    frog->JumpDirection = frog->transform().position() - transform().position();
    if (SoundManager* s = SoundManager::Ins.get()) s->PlaySound3();
    frog->Jump();
  }
  if (MoveLilie* pad = moveLilie.get()) pad->MoveToFrog();
  invoke("LiliBounceing", 0.5f);
  invoke("AllowMoveTO", 1.0f);
}

void Selectliliess::AllowMoveTO() {
  // The game may be won within the second since the click; clicks must then stay closed.
  if (!FinishedGame) AllowMove = true;
}

void Selectliliess::LiliBounceing() {
  // Bounces the pad that MoveToFrog() recorded as selected.
  AllLilies* lilies = AllLilies::ins.get();
  if (MoveLilie* pad = lilies ? lilies->SelectedMoveLilie.get() : nullptr) pad->Bounce();
}

void Selectliliess::HideAllletter() {
  AllowMove = false;
  AllLilies* lilies = AllLilies::ins.get();
  if (!lilies) return;
  for (const auto& h : lilies->GetList()) {
    MoveLilie* pad = h.get();
    if (!pad) continue;
    if (AnswerType* letter = letter_of(*pad->object())) letter->object()->set_active(false);
  }
}

void Selectliliess::Resetgame() {
  FinishedGame = false;
  AllowMove = true;
}

// Closes clicks at once, hides the letters after 1.1 s and reopens play through Resetgame() after
// 5 s.
void Selectliliess::HandleOnStopGameChanged(int) {
  FinishedGame = true;
  AllowMove = false;
  invoke("HideAllletter", 1.1f);
  invoke("Resetgame", 5.0f);
}

void Selectliliess::DDestroy() { eng::world().destroy(object()); }

// ---- MoveLilie ----

void MoveLilie::describe(eng::FieldBinder& b) {
  b.field("from1", from1);
  b.field("from2", from2);
  b.field("OffsetScale", OffsetScale);
  b.field("OriganelScale", OriganelScale);
  b.field("frogController", frogController);
}

// Read once, before update() starts overwriting the scale; taken later, it would already contain
// the Remap() factor.
void MoveLilie::on_create() { OriganelScale = transform().local_scale().z; }

void MoveLilie::on_enable() {
  frogController = eng::handle_of(eng::world().find_first<FrogControllerr>());
  if (AllLilies* lilies = AllLilies::ins.get()) lilies->ADD(this);
}

void MoveLilie::update() {
  const float y = transform().position().y;
  const float s = OffsetScale * OriganelScale * Remap(y);
  transform().set_local_scale({s, s, s});
  // A pad whose y has reached from2 is retired. The loop skips the first and last child: with five
  // children it hides indexes 1 to 3. Writing i + 1 < size avoids the unsigned wrap that size - 1
  // would give for a pad without children.
  if (y < from2) return;
  const auto& kids = transform().children();
  for (size_t i = 1; i + 1 < kids.size(); ++i) kids[i]->object()->set_active(false);
  object()->set_active(false);
}

void MoveLilie::MoveToFrog() {
  if (eng::Collider* own = object()->get_component<eng::Collider>()) own->set_enabled(false);
  if (AnswerType* letter = letter_of(*object()))
    if (eng::Collider* c = letter->object()->get_component<eng::Collider>()) c->set_offset({0.0f, 0.3f});
  const eng::Vec3 from = transform().position();
  eng::tweens().move(transform(), kFrogSpot, kMove);
  // The clicked pad's distance from the frog's spot. If it lies (3, 5) away, it travels (-3, -5)
  // and every other pad is shifted by (-3, -5) too, so the pond keeps its layout.
  const eng::Vec3 s = from - kFrogSpot;
  AllLilies* lilies = AllLilies::ins.get();
  if (lilies) lilies->SelectedMoveLilie = eng::Handle<MoveLilie>(this);
  FrogControllerr* frog = frogController.get();
  if (eng::Transform* mark = frog ? frog->SpawnPointpos.get() : nullptr)
    mark->set_position({from.x + 1.5f * eng::random().value(), from.y + 1.5f * eng::random().value(), 0.0f});
  // Spawning comes before the list is copied, so new pads that have joined the set through
  // on_enable() are shifted with the rest.
  if (SpawnLilies* spawner = SpawnLilies::_Ins.get()) spawner->SpawnLiliess();
  if (!lilies) return;
  // A copy: shifting never adds pads, but the set may grow while we walk it.
  const std::vector<eng::Handle<MoveLilie>> pond = lilies->GetList();
  for (const auto& h : pond) {
    MoveLilie* pad = h.get();
    if (pad && pad != this) pad->ShifteLilie(-s);
  }
}

void MoveLilie::ShifteLilie(eng::Vec3 Shifting) {
  // Clicks reopen 1.0 s after a click, but the bob starts at 0.5 s and lasts 2 s, so it can still
  // be running here. Ending it first keeps two tweens from driving the position together.
  bob_.kill(true);
  eng::tweens().move(transform(), transform().position() + Shifting, kMove);
}

void MoveLilie::Bounce() {
  // Only the position shake is kept in bob_, because shifting a pad does not touch its rotation.
  bob_ = eng::tweens().shake_position(transform(), 2.0f, eng::Vec3{0.0f, 0.5f, 0.0f}, 3, 0.0f, false, true)
             .ease(eng::Ease::OutSine);
  eng::tweens().shake_rotation(transform(), 3.0f, eng::Vec3{0.0f, 0.0f, 10.0f}, 8, 90.0f, true).ease(eng::Ease::OutSine);
}

// ---- SpawnLilies ----

void SpawnLilies::describe(eng::FieldBinder& b) {
  b.field("Lilies", Lilies);
  b.field("Letter", Letter);
  b.field("SpawnPoints", SpawnPoints);
}

void SpawnLilies::on_create() { kits::register_service(_Ins, this, kits::Duplicate::Quiet); }

void SpawnLilies::SpawnLiliess() {
  GameManager* m = GameManager::Ins.get();
  if (!m || !m->IsStartedGamePlay) return;
  if (SpawnPoints.size() < 2)
    eng::log_warning_once("few-SpawnPoints:" + path(),
                          "SpawnLilies: fewer than two SpawnPoints; a pad is made at each one there is", path());
  if (SpawnPoints.empty()) return;
  if (Lilies.empty()) {
    eng::log_warning_once("no-Lilies:" + path(), "SpawnLilies: no pad templates in Lilies; no pads are made", path());
    return;
  }
  // One template is drawn per call, so both new pads look alike.
  eng::Object* tmpl = draw(Lilies).get();
  if (!tmpl) return;
  std::vector<eng::Object*> made;
  for (size_t k = 0; k < std::min<size_t>(2, SpawnPoints.size()); ++k) {
    eng::Transform* point = SpawnPoints[k].get();
    if (!point) continue;
    eng::Object* pad = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at(point->position()));
    if (!pad) continue;
    pad->set_active(true);
    made.push_back(pad);
  }
  if (made.empty()) return;
  // One of the new pads, drawn at random, gets the letter; with a single pad it is that one.
  Spawn(&draw(made)->transform());
}

void SpawnLilies::Spawn(eng::Transform* ttransform) {
  if (!ttransform) return;
  if (Letter.empty()) {
    eng::log_warning_once("no-Letter:" + path(), "SpawnLilies: no letter templates in Letter; pads come bare", path());
    return;
  }
  eng::Object* tmpl = draw(Letter).get();
  if (!tmpl) return;
  const eng::Vec3 p = ttransform->position();
  eng::Object* letter = eng::world().instantiate(*tmpl, eng::InstantiateOptions::at({p.x, p.y + kLetterRise, 0.0f}));
  if (!letter) return;
  letter->set_active(true);
  if (SoundManager* s = SoundManager::Ins.get()) s->PlaySound1();
  // As a child of the pad, the letter moves along with it and is found by letter_of().
  letter->transform().set_parent(ttransform, true);
}
