/*
 * Makes a line of goslings repeat the goose's movement from a rolling history of its positions and
 * jump times. AddGosling starts a fly-in, and on_physics_step carries it on, records the goose and
 * places the followers from the records. Since a new record goes in at the front, slot i is i
 * steps old, and the slot from SlotOf is a fixed delay rather than a distance.
 */
#include "minigames/runner/platformers/GoslingManager.h"

#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/time/time.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "minigames/kits/platformer/Shared_PlatformController.h"
#include "minigames/runner/platformers/RunnerParts.h"

void GoslingManager::describe(eng::FieldBinder& b) {
  b.field("goslingPrefab", goslingPrefab);
  b.field("gooseReference", gooseReference);
  b.field("goslingMoveCurve", goslingMoveCurve);
  b.field("offset", offset);
  b.field("gooseController", gooseController);
  b.field("jumpSFX", jumpSFX);
}

eng::Vec2 GoslingManager::Bezier2(eng::Vec2 s, eng::Vec2 p, eng::Vec2 e, float t) {
  const float u = 1.0f - t;
  return s * (u * u) + p * (2.0f * u * t) + e * (t * t);
}

namespace {
void PlaceAt(eng::Transform& t, eng::Vec2 p) { t.set_position({p.x, p.y, 0.0f}); }
}  // namespace

void GoslingManager::AddGosling(eng::Transform* t) {
  if (!t || addingGosling || goslings.size() >= kMaxGoslings) return;
  // on_physics_step indexes this slot without a check of its own: with two goslings the third
  // needs slot 30, so at least 31 records.
  if (frameHistory.size() <= SlotOf(goslings.size())) return;
  eng::Object* tmpl = goslingPrefab.get();
  if (!tmpl) return;
  eng::Object* g = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(&transform().root()));
  g->set_active(true);
  startPos = {t->position().x, t->position().y};
  midPos = startPos + eng::Vec2{-2.0f, 2.0f};
  PlaceAt(g->transform(), startPos);
  startTime = eng::Time::now();
  addingGosling = true;
  newAddedGosling = eng::Handle<eng::Transform>(&g->transform());
}

void GoslingManager::on_physics_step() {
  if (addingGosling) {
    const float e = (eng::Time::now() - startTime) / 1.5f;
    // Read anew on every step of the fly-in, so its end point moves on with the goose's path
    // instead of staying behind.
    const eng::Vec2 target = frameHistory[SlotOf(goslings.size())].position + offset;
    eng::Transform* g = newAddedGosling.get();
    if (g) PlaceAt(*g, Bezier2(startPos, midPos, target, goslingMoveCurve.evaluate(e)));
    if (e >= 1.0f) {
      // A gosling destroyed on the way is not counted, yet the flag is still cleared so that later
      // pickups are accepted.
      if (g) goslings.push_back(newAddedGosling);
      addingGosling = false;
      goslingCount = static_cast<int>(goslings.size());
    }
  }

  if (frameHistory.size() >= kHistory) frameHistory.pop_back();
  GooseCopyFrame now;
  if (eng::Transform* goose = gooseReference.get()) now.position = {goose->position().x, goose->position().y};
  if (Shared_PlatformController* c = gooseController.get()) now.jumpTime = c->jumpTime;
  frameHistory.insert(frameHistory.begin(), now);

  if (goslings.empty() || frameHistory.size() < kHistory - 1) return;
  for (size_t j = 0; j < goslings.size(); ++j) {
    eng::Transform* g = goslings[j].get();
    if (!g) continue;
    const size_t i = SlotOf(j);
    const GooseCopyFrame& rec = frameHistory[i];
    if (Shared_AnimationPlayer* anim = g->object()->get_component_in_children<Shared_AnimationPlayer>()) {
      if (rec.jumpTime > 0.0f) {
        // Asked before PlayClipManually takes over the clip, to catch the step at which the run
        // turns into a jump.
        if (anim->isPlaying() && (i == 10 || i == 40)) platformers::PlayOnce(*object(), jumpSFX);
        anim->PlayClipManually(rec.jumpTime, {10, 24});
      } else {
        anim->ResumeAnimation();
      }
    }
    PlaceAt(*g, rec.position + offset);
  }
}

