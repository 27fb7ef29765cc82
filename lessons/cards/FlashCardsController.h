// The deck of one letter's flash cards: the deal in a fan, the taps, and the end through the hub.
//
// The deck (flashCards) rotates as written: a flipped card goes to the back when its flight turns
// home (0.5 s plus its word after the tap). Our choice for the next card to come up: the cards come
// up in deal order (tap k brings up the k-th dealt card), never one already tapped, so long words
// cannot stall the deck. With fewer pictures or words than flashCardsAmount, only as many cards as
// both hold are dealt (logged once). The end starts from the last tapped card's flip (after its
// word), not from an earlier card whose flight happens to end after the last tap.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/event.h"
#include "engine/core/resources.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "framework/screens/SkipSubscription.h"
#include "lessons/cards/FlashCardItem.h"
#include "lessons/cards/FlashCardsInstantiator.h"

class FlashCardsController : public eng::Component {
  ENG_COMPONENT(FlashCardsController, eng::Component)
 public:
  int flashCardsAmount = 3;
  std::shared_ptr<eng::Prefab> flashCard;  // the card template
  eng::Handle<eng::Object> parentClass;
  std::vector<eng::Handle<FlashCardItem>> flashCards;
  std::vector<std::shared_ptr<eng::Sprite>> content;
  std::vector<std::shared_ptr<eng::AudioClip>> contentVo;
  std::shared_ptr<eng::AudioClip> tappingSfx;
  std::shared_ptr<eng::AudioClip> cardflipSfx;
  eng::Handle<FlashCardsInstantiator> cardsInstantiator;
  bool gameCompleted = false;
  eng::Handle<eng::AudioSource> audioSource;
  float positionOffset = 1.5f;
  eng::Vec3 rotationOffset{0, 0, 6};
  float animateDuration = 0.6f;
  float scaleOffset = 0.9f;
  int clickCounter = 0;
  eng::Handle<FlashCardItem> tutorialCard;
  bool tutorialActive = false;

  void describe(eng::FieldBinder& b) override;
  void on_first_frame() override;
  void on_disable() override;

  void InstantiateFlashCards();
  void PlayGameTutorial();
  eng::Routine SortFlashCards();
  void OnCardClicked(FlashCardItem* flashCard);
  void OnFlippedCallBack(FlashCardItem* flashCard, bool done);
  void OnTutorialCompleted();
  void Instance_OnTutorialSkipped();
  eng::Routine DelayedTransition();
  void ShuffleCards();
  eng::AudioSource* GetAudioSource() const { return audioSource.get(); }
  int CardCount() const { return static_cast<int>(flashCards.size()); }

  static void reflect(eng::ClassBuilder<FlashCardsController>& b);

 private:
  std::vector<eng::Handle<FlashCardItem>> dealt_;  // deal order
  eng::Handle<FlashCardItem> lastCard_;
  eng::Routine GameTutorial();
  SkipSubscription skip_;
};
