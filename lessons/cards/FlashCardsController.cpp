/*
 * Deals the cards, fans them out, and turns taps into flips until the last card ends the lesson.
 * The first frame deals, starts the tutorial if it has not been seen, and starts the fan. Each
 * accepted tap raises clickCounter, brings up the next card from dealt_ and starts the tapped
 * card's flip, which calls back into OnFlippedCallBack. The cards themselves rotate flashCards
 * during their flips, so dealt_ keeps the fixed order that the taps follow. tutorialActive is read
 * by the cards to decide whether they may unlock.
 */
#include "lessons/cards/FlashCardsController.h"

#include <algorithm>
#include <string>

#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/screens/LessonHost.h"
#include "framework/screens/SpokenInstruction.h"
#include "framework/utils/CollectionsUtils.h"
#include "lessons/LessonContent.h"

void FlashCardsController::describe(eng::FieldBinder& b) {
  b.field("flashCardsAmount", flashCardsAmount);
  b.field("flashCard", flashCard);
  b.field("parentClass", parentClass);
  b.field("content", content);
  b.field("contentVo", contentVo);
  b.field("tappingSfx", tappingSfx);
  b.field("cardflipSfx", cardflipSfx);
  b.field("gameCompleted", gameCompleted);
  b.field("positionOffset", positionOffset);
  b.field("rotationOffset", rotationOffset);
  b.field("animateDuration", animateDuration);
  b.field("scaleOffset", scaleOffset);
  b.field("clickCounter", clickCounter);
}

void FlashCardsController::reflect(eng::ClassBuilder<FlashCardsController>& b) {
  b.method("OnTutorialCompleted", &FlashCardsController::OnTutorialCompleted)
      .method("ShuffleCards", &FlashCardsController::ShuffleCards);
}

void FlashCardsController::on_first_frame() {
  audioSource = eng::Handle<eng::AudioSource>(object()->get_component<eng::AudioSource>());
  cardsInstantiator = eng::Handle<FlashCardsInstantiator>(eng::world().find_first<FlashCardsInstantiator>(true));
  InstantiateFlashCards();
  ILessonHost& g = LessonHost();
  g.EnableChest(eng::Camera::main(), 160, 10);
  skip_.join(this, [this] { Instance_OnTutorialSkipped(); });
  // The tutorial comes after the audio source and instantiator lookups it uses, and before the
  // sort, so tutorialActive is already set when the first card's SetOnTop reads it.
  if (!g.IsFlashCardsTutorialSeen()) PlayGameTutorial();
  start_routine(SortFlashCards());
}

void FlashCardsController::on_disable() {
  // Pairs with the join in on_first_frame, whose callback captures this.
  skip_.leave();
}

void FlashCardsController::InstantiateFlashCards() {
  // The smallest of the three counts wins: an amount of 3 with five pictures and two words deals 2
  // cards, so both lists can be indexed by i below.
  const int n = std::min({flashCardsAmount, static_cast<int>(content.size()), static_cast<int>(contentVo.size())});
  if (n < flashCardsAmount)
    eng::log_warning_once("cards-short:" + object()->path(),
                          "Flash cards: " + std::to_string(n) + " of " + std::to_string(flashCardsAmount) +
                              " cards have a picture and a word; only those are dealt",
                          object()->path());
  eng::Object* parent = parentClass.get();
  if (!flashCard) {
    if (n > 0) eng::log_error("Flash cards: no card template", object()->path());
    return;
  }
  for (int i = 0; i < n; ++i) {
    eng::Object* o = eng::world().instantiate(*flashCard, eng::InstantiateOptions::under(parent ? &parent->transform() : &transform(), false));
    if (!o) continue;
    o->set_name("flashCard (" + std::to_string(i) + ")");
    FlashCardItem* card = o->get_component_in_children<FlashCardItem>(true);
    if (!card) {
      eng::log_error("Flash card template has no FlashCardItem", object()->path());
      return;
    }
    // Relies on InitFlashCard having found the renderer when the card was created.
    if (eng::SpriteRenderer* r = card->spriteRenderer.get()) r->sprite = content[static_cast<size_t>(i)];
    card->audioClip = contentVo[static_cast<size_t>(i)];
    flashCards.emplace_back(card);
  }
  // Copied once the deal is complete, since flashCards changes its order with the first flip.
  dealt_ = flashCards;
}

void FlashCardsController::PlayGameTutorial() {
  tutorialActive = true;
  start_routine(GameTutorial());
}

eng::Routine FlashCardsController::GameTutorial() {
  FlashCardsInstantiator* in = cardsInstantiator.get();
  MonsterInstruction spoken{.voice = audioSource, .clip = in ? in->tutorial : nullptr, .voiceDelay = 0.5f, .skip = skip_.signal()};
  co_await SpokenInstruction(*this, std::move(spoken));
  OnTutorialCompleted();
}

