#include "game/game_registry.h"

#include "engine/scene/registry.h"
#include "framework/AnalyticsController.h"
#include "framework/AspectRatioHandler.h"
#include "framework/AudioController.h"
#include "framework/DatabaseController.h"
#include "framework/GameLoader.h"
#include "framework/GlobalManager.h"
#include "framework/RemoteConfigController.h"
#include "framework/RuntimePrefsController.h"
#include "framework/ScreenScoreController.h"
#include "framework/TransitionController.h"
#include "framework/bases/AnimatorController.h"
#include "framework/bases/ClickableItem.h"
#include "framework/bases/ClickableSprite.h"
#include "framework/bases/ContentInstantiator.h"
#include "framework/bases/DraggableItem.h"
#include "framework/bases/LevelManager.h"
#include "framework/bases/ObjectBase.h"
#include "framework/bases/UIClickableItem.h"
#include "framework/bases/UIDraggableItem.h"
#include "framework/gaf/GafClip.h"
#include "framework/gaf/Shared_AnimationPlayer.h"
#include "framework/gaf/ThisGAF.h"
#include "framework/panels/ForceUpdatePopUp.h"
#include "framework/panels/GameEndScreen.h"
#include "framework/panels/InfoPanel.h"
#include "framework/panels/ParentsOnlyQuestion.h"
#include "framework/panels/RegistrationPanel.h"
#include "framework/panels/RuntimePopUpsHolder.h"
#include "framework/panels/ShowNotification.h"
#include "framework/panels/SponsorsPanel.h"
#include "framework/scaffold/ScaffoldScreens.h"
#include "framework/splines/BezierSpline.h"
#include "framework/splines/SplineParticleWalker.h"
#include "framework/splines/SplineWalker.h"
#include "framework/text/ArabicText.h"
#include "framework/ui/ChestIconController.h"
#include "framework/ui/FadedBG.h"
#include "framework/ui/NavigationButtonAnimator.h"
#include "framework/ui/PopUpController.h"
#include "framework/ui/UIButtonAnimator.h"
#include "framework/ui/UILoadingScreen.h"
#include "framework/ui/UIMonsterController.h"
#include "framework/ui/UIScreenAnimator.h"
#include "framework/utils/Placeholders.h"
#include "lessons/cards/FlashCardItem.h"
#include "lessons/cards/FlashCardsController.h"
#include "lessons/cards/FlashCardsInstantiator.h"
#include "lessons/comic/ComicBookCamera.h"
#include "lessons/comic/ComicBookContainer.h"
#include "lessons/comic/ComicBookInstance.h"
#include "lessons/comic/ComicClip.h"
#include "lessons/comic/LetterClipManager.h"
#include "lessons/comic/PageManager.h"
#include "lessons/menu/FloatingMonster.h"
#include "lessons/menu/IslandClick.h"
#include "lessons/menu/IslandElement.h"
#include "lessons/menu/Letter.h"
#include "lessons/menu/LetterIsland.h"
#include "lessons/menu/LetterMenuManager.h"
#include "lessons/menu/MainMenuCamera.h"
#include "lessons/menu/MainMenuSkyElements.h"
#include "lessons/menu/SkyGradient.h"
#include "lessons/menu/SkyGradientController.h"
#include "lessons/phonics/PhonicsItems.h"
#include "lessons/phonics/PhonicsManager.h"
#include "lessons/reward/FillingEgg.h"
#include "lessons/reward/MonsterAvatar.h"
#include "lessons/reward/ResetReward.h"
#include "lessons/reward/RewardController.h"
#include "lessons/reward/RewardDraggable.h"
#include "lessons/reward/RewardDroppable.h"
#include "lessons/reward/RewardEgg.h"
#include "lessons/reward/RewardEggController.h"
#include "lessons/reward/RewardPathWaypoint.h"
#include "lessons/tracing/SymbolMainController.h"
#include "lessons/tracing/TracingGuides.h"
#include "lessons/tracing/TracingModels.h"
#include "lessons/tracing/TracingPenController.h"
#include "lessons/tracing/TracingSymbolController.h"
#include "lessons/tracing/TracingSymbolPartController.h"
#include "lessons/tracing/dots/DotTracing.h"
#include "minigames/kits/audio/EventStartGame.h"
#include "minigames/kits/audio/GameAudioManager.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/kits/audio/SoundManager.h"
#include "minigames/kits/catch/Register.h"
#include "minigames/kits/cow/Register.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Behaviours.h"
#include "minigames/kits/effects/BlurController.h"
#include "minigames/kits/effects/CharacterFloating.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/effects/Parallaxer.h"
#include "minigames/kits/effects/Shared_FloatMotion.h"
#include "minigames/kits/fish/Register.h"
#include "minigames/kits/hive/Hive.h"
#include "minigames/kits/hive/HiveController.h"
#include "minigames/kits/letter_row/Register.h"
#include "minigames/kits/letter_stream/Shared_CrocodileController.h"
#include "minigames/kits/letter_stream/Shared_FishController.h"
#include "minigames/kits/letter_stream/Shared_GooseController.h"
#include "minigames/kits/letter_stream/Shared_LetterSequenceGameManager.h"
#include "minigames/kits/letter_stream/Shared_LetterStreamer.h"
#include "minigames/kits/letter_stream/Shared_LetterVanish.h"
#include "minigames/kits/letter_stream/Shared_MonsterController.h"
#include "minigames/kits/letter_stream/Shared_StartButton.h"
#include "minigames/kits/memory/Register.h"
#include "minigames/kits/platformer/PlatformerBirdSpawner.h"
#include "minigames/kits/platformer/Shared_ObstacleObject.h"
#include "minigames/kits/platformer/Shared_PickableItem.h"
#include "minigames/kits/platformer/Shared_Platform.h"
#include "minigames/kits/platformer/Shared_PlatformCameraController.h"
#include "minigames/kits/platformer/Shared_PlatformController.h"
#include "minigames/kits/platformer/Shared_PlatformSpawner.h"
#include "minigames/kits/platformer/Shared_PlatformerGameManager.h"
#include "minigames/kits/platformer/Shared_PropSpawner.h"
#include "minigames/kits/platformer/Shared_RandomObjectStreamer.h"
#include "minigames/kits/platformer/Shared_Rope.h"
#include "minigames/kits/platformer/Shared_RopeSwingController.h"
#include "minigames/kits/platformer/Shared_SlicedPlatformSpawner.h"
#include "minigames/kits/platformer/UniCycle_Controller.h"
#include "minigames/kits/samples/PlatformerSamples.h"
#include "minigames/kits/samples/Register.h"
#include "minigames/kits/sandbox/SandboxPrototypes.h"
#include "minigames/kits/sandbox/Sandbox_MonsterTrajectory.h"
#include "minigames/kits/sliding/Register.h"
#include "minigames/kits/tapflight/Register.h"
#include "minigames/kits/thrown_letters/Register.h"
#include "minigames/puzzle/bubbles/Register.h"
#include "minigames/puzzle/camel_race/Register.h"
#include "minigames/puzzle/cannon/Register.h"
#include "minigames/puzzle/cow_feeding/Register.h"
#include "minigames/puzzle/cow_mouths/Register.h"
#include "minigames/puzzle/deer_rabbits/Register.h"
#include "minigames/puzzle/dog_bones/Register.h"
#include "minigames/puzzle/eggs_pumpkins/Register.h"
#include "minigames/puzzle/frog_tongue/Register.h"
#include "minigames/puzzle/honey_pancakes/Register.h"
#include "minigames/puzzle/horse_race/Register.h"
#include "minigames/puzzle/item_bubbles/Register.h"
#include "minigames/puzzle/lemon_squeeze/Register.h"
#include "minigames/puzzle/lily_pads/Register.h"
#include "minigames/puzzle/matching/Register.h"
#include "minigames/puzzle/milk_bowls/Register.h"
#include "minigames/puzzle/peacock/Register.h"
#include "minigames/puzzle/popcorn/Register.h"
#include "minigames/puzzle/running_sheep/Register.h"
#include "minigames/puzzle/sheep_sorting/Register.h"
#include "minigames/puzzle/winged_characters/Register.h"
#include "minigames/runner/balloon/Register.h"
#include "minigames/runner/bee_flap_thal/Register.h"
#include "minigames/runner/bee_path/Register.h"
#include "minigames/runner/camel_slide/Register.h"
#include "minigames/runner/cow_runner/Register.h"
#include "minigames/runner/fox_platforms/Register.h"
#include "minigames/runner/jump_collecting/Register.h"
#include "minigames/runner/platformers/Register.h"
#include "minigames/runner/raccoon_slide/Register.h"
#include "minigames/runner/rope_slide/Register.h"
#include "minigames/runner/sled_lanes/Register.h"
#include "minigames/runner/tree_jumping/Register.h"
#include "minigames/runner/watering_monkey_horse/Register.h"

