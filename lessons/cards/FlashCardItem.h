// One flash card: tapped while on top, it grows, says its word and flies to the back of the deck.
//
// Our choice: a tap on a card that is not tappable leaves it untouched (it can still be tapped when
// its turn comes), so a stray tap can never take a card out of the game.
#pragma once

#include <functional>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "framework/bases/ClickableItem.h"

class FlashCardsController;

class FlashCardItem : public ClickableItem {
  ENG_COMPONENT(FlashCardItem, ClickableItem)
 public:
  using FlipAction = std::function<void(FlashCardItem*, bool)>;

  eng::Handle<eng::SpriteRenderer> spriteRenderer;
  eng::Handle<FlashCardsController> cardsController;
  std::shared_ptr<eng::AudioClip> audioClip;
  bool isClickable = false;
  eng::Handle<eng::Collider> collider2DRef;
  eng::Vec3 flipPosition{10, -2, 0};
  bool played = false;

  void describe(eng::FieldBinder& b) override;
  void on_create() override { InitFlashCard(); }
  void OnClicked() override;

  void InitFlashCard();
  // Acts only on the flash-card screen (without the hub: in a scene named "FlashCards").
  void SetClickable(bool state);
  eng::Routine FlipProcess(int clickCounter, int sortingOrder, FlipAction action);
  eng::Routine SetOnTop(int sortingOrder, bool animate, float duration, float delay);
  void FlipCard(int clickCounter, int sortingOrder, FlipAction action);
  std::shared_ptr<eng::AudioClip> GetAudioClip() const { return audioClip; }
  void SetAudioClip(std::shared_ptr<eng::AudioClip> c) { audioClip = std::move(c); }
  eng::SpriteRenderer* GetMainSpriteRenderer() const { return spriteRenderer.get(); }
  int SortingOrder() const;
  void SetSortingOrder(int order);
};