void FlashCardsController::OnTutorialCompleted() {
  // The tutorial may end before or after the first card's SetOnTop. If before, SetOnTop finds the
  // flag cleared and unlocks the card; if after, the call below does.
  tutorialActive = false;
  if (FlashCardItem* c = tutorialCard.get()) c->SetClickable(true);
  LessonHost().SetFlashCardTutorialSeen();
}

void FlashCardsController::Instance_OnTutorialSkipped() {
  // The cards speak their words through the same audio source, so a skip signal after the tutorial
  // must not stop it.
  if (!tutorialActive) return;
  if (eng::AudioSource* s = audioSource.get()) s->stop();
  skip_.raise();
}

eng::Routine FlashCardsController::SortFlashCards() {
  // With nothing dealt, front() below would be undefined.
  if (flashCards.empty()) co_return;
  // Shrinks the whole deck to nothing, so that the first card alone is visible until the fan opens
  // a second later.
  for (auto& h : flashCards)
    if (FlashCardItem* c = h.get()) c->transform().set_local_scale({0, 0, 0});
  tutorialCard = flashCards.front();
  if (FlashCardItem* c = tutorialCard.get()) c->transform().set_local_scale({1, 1, 1});
  co_await eng::Seconds{1.0};
  const int n = CardCount();
  // Order n + 1 lies above the fan, whose cards get n - 1 down to 1.
  if (FlashCardItem* c = flashCards.front().get()) c->start_routine(c->SetOnTop(n + 1, false, 0, 0));
  float previousX = 0;
  for (int k = 1; k < n; ++k) {
    FlashCardItem* c = flashCards[static_cast<size_t>(k)].get();
    if (!c) continue;
    eng::Transform& t = c->transform();
    t.set_local_scale({scaleOffset, scaleOffset, scaleOffset});
    float x = 0, z = 0;
    // Odd cards go right and even ones mirror the card before them. From x = 0 with an offset of
    // 1.5, cards 1 to 4 land at 1.5, -1.5, 1.5 and -1.5, turned by -8, 8, -24 and 24 degrees.
    if (k % 2 == 1) {
      x = t.position().x + positionOffset;
      z = -8.0f * static_cast<float>(k);
    } else {
      x = -previousX;
      z = 8.0f * static_cast<float>(k - 1);
    }
    eng::tweens().move_x(t, x, animateDuration);
    eng::tweens().rotate(t, {rotationOffset.x, rotationOffset.y, z}, animateDuration);
    c->SetSortingOrder(n - k);
    previousX = x;
  }
}

void FlashCardsController::OnCardClicked(FlashCardItem* card) {
  const int n = CardCount();
  if (!card || clickCounter >= n) return;
  if (tappingSfx) {
    eng::Camera* cam = eng::Camera::main();
    eng::play_clip_at_point(tappingSfx, cam ? cam->transform().position() : eng::Vec3{});
  }
  // Raised before it serves as an index: dealt_[0] is already on top, so the first tap brings up
  // dealt_[1].
  clickCounter += 1;
  card->SetClickable(false);
  // Remembered so that OnFlippedCallBack can tell this flip from earlier ones still in the air.
  if (clickCounter == n) lastCard_ = eng::Handle<FlashCardItem>(card);
  // The last tap has no successor, so no card is brought up.
  if (clickCounter < n && clickCounter < static_cast<int>(dealt_.size()))
    if (FlashCardItem* next = dealt_[static_cast<size_t>(clickCounter)].get())
      next->start_routine(next->SetOnTop(n + 1, true, 0.2f, 0.4f));
  // The flip lasts as long as the card's word, and the controller may be gone by then. The
  // callback therefore holds a handle and tests it instead of capturing this.
  eng::Handle<FlashCardsController> self(this);
  card->FlipCard(clickCounter, 0, [self](FlashCardItem* c, bool done) {
    if (FlashCardsController* s = self.get()) s->OnFlippedCallBack(c, done);
  });
}

void FlashCardsController::OnFlippedCallBack(FlashCardItem* card, bool done) {
  // Only the last card's flip ends the game: an earlier card's flight can end after the last tap.
  if (!done || gameCompleted || clickCounter < CardCount() || card != lastCard_.get()) return;
  // Set before the reward starts, so a repeated callback cannot start the ending twice.
  gameCompleted = true;
  LessonHost().CollectToChest(card ? card->transform().position().xy() : eng::Vec2{}, 2.0f);
  start_routine(DelayedTransition());
}

eng::Routine FlashCardsController::DelayedTransition() {
  // Counts from the start of the collect call; the end screen does not wait for a signal that it
  // has finished.
  co_await eng::Seconds{1.2};
  LessonHost().ShowEndScreen(true, false, false, true);
}

// Reorders flashCards alone; dealt_ is untouched, so the cards still come up in deal order.
void FlashCardsController::ShuffleCards() { IListExtensions::Shuffle(flashCards); }
