/*
 * Runs a round: it starts the instruction or opens play, spawns letters on a repeating timer and
 * counts bites until the win. A tap goes from FishItem to OnItemClicked and on to the eater's
 * MoveToPoint; the eater's routine answers with OnCollect, which leads to CheckGameCompletion.
 * OpenGame lifts the locks on taps and movement, and on a first run it normally waits for the
 * demonstration bite. Spawning does not wait for it, since the demonstration needs a letter.
 */
#include "minigames/kits/fish/FishGameController.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "framework/screens/MinigameHost.h"
#include "framework/screens/SpokenInstruction.h"
#include "framework/utils/CameraUtils.h"
#include "minigames/kits/fish/FishController.h"
#include "minigames/kits/fish/FishItem.h"
#include "minigames/kits/fish/FishSpawnDirection.h"

using Vennrit::Utils::CameraUtils;

FishGameController* FishGameController::Instance() {
  if (FishGameController* c = instance_.get()) return c;
  instance_ = eng::Handle<FishGameController>(eng::world().find_first<FishGameController>(true));
  return instance_.get();
}

void FishGameController::describe(eng::FieldBinder& b) {
  b.field("letters", letters);
  b.field("spawnPosition", spawnPosition);
  b.field("bubbleBlast", bubbleBlast);
  b.field("feedbackSfx", feedbackSfx);
  b.field("tutorial", tutorial);
  b.field("loopingBubbleSfx", loopingBubbleSfx);
  b.field("fishController", fishController);
  b.field("WinCounter", WinCounter);
  b.field("instantiationSpeed", instantiationSpeed);
  b.field("spawnPos", spawnPos);
  b.field("endingSfx", endingSfx);
  b.field("collectColor", collectColor);
}

void FishGameController::reflect(eng::ClassBuilder<FishGameController>& b) {
  // SpawnLetters and ShowEndScreen are also started by name from the timers below, so these
  // strings and those calls have to change together.
  b.method("SpawnLetters", &FishGameController::SpawnLetters)
      .method("ShowEndScreen", &FishGameController::ShowEndScreen)
      .method("CheckGameCompletion", &FishGameController::CheckGameCompletion)
      .method("OnPostTutorial", &FishGameController::OnPostTutorial)
      .method("OnTutorialCompleted", &FishGameController::OnTutorialCompleted)
      .method("Instance_OnTutorialSkipped", &FishGameController::Instance_OnTutorialSkipped)
      .method("PlayCorrectFeedback", &FishGameController::PlayCorrectFeedback)
      .method("PlayIncorrectFeedback", &FishGameController::PlayIncorrectFeedback);
}

void FishGameController::on_create() {
  gameCamera = eng::Handle<eng::Camera>(eng::Camera::main());
  // Reads gameCamera, so it comes after that assignment; the first frame then places the spawn
  // points by the screen edges that result from this size.
  FixScreenRatio();
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
}

void FishGameController::FixScreenRatio() {
  eng::Camera* cam = gameCamera.get();
  if (!cam) return;
  // The widest case is tested first, so a screen that passes both tests gets 4.
  if (CameraUtils::IsWidestScreen()) {
    cam->set_orthographic_size(4.0f);
  } else if (CameraUtils::IsWideWidthScreen()) {
    cam->set_orthographic_size(4.5f);
  }
}

void FishGameController::on_first_frame() {
  CheckGameTutorial();
  const float u = eng::random().range_float(1.0f, 2.0f);
  // With instantiationSpeed 2 and u 1.5 the period is drawn from 2 to 3.5 s, and it then stays the
  // same for the whole round.
  const float r = eng::random().range_float(instantiationSpeed, instantiationSpeed + u);
  invoke_repeating("SpawnLetters", 0.2f, r);
  if (eng::Camera* cam = gameCamera.get()) {
    // Depth of the world origin, so that the edges are measured on its plane. With edges at -8 and
    // 8 the points move to -10.5 and 10.5.
    const float z = cam->world_to_viewport({0, 0, 0}).z;
    const float left = cam->viewport_to_world({0, 0, z}).x, right = cam->viewport_to_world({1, 0, z}).x;
    for (const auto& h : spawnPosition) {
      FishSpawnDirection* p = h.get();
      if (!p) continue;
      const eng::Vec3 at = p->transform().position();
      p->transform().set_position({p->IsRight ? right + 2.5f : left - 2.5f, at.y, at.z});
    }
  }
  IMinigameHost& g = MinigameHost();
  g.EnableChest(gameCamera.get(), 100, 155);
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
}

