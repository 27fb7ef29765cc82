/*
 * Hands the effects kit's component classes to the engine registry, one add call per class. The
 * classes come from several headers, some of which supply more than one: Effects.h gives four and
 * Parallaxer.h two. A new component of this kit needs both its header included above and its own
 * add line below.
 */
#include "minigames/kits/effects/Register.h"

#include "engine/scene/registry.h"
#include "minigames/kits/effects/AnswerType.h"
#include "minigames/kits/effects/Behaviours.h"
#include "minigames/kits/effects/BlurController.h"
#include "minigames/kits/effects/CharacterFloating.h"
#include "minigames/kits/effects/Effects.h"
#include "minigames/kits/effects/Parallaxer.h"
#include "minigames/kits/effects/Shared_FloatMotion.h"
#include "minigames/kits/effects/Shared_LetterVanish.h"
#include "minigames/kits/effects/Shared_PickableItem.h"

// Helper types such as Parallaxer::poolObject and the interface kits::IPickupTaker are not added,
// as they are not components themselves.
void register_effects_kit(eng::Registry& r) {
  r.add<CharacterFloating>();
  r.add<AnswerType>();
  r.add<ParticleManager>();
  r.add<ParticleTimer>();
  r.add<PoffParticels>();
  r.add<CameraShake>();
  r.add<Shared_FloatMotion>();
  r.add<Shared_PickableItem>();
  r.add<Shared_LetterVanish>();
  r.add<ChangeChildrenSpriteRenderer>();
  r.add<PositionAtAlpha>();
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
  r.add<RandomSprite>();
  r.add<ConstraintsOnTransform>();
  r.add<AlphaColorLink>();
  r.add<UnParent>();
  r.add<BlurController>();
  r.add<RiduMovementController>();
  r.add<correctspritePos>();
  r.add<Parallaxer>();
  r.add<Shared_EndlessObjectSpawner>();
}
