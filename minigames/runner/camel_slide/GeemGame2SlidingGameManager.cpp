/*
 * Lays the camel slide's course as a moving queue of segments and starts the camel on it.
 * MakeNewGame puts down three segments and the camel; each PassPlatform then adds one in front and
 * has Remove drop the oldest. Both work from lastXPos, the x of the newest segment, which falls by
 * 19 a step because the run goes toward negative x.
 */
#include "minigames/runner/camel_slide/GeemGame2SlidingGameManager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "minigames/kits/sliding/SlidingCameraConroller.h"
#include "minigames/kits/sliding/SlidingPlatformController.h"
#include "minigames/kits/sliding/SlidingPlayer.h"

void GeemGame2SlidingGameManager::reflect(eng::ClassBuilder<GeemGame2SlidingGameManager>& b) {
  b.method("MakeNewGame", &GeemGame2SlidingGameManager::MakeNewGame)
      .method("PassPlatform", &GeemGame2SlidingGameManager::PassPlatform)
      .method("Remove", &GeemGame2SlidingGameManager::Remove);
}

// Checks the list's size, then each template, then the letters, and names the first thing missing.
// Both course methods call it before they index platforms, and the flag keeps repeated passes from
// logging again.
bool GeemGame2SlidingGameManager::CourseReady() {
  const char* missing = nullptr;
  if (platforms.size() < kTemplatesNeeded) missing = "platforms (at least 6 segment templates)";
  for (size_t i = 0; !missing && i < platforms.size(); ++i)
    if (!platforms[i].get()) missing = "platforms (a missing segment template)";
  if (!missing && Items.empty()) missing = "Items (no letter template)";
  if (!missing) return true;
  if (!courseErrorSaid_) eng::log_error(path() + ": GeemGame2SlidingGameManager." + missing + "; no course is laid");
  courseErrorSaid_ = true;
  return false;
}

void GeemGame2SlidingGameManager::on_first_frame() { Super::on_first_frame(); }

void GeemGame2SlidingGameManager::MakeNewGame() {
  if (!CourseReady()) return;
  lastXPos = 19.0f;
  NeededItems.clear();
  CurrentNo = 0;
  SetQuestion(0);
  // The three segments land at 19, 0 and -19. lastXPos is not lowered after the third, so the
  // first PassPlatform places its segment at -38.
  const size_t opening[3] = {static_cast<size_t>(eng::random().range_int(0, 4)), 5, 0};
  for (int i = 0; i < 3; ++i) {
    if (SlidingPlatformController* p = Place(opening[i], lastXPos)) currentPlatforms.emplace_back(p);
    if (i < 2) lastXPos -= 19.0f;
  }
  SlidingPlayer* tmpl = playerPrefab.get();
  SlidingPlayer* pl = tmpl ? eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(instantiateContainer.get())) : nullptr;
  // Without a player template the segments stay, but no camel is made and the camera gets no
  // target.
  if (!pl) return;
  pl->transform().set_position(playerStartPos);
  pl->object()->set_active(true);
  player = eng::Handle<SlidingPlayer>(pl);
  if (eng::RigidBody* body = pl->rb.get()) body->add_force({-70.0f, 0.0f});
  slidingCameraConroller = eng::Handle<SlidingCameraConroller>(object()->get_component<SlidingCameraConroller>());
  if (SlidingCameraConroller* f = slidingCameraConroller.get()) f->Target = eng::Handle<eng::Transform>(&pl->transform());
}

void GeemGame2SlidingGameManager::PassPlatform() {
  if (!CourseReady()) return;
  SetQuestion(CurrentNo);
  lastXPos -= 19.0f;
  int k = 0;
  // The first four passes, at -38, -57, -76 and -95, draw from the four opening templates. The
  // fifth, at -114, is the first to go by rollAllowance.
  if (lastXPos > -100.0f) {
    k = eng::random().range_int(0, 4);
    rollAllowance += 1;
  } else if (rollAllowance <= 3) {
    k = eng::random().range_int(0, 2);
    rollAllowance += 1;
  } else {
    // After a reset to 0, four passes find 0, 1, 2 and 3 and take the narrow draw; the next finds
    // 4 and comes here. The upper bound is excluded, so the index stays inside platforms.
    k = eng::random().range_int(1, static_cast<int>(platforms.size()));
    rollAllowance = 0;
  }
  if (SlidingPlatformController* p = Place(static_cast<size_t>(k), lastXPos)) {
    p->Esta();
    currentPlatforms.emplace_back(p);
  }
  invoke("Remove", 1.2f);
}

void GeemGame2SlidingGameManager::Remove() {
  if (currentPlatforms.empty()) return;
  if (SlidingPlatformController* old = currentPlatforms.front().get()) eng::world().destroy(old->object());
  // The entry goes even when its segment is already gone, so an empty handle cannot block the
  // queue.
  currentPlatforms.erase(currentPlatforms.begin());
}

void GeemGame2SlidingGameManager::update() {
  if (MinigameHost().IsTutorialPlaying()) return;
  if (!finishedCollecting) return;
  if (!forcePlayerStop) {
    if (SlidingCameraConroller* f = slidingCameraConroller.get()) f->offSet.x = -0.6f;
    return;
  }
  if (SlidingPlayer* p = player.get()) {
    // The x and y angles are read back and kept; only z is replaced.
    eng::Vec3 e = p->transform().euler_angles();
    p->transform().set_euler_angles({e.x, e.y, -17.824f});
  }
}