void FishGameController::on_disable() {
  skip_.leave();
}

void FishGameController::OpenGame() {
  tutorialFishCollected = true;
  tutorialCompleted = true;
  if (FishController* f = fishController.get()) f->fishCanMove = true;
}

void FishGameController::CheckGameTutorial() {
  IMinigameHost& g = MinigameHost();
  if (g.IsFirstRun(g.GetActiveLetter())) {
    if (FishController* f = fishController.get()) f->fishCanMove = false;
    PlayGameTutorial();
  } else {
    OpenGame();
  }
}

void FishGameController::PlayGameTutorial() { start_routine(GameTutorial()); }

eng::Routine FishGameController::GameTutorial() {
  MonsterInstruction spoken{.voice = audioSource, .clip = tutorial, .voiceDelay = 0.5f, .skip = skip_.signal()};
  // A skip only raises the signal handed to this wait, so both endings arrive at the one
  // OnPostTutorial call below.
  co_await SpokenInstruction(*this, std::move(spoken));
  OnPostTutorial();
}

void FishGameController::OnPostTutorial() {
  IMinigameHost& g = MinigameHost();
  g.SetScreenSeen(g.GetActiveLetter());
  FishItem* demo = tutorialFish.get();
  FishController* f = fishController.get();
  // With no letter or no eater there can be no demonstration bite to open the game, so it is
  // opened here.
  if (!demo || !f) {
    OpenGame();
    return;
  }
  // Goes straight to the eater, because OnItemClicked turns letters away until OpenGame has run.
  f->MoveToPoint(true, demo);
}

void FishGameController::Instance_OnTutorialSkipped() {
  if (eng::AudioSource* a = audioSource.get()) a->stop();
  skip_.raise();
}

void FishGameController::OnTutorialCompleted() { OpenGame(); }

FishItem* FishGameController::CreateLetter(int a) {
  std::vector<FishSpawnDirection*> points;
  for (const auto& h : spawnPosition)
    if (FishSpawnDirection* p = h.get()) points.push_back(p);
  eng::Object* tmpl = a >= 0 && a < static_cast<int>(letters.size()) ? letters[a].get() : nullptr;
  if (points.empty() || !tmpl) {
    if (!reportedBadData_)
      eng::log_warning("FishGameController " + path() + ": " + (points.empty() ? "no spawn point" : "no letter template " + std::to_string(a)) +
                       "; nothing spawned");
    reportedBadData_ = true;
    return nullptr;
  }
  FishSpawnDirection* at = points[eng::random().range_int(0, static_cast<int>(points.size()))];
  // The spawn point has to be the parent before EnableItem runs, because the letter reads its
  // swimming side from there.
  eng::Object* copy = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(&at->transform()));
  FishItem* item = copy->get_component<FishItem>();
  if (!item) {
    if (!reportedBadData_) eng::log_warning("FishGameController " + path() + ": letter " + tmpl->path() + " has no FishItem");
    reportedBadData_ = true;
    copy->set_active(true);
    return nullptr;
  }
  item->EnableItem();
  return item;
}

