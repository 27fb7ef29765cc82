/*
 * Plays one card's part in the deck: it accepts a tap, reports it to the controller, and runs the
 * flip that the controller then orders. A tap goes from OnClicked to
 * FlashCardsController::OnCardClicked, which calls FlipCard here and SetOnTop on the next card.
 * FlipProcess also edits the controller's flashCards and the other cards' sorting orders, so the
 * deck order is shared state changed from both classes. isClickable and the collider are switched
 * together, while played marks a card as used up.
 */
#include "lessons/cards/FlashCardItem.h"

#include "engine/render/camera.h"
#include "engine/scene/field_binder.h"
#include "engine/scene/object.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "framework/screens/LessonHost.h"
#include "framework/utils/CollectionsUtils.h"
#include "lessons/cards/FlashCardsController.h"

void FlashCardItem::describe(eng::FieldBinder& b) {
  b.field("audioClip", audioClip);
  b.field("isClickable", isClickable);
  b.field("flipPosition", flipPosition);
  b.field("played", played);
}

void FlashCardItem::InitFlashCard() {
  spriteRenderer = eng::Handle<eng::SpriteRenderer>(object()->get_component_in_children<eng::SpriteRenderer>(true));
  collider2DRef = eng::Handle<eng::Collider>(object()->get_component<eng::Collider>());
  // Brings the collider in line with the isClickable value from scene data, without the screen
  // test in SetClickable.
  if (eng::Collider* c = collider2DRef.get()) c->set_enabled(isClickable);
  cardsController = eng::Handle<FlashCardsController>(eng::world().find_first<FlashCardsController>(true));
}

void FlashCardItem::SetClickable(bool state) {
  if (LessonHost().GetActiveScene() != SceneName::FlashCards) return;
  isClickable = state;
  if (eng::Collider* c = collider2DRef.get()) c->set_enabled(state);
}

void FlashCardItem::OnClicked() {
  if (played || !isClickable) return;
  // Set before SetClickable, which does nothing off the flash-card screen; played alone then
  // refuses a second tap.
  played = true;
  SetClickable(false);
  if (FlashCardsController* c = cardsController.get()) c->OnCardClicked(this);
}

int FlashCardItem::SortingOrder() const {
  eng::SpriteRenderer* r = spriteRenderer.get();
  return r ? r->sorting_order() : 0;
}

void FlashCardItem::SetSortingOrder(int order) {
  if (eng::SpriteRenderer* r = spriteRenderer.get()) r->set_sorting_order(order);
}

void FlashCardItem::FlipCard(int clickCounter, int sortingOrder, FlipAction action) {
  start_routine(FlipProcess(clickCounter, sortingOrder, std::move(action)));
}

// clickCounter is the tap count including this tap. With three cards, taps 1 and 2 send the card
// to the back and tap 3 leaves it in place. The action is taken by value so that the coroutine
// owns it across the waits.
eng::Routine FlashCardItem::FlipProcess(int clickCounter, int /*sortingOrder*/, FlipAction action) {
  eng::Transform& t = transform();
  eng::tweens().scale(t, 0.98f, 0.1f);
  co_await eng::Seconds{0.1};
  eng::tweens().scale(t, 1.2f, 0.4f);
  // Keeps the tapped card above its successor, which SetOnTop raises to n + 1: with three cards
  // this one goes from 4 to 6 and the next gets 4.
  SetSortingOrder(SortingOrder() + 2);
  co_await eng::Seconds{0.2};
  FlashCardsController* c = cardsController.get();
  if (c && audioClip)
    if (eng::AudioSource* s = c->GetAudioSource()) {
      s->set_clip(audioClip);
      s->play();
    }
  // The wait follows the clip's length and not the playback, so the timing stays the same without
  // an audio source.
  if (audioClip && audioClip->length() > 0) co_await eng::Seconds{audioClip->length()};
  // Looked up again because the controller may have gone during the waits.
  c = cardsController.get();
  const int cards = c ? c->CardCount() : 0;
  if (clickCounter < cards) {
    eng::tweens().move(t, flipPosition, 0.2f);
    eng::tweens().rotate(t, {0, 0, -8.0f * static_cast<float>(clickCounter)}, 0.3f).full_turns();
    eng::tweens().scale(t, 0.9f, 0.4f);
    if (c && c->cardflipSfx) eng::play_clip_at_point(c->cardflipSfx, eng::Camera::main() ? eng::Camera::main()->transform().position() : eng::Vec3{});
    co_await eng::Seconds{0.2};
    if ((c = cardsController.get())) {
      // To the back of the deck: below every other card, which all rise by one.
      auto& deck = c->flashCards;
      // The last card's order is read before the loop raises it. With three cards at 6, 4 and 1,
      // the flipped card takes 1 and the others become 5 and 2.
      if (FlashCardItem* last = deck.back().get()) SetSortingOrder(last->SortingOrder());
      for (size_t i = deck.size() - 1; i >= 1; --i)
        if (FlashCardItem* k = deck[i].get()) k->SetSortingOrder(k->SortingOrder() + 1);
      // The shift empties the last slot and this card fills it, so CardCount, which decides when
      // the game ends, stays the same.
      Vennrit::Utils::CollectionsUtils::ShiftLeft(deck, 1);
      deck.back() = eng::Handle<FlashCardItem>(this);
    }
    flipPosition.y = 0;
    // With the default flipPosition the card flies out to x = 10 and returns to x = 1.5.
    eng::tweens().move(t, {flipPosition.x - 8.5f, 0, 0}, 0.5f);
    co_await eng::Seconds{0.5};
  } else {
    eng::tweens().scale(t, 1.0f, 0.4f);
    co_await eng::Seconds{0.4};
  }
  if (action) action(this, true);
}

eng::Routine FlashCardItem::SetOnTop(int sortingOrder, bool animate, float duration, float delay) {
  eng::Transform& t = transform();
  // Locked first, so the card cannot be tapped while it is still moving up.
  SetClickable(false);
  if (!animate) {
    t.set_position({0, 0, 0});
    t.set_local_scale({1, 1, 1});
    t.set_euler_angles({0, 0, 0});
    SetSortingOrder(sortingOrder);
    FlashCardsController* c = cardsController.get();
    // During the tutorial the card stays locked; OnTutorialCompleted unlocks it.
    if (!c || !c->tutorialActive) SetClickable(true);
    co_return;
  }
  if (delay > 0) co_await eng::Seconds{delay};
  eng::tweens().move(t, {0, 0, 0}, duration);
  eng::tweens().rotate(t, {0, 0, 0}, duration);
  eng::tweens().scale(t, 1.0f, duration);
  SetSortingOrder(sortingOrder);
  // A fixed wait, independent of duration. With the controller's delay of 0.4 and duration of 0.2,
  // the card lands at 0.6 s and becomes tappable 1.5 s after the previous tap.
  co_await eng::Seconds{1.1};
  FlashCardsController* c = cardsController.get();
  if (!c || !c->tutorialActive) SetClickable(true);
}
