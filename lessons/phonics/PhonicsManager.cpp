/*
 * Builds the active letter's questions and moves through them as each reports completion. The
 * first frame loads the prefab under this object and collects its PhonicsInstance components,
 * whose order in the list is the playing order. instanceCounter is both the number answered and
 * the index of the question to show next.
 */
#include "lessons/phonics/PhonicsManager.h"

#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/screens/LessonHost.h"
#include "lessons/LessonContent.h"

void PhonicsManager::describe(eng::FieldBinder& b) {
  b.field("isIsland1", isIsland1);
  b.field("offset", offset);
  b.field("instanceCounter", instanceCounter);
  b.field("prePath", prePath);
  b.field("prePathIsland1", prePathIsland1);
  b.field("postPath", postPath);
}

void PhonicsManager::on_first_frame() {
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  if (!isIsland1) start_routine(PlayInstruction(1));
  InstantiateInstances();
}

void PhonicsManager::InstantiateInstances() {
  // A letter folder named A would give Prefabs/PhonicsGame/Levels/A/Instances with the default
  // paths.
  const std::string path = (isIsland1 ? prePathIsland1 : prePath) + lessons::LetterFolder(lessons::LessonLetter()) + postPath;
  auto prefab = eng::resources().load<eng::Prefab>(path);
  if (!prefab) return;  // the loader logged the path; the screen stays idle
  eng::Object* o = eng::world().instantiate(*prefab, eng::InstantiateOptions::under(&transform(), false));
  if (!o) return;
  instances.clear();
  for (PhonicsInstance* i : o->get_components_in_children<PhonicsInstance>(true)) instances.emplace_back(i);
}

eng::Routine PhonicsManager::PlayInstruction(float delay) {
  co_await eng::Seconds{delay};
  if (eng::AudioSource* s = audioSource.get()) s->play();
}

void PhonicsManager::OnInstanceCompleted() {
  instanceCounter += 1;
  // With three questions, counts 1 and 2 bring in the next one after 2 s, and count 3 leads to the
  // end screen after 1 s.
  if (instanceCounter < static_cast<int>(instances.size())) start_routine(LoadNextInstance(2));
  else start_routine(EngineCompleted(1));
}

eng::Routine PhonicsManager::LoadNextInstance(float delay) {
  co_await eng::Seconds{delay};
  // Island-1 mode replaces whatever offset the scene data set.
  if (isIsland1) offset = -2180;
  const size_t i = static_cast<size_t>(instanceCounter);
  // The slide needs an answered question at i - 1 and a next one at i, so an index outside that
  // range moves nothing.
  if (i < 1 || i >= instances.size()) co_return;
  if (PhonicsInstance* done = instances[i - 1].get()) eng::tweens().move_local_x(done->transform(), offset, 0.6f);
  if (PhonicsInstance* next = instances[i].get()) eng::tweens().move_local_x(next->transform(), 0.0f, 0.6f);
}

eng::Routine PhonicsManager::EngineCompleted(float delay) {
  co_await eng::Seconds{delay};
  LessonHost().ShowEndScreen(false, false, false, true);
}