void FishGameController::SpawnLetters() {
  const int n = static_cast<int>(letters.size());
  if (firstCounter < 4) {
    FishItem* item = CreateLetter(0);
    firstCounter += 1;
    // Takes the first letter that was really created: if the first tick yields none, a later one
    // of these four can still become the demonstration letter.
    if (item && !tutorialCompleted && !tutorialFish.get()) {
      tutorialFish = eng::Handle<FishItem>(item);
      item->isTutorialFish = true;
    }
    return;
  }
  int a = eng::random().range_int(0, n);
  // A count of 0 means that a right letter was just forced or that counting has not begun, so a
  // wrong one is picked, or letters[0] when it is the only entry.
  if (inCorrectletters == 0) a = n > 1 ? eng::random().range_int(1, n) : 0;
  if (a > 0) inCorrectletters += 1;
  // The count includes the letter just drawn, which is replaced when the threshold is met. For
  // example, wrong (1) passes, wrong (2) passes against 3, and wrong (3) against 2 becomes
  // letters[0] and restarts the count. At 4 every threshold is met, so at most three wrong letters
  // appear between two forced right ones.
  if (inCorrectletters >= eng::random().range_int(2, 5)) {
    inCorrectletters = 0;
    a = 0;
  }
  CreateLetter(a);
}

void FishGameController::OnItemClicked(FishItem* item) {
  if (!tutorialCompleted) return;
  if (FishController* f = fishController.get()) f->MoveToPoint(true, item);
}

void FishGameController::OnCollect(eng::Vec2 startPos, bool correct) {
  IMinigameHost& g = MinigameHost();
  if (correct) {
    if (!tutorialFishCollected || !tutorialCompleted) OpenGame();
    correctCounter += 1;
    g.CollectToChest(startPos, 2.0f);
    CheckGameCompletion();
  } else {
    g.OnIncorrect(1);
    PlayIncorrectFeedback();
  }
}

void FishGameController::CheckGameCompletion() {
  // The flag lets the ending run once: with WinCounter 12, the twelfth right bite ends the game
  // and a further one returns here.
  if (correctCounter < WinCounter || gameCompleted) return;
  gameCompleted = true;
  if (eng::Camera* cam = gameCamera.get())
    if (eng::AudioSource* music = cam->object()->get_component<eng::AudioSource>()) music->set_mute(true);
  if (eng::AudioSource* bubbles = loopingBubbleSfx.get()) bubbles->set_mute(true);
  // Sent as an empty target, so reaching the centre starts no bite.
  if (FishController* f = fishController.get()) f->MovePlayer(false, {0.0f, 0.0f}, true);
  cancel_invoke("SpawnLetters");
  invoke("ShowEndScreen", 2.0f);
}

void FishGameController::ShowEndScreen() {
  end_.End({.playEndingSfx = true, .playSpeedEnding = true, .showMonster = true, .music = kits::EndOnce::Music::Keep});
}

void FishGameController::InstantiateBubbleBlastEffect(eng::Vec2 instanitatePoint, FishItem* target) {
  eng::Object* tmpl = bubbleBlast.get();
  if (!tmpl || !target) return;
  // The burst is placed beside the letter, not under it: the given point is in the parent's space,
  // and the letter has just been disabled.
  eng::Transform* parent = target->transform().parent();
  eng::Object* copy = eng::world().instantiate(*tmpl, eng::InstantiateOptions::under(parent));
  copy->transform().set_local_position({instanitatePoint.x, instanitatePoint.y, 0.0f});
  copy->set_active(true);
}

void FishGameController::PlayIncorrectFeedback() {
  if (feedbackSfx.size() < 2 || !feedbackSfx[1]) return;
  eng::Camera* cam = eng::Camera::main();
  eng::play_clip_at_point(feedbackSfx[1], cam ? cam->transform().position() : eng::Vec3{});
}

void FishGameController::PlayCorrectFeedback() {
  if (feedbackSfx.empty() || !feedbackSfx[0]) return;
  eng::Camera* cam = eng::Camera::main();
  eng::play_clip_at_point(feedbackSfx[0], cam ? cam->transform().position() : eng::Vec3{}, 0.6f);
}

FishController* FishGameController::GetFishController() const { return fishController.get(); }
