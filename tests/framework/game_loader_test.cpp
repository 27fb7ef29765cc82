// GameLoader: the active letter's game, and the main camera a game brings.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "framework/GameLoader.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// With no hub the active letter reads as alf (entry 0).
const char* kScene = R"({"format": 1, "objects": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "components": [{"id": 2, "type": "Camera"}]},
  {"id": 3, "name": "GameLoader", "components": [{"id": 4, "type": "GameLoader",
    "fields": {"games": [{"asset": "Prefabs/Game"}]}}]}]})";

// The prefab carries its own camera on a child of its root, under the same MainCamera tag as the
// scene's camera. Its object ids also repeat ids used in the scene.
const char* kWithCamera = R"({"format": 1, "objects": [
  {"id": 1, "name": "Game"},
  {"id": 2, "name": "Cam", "parent": 1, "tag": "MainCamera", "components": [{"id": 3, "type": "Camera"}]}]})";

const char* kWithout = R"({"format": 1, "objects": [{"id": 1, "name": "Game"}]})";

}  // namespace

TEST(GameLoader, GameWithItsOwnMainCameraReplacesTheScenes) {
  struct Case {
    const char* prefab;
    bool sceneCameraKept;
  };
  // Each case builds a fresh TestApp, so the game and cameras of the first case cannot leak into
  // the second.
  for (const Case& c : {Case{kWithCamera, false}, Case{kWithout, true}}) {
    TestApp t({.types = {register_game_types}});
    t.add_resource("Prefabs/Game", "prefab", c.prefab);
    t.add_scene("Island", kScene);
    ASSERT_TRUE(t.load("Island").ok);
    t.step(2);
    GameLoader* loader = t.world().find_first<GameLoader>();
    ASSERT_TRUE(loader && loader->created());
    Object* sceneCamera = nullptr;
    // The scene's camera is found by name, since the tag fits both cameras. In the first case it
    // is expected to be inactive and must still turn up here.
    for (Camera* cam : t.world().find_all<Camera>(true))
      if (cam->object()->name() == "Main Camera") sceneCamera = cam->object();
    ASSERT_TRUE(sceneCamera);
    EXPECT_EQ(sceneCamera->active_self(), c.sceneCameraKept);
    ASSERT_TRUE(Camera::main());
    // One comparison serves both cases: the main camera must be another object when the game
    // brings one, and the scene's own otherwise.
    EXPECT_EQ(Camera::main()->object() == sceneCamera, c.sceneCameraKept);
  }
}
