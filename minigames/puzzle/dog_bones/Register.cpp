/*
 * Adds the dog, spawner, bone and tap handler classes to the registry.
 */
#include "minigames/puzzle/dog_bones/Register.h"

#include "engine/scene/registry.h"
#include "minigames/puzzle/dog_bones/DogBones.h"

void register_dog_bones_game(eng::Registry& r) {
  r.add<DogDiging>();
  r.add<SpwanBones>();
  r.add<BoneThrow>();
  r.add<SelectBone>();
}