void register_game_types(eng::Registry& r) {
  // One line per game component, grouped by subsystem.
  // Framework: utilities and splines.
  r.add<Egnor>();
  r.add<EndlessTree>();
  r.add<FacebookController>();
  r.add<PEDestoryTimed>();
  r.add<UIController>();
  r.add<BezierSpline>();
  r.add<SplineWalker>();
  r.add<SplineDecorator>();
  r.add<SplineParticleWalker>();
  r.add<follower>();
  r.add<FixArabicText>();
  r.add<ArabicText>();
  // Framework: bases, hub, scene flow, session, scores, analytics, HUD.
  r.add<Vennrit::ObjectBase>();
  r.add<ClickableItem>();
  r.add<ClickableSprite>();
  r.add<Vennrit::DraggableItem>();
  r.add<Vennrit::DroppableItem>();
  r.add<Vennrit::LevelManager>();
  r.add<Vennrit::AnimatorController>();
  r.add<UIClickableItem>();
  r.add<UIDraggableItem>();
  r.add<Vennrit::ContentInstantiator>();
  r.add<GlobalManager>();
  r.add<TransitionController>();
  r.add<RuntimePrefsController>();
  r.add<ScreenScoreController>();
  r.add<GameLoader>();
  r.add<AnalyticsController>();
  r.add<AspectRatioHandler>();
  r.add<AudioController>();
  r.add<RuntimePopUpsHolder>();
  r.add<RegistrationPanel>();
  r.add<ParentsOnlyQuestion>();
  r.add<InfoPanel>();
  r.add<SponsorsPanel>();
  r.add<ForceUpdatePopUp>();
  r.add<DatabaseController>();
  r.add<RemoteConfigController>();
  r.add<ShowNotification>();
  r.add<GameEndScreen>();
  r.add<FadedBG>();
  r.add<Vennrit::UIButtonAnimator>();
  r.add<Vennrit::UIScreenAnimator>();
  r.add<NavigationButtonAnimator>();
  r.add<PopUpController>();
  r.add<GafClip>();
  r.add<Shared_AnimationPlayer>();
  r.add<ThisGAF>();
  r.add<OnGafObjectClicked>();
  r.add<UIMonsterController>();
  r.add<ChestIconController>();
  r.add<ChestParticle>();
  r.add<AlightReferenceToChest>();
  r.add<UILoadingScreen>();
  r.add<UILoadingMonster>();
  // Stand-in screens of the letter path.
  r.add<ScaffoldScreen>();
  // The comic book and the flash cards.
  r.add<ComicBookContainer>();
  r.add<ComicBookInstance>();
  r.add<ComicClip>();
  r.add<ComicBookCamera>();
  r.add<PageManager>();
  r.add<LetterClipManager>();
  // The phonics activity.
  r.add<PhonicsManager>();
  r.add<PhonicsInstance>();
  r.add<PhonicsDraggable>();
  r.add<PhonicsDroppable>();
  r.add<PhonicsClickable>();
  r.add<FlashCardsInstantiator>();
  r.add<FlashCardsController>();
  r.add<FlashCardItem>();
  r.add<CharacterFloating>();
  // The reward screen: eggs, star trails and the costume avatar.
  r.add<RewardController>();
  r.add<FillingEgg>();
  r.add<RewardEgg>();
  r.add<RewardEggController>();
  r.add<RewardPathWaypoint>();
  r.add<MonsterAvatar>();
  r.add<RewardDraggable>();
  r.add<RewardDroppable>();
  r.add<ResetReward>();
  // Tracing: forms, strokes, pen, guides and the screen.
  r.add<ColoredModel>();
  r.add<DotsModel>();
  r.add<GuideModel>();
  r.add<MaskModel>();
  r.add<OutlineModel>();
  r.add<TexturesModel>();
  r.add<TracingSymbolController>();
  r.add<PopupElementsController>();
  r.add<TracingSymbolPartController>();
  r.add<TracingDrawCheckerController>();
  r.add<TracingPartIsDrawingCheckController>();
  r.add<TracingPenController>();
  r.add<TracingArrowGuideController>();
  r.add<TracingEffectIndecatorController>();
  r.add<SymbolMainController>();
  r.add<TracingPlayAutomaticSymbolController>();
  r.add<PlayAnimalSoundController>();
  r.add<TracingGameController>();
  // The dot-collecting tracing.
  r.add<LettersCounter>();
  r.add<SymbolController>();
  r.add<TracingPartController>();
  r.add<TexturePartController>();
  r.add<DrawingToolController>();
  r.add<PopupPartsController>();
  r.add<AnimalPartsController>();
  r.add<DrawingController>();
  // Main menu: the island map.
  r.add<LetterMenuManager>();
  r.add<MainMenuCamera>();
  r.add<MainMenuSkyElements>();
  r.add<LetterIsland>();
  r.add<IslandClick>();
  r.add<IslandElement>();
  r.add<Letter>();
  r.add<SkyGradient>();
  r.add<SkyGradientController>();
  r.add<FloatingMonster>();
  // Kits: the letter stream.
  r.add<Shared_LetterVanish>();
  r.add<Shared_LetterSequenceGameManager>();
  r.add<Shared_LetterStreamer>();
  r.add<Shared_StartButton>();
  r.add<Shared_CrocodileController>();
  r.add<Shared_FishController>();
  r.add<Shared_GooseController>();
  r.add<Shared_MonsterController>();
  // Kits: the memory sequence game and the fish family.
  register_memory_kit(r);
  register_fish_kit(r);
  // Kits: the hive.
  r.add<CollectedItemSpawnerUI>();
  r.add<FlagParticleToHive>();
  r.add<Hive>();
  r.add<HiveController>();
  r.add<ItemToHive>();
  // Kits: the platformer.
  r.add<PlatformerBirdSpawner>();
  r.add<Shared_ObstacleObject>();
  r.add<Shared_PickableItem>();
  r.add<Shared_Platform>();
  r.add<Shared_PlatformCameraController>();
  r.add<Shared_PlatformController>();
  r.add<Shared_PlatformProp>();
  r.add<Shared_PlatformSpawner>();
  r.add<Shared_PlatformerGameManager>();
  r.add<Shared_PropSpawner>();
  r.add<Shared_RandomObjectStreamer>();
  r.add<Shared_Rope>();
  r.add<Shared_RopeSwingController>();
  r.add<Shared_SlicedPlatformSpawner>();
  r.add<UniCycle_Controller>();
  // Kits: scene audio and the start signal.
  r.add<SoundManager>();
  r.add<SoundManagerFaaGame1>();
  r.add<MusicLoopManager>();
  r.add<DelayMusic>();
  r.add<GameAudioManager>();
  r.add<EventStartGame>();
  // Kits: answer marks and effects.
  r.add<AnswerType>();
  r.add<ParticleManager>();
  r.add<ParticleTimer>();
  r.add<PoffParticels>();
  r.add<CameraShake>();
  r.add<Shared_FloatMotion>();
  // Kits: small shared behaviours.
  r.add<ChangeChildrenSpriteRenderer>();
  r.add<PositionAtAlpha>();
  r.add<PositionAtReveal_t>();
  r.add<PositionFollow>();
  r.add<OnTriggerEnterEvent>();
  r.add<OnTriggerEnterInvoke>();
  r.add<Shared_AnimatorEvents>();
  r.add<Shared_AudioOnImpact>();
  r.add<Shared_CorrespondingAudio>();
  r.add<Shared_DestroyOutOfBounds>();
  r.add<Shared_EffectColor>();
  r.add<DestroyAfterSpawn>();
  r.add<DestroyObject>();
  r.add<DisableCollider>();
  r.add<RandomSprite>();
  r.add<ConstraintsOnTransform>();
  r.add<AlphaColorLink>();
  r.add<UnParent>();
  r.add<BlurController>();
  r.add<RiduMovementController>();
  r.add<correctspritePos>();
  r.add<Parallaxer>();
  r.add<Shared_EndlessObjectSpawner>();
  // Kits: the sliding kit.
  register_sliding_kit(r);
  // Kits: the projectile launcher.
  r.add<Sandbox_MonsterTrajectory>();
  r.add<SandBox_HomeBtn>();
  r.add<Sandbox_LevelManager>();
  r.add<Sandbox_CameraProjectileFollow>();
  r.add<Sandbox_IntroManager>();
  r.add<Sandbox_TweenPAth>();
  r.add<Sandbox_GradientController>();
  register_kit_samples(r);
  register_platformer_samples(r);
  // Kits: the catch games and the tap-to-fly family.
  register_catch_kit(r);
  register_tapflight_kit(r);
  // Kits: the thrown letters (popcorn, bubbles, dog bones).
  register_thrown_letters_kit(r);
  // Kits: the cow, and the letter rows (cow mouths, winged characters).
  register_cow_kit(r);
  register_letter_row_kit(r);
  // Games: drag and puzzle.
  register_cow_mouths_game(r);
  register_winged_characters_game(r);
  // Games: the frog tongue (dadd).
  register_frog_tongue_game(r);
  // Games: deer and rabbits (gheen, tha).
  register_deer_rabbits_game(r);
  // Games: cow feeding (qaf).
  register_cow_feeding_game(r);
  // Games: the cannon (meem).
  register_cannon_game(r);
  register_matching_game(r);
  register_sheep_sorting_game(r);
  register_peacock_game(r);
  register_honey_pancakes_game(r);
  register_lemon_squeeze_game(r);
  register_milk_bowls_game(r);
  register_item_bubbles_game(r);
  register_horse_race_game(r);
  register_camel_race_game(r);
  // Games: the bubbles (taa, sheen, faa).
  register_bubbles_game(r);
  // Games: the egg and pumpkin catching games (dal, yaa).
  register_eggs_pumpkins_game(r);
  // Games: popcorn (raa, thal) and dog bones (kaf).
  register_popcorn_game(r);
  register_dog_bones_game(r);
  // Games: the lily pads (dal, dadd).
  register_lily_pads_game(r);
  // Games: the cow runner (ba).
  register_cow_runner(r);
  // Games: the running sheep (khaa).
  register_running_sheep_game(r);
  // Games: the camel slide (geem).
  register_camel_slide(r);
  // Games: the sled lanes (gheen).
  register_sled_lanes(r);
  // Games: the raccoon slide (raa).
  register_raccoon_slide(r);
  // Games: the watering (yaa), monkey (qaf) and horse (haa) slides.
  register_watering_monkey_horse(r);
  // Games: the rope slide (meem).
  register_rope_slide(r);
  // Games: the fox platforms (thaa).
  register_fox_platforms(r);
  // Games: the platformers (waw goose, kaf monster on logs, haaa cat).
  register_platformers(r);
  // Games: the balloon climb (lam).
  register_balloon(r);
  // Games: jump collecting (alf, ta).
  register_jump_collecting(r);
  // Games: the bee path (noon).
  register_bee_path(r);
  // Games: the bee flap (faa) and the thal flight (thal).
  register_bee_flap_thal(r);
  // Games: tree jumping (sheen).
  register_tree_jumping_game(r);
}
