/*
 * Tells the engine's registry which framework classes scene data can use. register_framework is
 * the only entry point and passes the registry to two local helpers, first the one for utilities,
 * splines and text, then the one for the hub. No state is kept here; the registry reference is all
 * that travels. Each class is a template argument and needs its full declaration, so adding one
 * takes both an include above and a line in a helper.
 */
#include "framework/Register.h"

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

namespace {

// Utilities, splines and text.
void add_utilities(eng::Registry& r) {
  // The class is given as a type and not as a string, so the compiler notices here when a class is
  // renamed or removed. It cannot notice scene data that still uses the old name.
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
}

// The bases, the hub, its scene flow, session, scores and analytics, panels and HUD, and the
// stand-in screens of the letter path.
void add_hub(eng::Registry& r) {
  // Some bases live in the Vennrit namespace and others, such as ClickableItem, in the global one.
  // The qualification has to match the declaration.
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
  // TransitionController looks for this class and UILoadingMonster among its object's children
  // when it is created. Without them its handles stay empty and the cloud transition has nothing
  // to drive.
  r.add<UILoadingScreen>();
  r.add<UILoadingMonster>();
  r.add<ScaffoldScreen>();
}

}  // namespace

// The header only forward-declares eng::Registry, so code that calls this does not have to include
// the long list of framework headers.
void register_framework(eng::Registry& r) {
  add_utilities(r);
  add_hub(r);
}
