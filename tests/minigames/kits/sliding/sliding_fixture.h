// The sliding kit's test course: a camera with the manager and follower, four segment templates
// (two ordinary, the opening middle one and a special one with obstacles), two letter templates, a
// log obstacle and the character, built in code; with or without the real hub.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/trace.h"
#include "engine/physics/rigid_body.h"
#include "minigames/kits/sliding/SlidingCameraConroller.h"
#include "minigames/kits/sliding/SlidingGameManager.h"
#include "minigames/kits/sliding/SlidingItems.h"
#include "minigames/kits/sliding/SlidingPlatformController.h"
#include "minigames/kits/sliding/SlidingPlayer.h"
#include "support/scene_builder.h"
#include "tests/lessons/lesson_fixture.h"

namespace sliding_fixture {

using nlohmann::json;
using eng::SceneBuilder;

// Ids of the built scene, for tests that refer to its parts. camera and container are object ids;
// manager, character, log, music and both lists are component ids. 0 means not set.
struct CourseIds {
  int camera = 0, manager = 0, container = 0, character = 0, log = 0, music = 0;
  std::vector<int> segments, items;
};

// Looks through every object, because a component id alone identifies the component in the scene.
// An id that isn't found changes nothing.
inline void disable_component(SceneBuilder& b, int comp) {
  for (auto& o : b.objects)
    for (auto& c : o["components"])
      if (c["id"] == comp) c["enabled"] = false;
}

// One segment template: a static body with the pass trigger at its entry (+x side), the ground, the
// spawn point, the hidden flag and the focus point.
inline int segment(SceneBuilder& b, int parent, const std::string& name, json obs) {
  // The object id is what gets returned, not the id of the controller component, so course has to
  // look the controller up afterwards.
  const int s = b.obj(name, parent);
  b.comp(s, "RigidBody", {{"body_type", "Static"}});
  // The pass trigger is the one that turns solid at the finish.
  const int pass = b.comp(s, "BoxCollider", {{"size", {0.5, 8}}, {"offset", {9, 3}}, {"is_trigger", true}});
  // Layer 8 matches the character's groundLayer, 256 = 1 << 8; on another layer this would not
  // count as ground. Centred at y -0.5 and 1 high, its top lies at y 0, and it spans x from -9.5
  // to 9.5.
  const int ground = b.obj("Ground", s, {{"layer", 8}, {"transform", SceneBuilder::at(0, -0.5f)}});
  b.comp(ground, "BoxCollider", {{"size", {19, 1}}});
  const int spawn = b.obj("SpawnPoint1", s, {{"transform", SceneBuilder::at(0, 0.6f)}});
  const int flag = b.obj("Flag", s, {{"active", false}, {"transform", SceneBuilder::at(-2, 1.5f)}});
  const int focus = b.obj("FocusPoint", s, {{"transform", SceneBuilder::at(-4, 2)}});
  b.comp(s, "SlidingPlatformController", {{"spawnPoint1", SceneBuilder::ref(spawn)}, {"Obs", obs}, {"Flag", SceneBuilder::ref(flag)},
                                          {"focusPoint", SceneBuilder::ref(focus)}, {"_collider2D", SceneBuilder::ref(pass)}});
  return s;
}

// The scene; `manager` holds extra manager fields, `types` replaces the kit's component names.
struct CourseOptions {
  json manager = json::object();
  std::string managerType = "SlidingGameManager";
  std::string playerType = "SlidingPlayer";
  std::string segmentType = "SlidingPlatformController";
  std::string itemType = "SlidingCollectableItem";
  json player = json::object();
  bool obstacles = true;
};

// Builds from the bottom up, since a reference needs the id of something that already exists:
// first the templates, then the character, then the manager that points to them all. Returns the
// scene as text and, if ids is given, fills it in.
inline std::string course(const CourseOptions& o, CourseIds* ids = nullptr) {
  SceneBuilder b;
  CourseIds id;
  id.camera = b.obj("MainCamera", 0, {{"tag", "MainCamera"}, {"transform", SceneBuilder::at(0, 0, -10)}});
  b.comp(id.camera, "Camera", {{"orthographic_size", 5}});
  const int as = b.comp(id.camera, "AudioSource", {{"play_on_awake", false}});
  const int voice = b.comp(id.camera, "AudioSource", {{"play_on_awake", false}, {"clip", SceneBuilder::asset("Sfx/Voice")}});
  b.comp(id.camera, "SlidingCameraConroller", {{"offSet", {0, 0, 0}}});
  id.container = b.obj("Container", 0);
  // An inactive parent keeps the templates from running in the scene themselves; the game works
  // with copies of them.
  const int templates = b.obj("Templates", 0, {{"active", false}});
  const int logObj = b.obj("Log", templates);
  b.comp(logObj, "RigidBody", {{"body_type", "Kinematic"}});
  b.comp(logObj, "BoxCollider", {{"size", {1, 1}}});
  id.log = b.comp(logObj, "SlidingObstacle");
  // With obstacles off, every segment gets an empty list, and a test must not reach for Obs[0].
  json obs = o.obstacles ? json::array({SceneBuilder::ref(id.log)}) : json::array();
  for (const char* n : {"SlopeA", "SlopeB", "SlopeMiddle", "SlopeSpecial"}) {
    const int s = segment(b, templates, n, std::string(n) == "SlopeMiddle" ? json::array() : obs);
    // segment() adds the kit's type; derived tests rename it.
    for (auto& ob : b.objects)
      if (ob["id"] == s)
        for (auto& c : ob["components"])
          if (c["type"] == "SlidingPlatformController") {
            // The object id limits the search to the segment just added, and its component still
            // has the kit's name at this point. So the id is recorded whether or not the type is
            // replaced.
            c["type"] = o.segmentType;
            id.segments.push_back(c["id"]);
          }
  }
  for (const char* n : {"LetterItem", "WrongItem"}) {
    const int it = b.obj(n, templates);
    b.comp(it, "RigidBody", {{"body_type", "Kinematic"}});
    b.comp(it, "CircleCollider", {{"radius", 0.5}, {"is_trigger", true}});
    const int fr = b.obj("Frame", it);
    const int sr = b.comp(fr, "SpriteRenderer");
    id.items.push_back(b.comp(it, o.itemType, {{"frame", SceneBuilder::ref(sr)}, {"latter", n}}));
  }
  const int ch = b.obj("SlidingCharacter", templates, {{"layer", 9}});
  const int rb = b.comp(ch, "RigidBody", {{"freeze_rotation", true}, {"mass", 3}});
  b.comp(ch, "CircleCollider", {{"radius", 0.5}});
  b.comp(ch, "AudioSource", {{"play_on_awake", false}});
  // The hinge has to be there from the start but switched off, as it is used only while the
  // character hangs from a rope.
  disable_component(b, b.comp(ch, "HingeJoint"));
  const int art = b.obj("Art", ch);
  const int run = b.obj("Running", art);
  const int clip = b.comp(run, "VectorAnimationPlayer", {{"timeline", SceneBuilder::asset("Fx/Run")}});
  const int idle = b.obj("Idle", art, {{"active", false}});
  const int roll = b.obj("Rolling", art, {{"active", false}});
  const int rollClip = b.comp(roll, "VectorAnimationPlayer", {{"timeline", SceneBuilder::asset("Fx/Run")}});
  const int rope = b.obj("Rope", art, {{"active", false}});
  json pf = {{"rb", SceneBuilder::ref(rb)},           {"groundLayer", 256},
             {"characterAnim", SceneBuilder::ref(art)}, {"RunningAnim", SceneBuilder::ref(run)},
             {"idleAnim", SceneBuilder::ref(idle)},     {"rollingAnim", SceneBuilder::ref(roll)},
             {"OnRope", SceneBuilder::ref(rope)},       {"clip", SceneBuilder::ref(clip)},
             {"rollingClip", SceneBuilder::ref(rollClip)}, {"jumpDuration", 0.5},
             {"ForwardVelocity", 20},                   {"FORCE", {3, 3}}};
  // Test values are applied last and replace a default as a whole; they are not merged into it. A
  // key that isn't among the defaults is added.
  for (auto& [k, v] : o.player.items()) pf[k] = v;
  id.character = b.comp(ch, o.playerType, pf);
  json mf = {{"playerPrefab", SceneBuilder::ref(id.character)},
             {"instantiateContainer", SceneBuilder::ref(id.container)},
             {"Items", {SceneBuilder::ref(id.items[0]), SceneBuilder::ref(id.items[1])}},
             {"platforms", json::array()},
             {"AS", SceneBuilder::ref(as)},
             {"MonsterInstructionAudio", SceneBuilder::ref(voice)},
             {"Winning", SceneBuilder::asset("Sfx/Win")},
             {"activeLetter", "ba"}};
  for (int s : id.segments) mf["platforms"].push_back(SceneBuilder::ref(s));
  // Runs after the platforms have been filled in, so a test that passes its own platforms list
  // replaces all four segments.
  for (auto& [k, v] : o.manager.items()) mf[k] = v;
  id.manager = b.comp(id.camera, o.managerType, mf);
  const int music = b.obj("Music", 0);
  b.comp(music, "AudioSource", {{"clip", SceneBuilder::asset("Sfx/Loop")}, {"loop", true}, {"play_on_awake", true}});
  id.music = b.comp(music, "MusicLoopManager");
  if (ids) *ids = id;
  return b.text();
}

// The scene refers to these assets by name, so they have to be added before it is opened. The
// sequence names matter as well, because tests compare them with the clip being played: frames 1
// to 10 are the jump, 11 to 20 the flip.
inline void add_resources(eng::TestApp& t) {
  t.add_resource("Fx/Run", "vector",
                 R"({"frame_count": 20, "sequences": [{"name": "Monkey run jump", "first": 1, "last": 10}, {"name": "Swing flip", "first": 11, "last": 20}]})");
  t.add_resource("Sfx/Win", "audio", R"({"length": 1})");
  t.add_resource("Sfx/Loop", "audio", R"({"length": 2})");
  t.add_resource("Sfx/Voice", "audio", R"({"length": 3})");
}

// The course on a screen; hub: the real persistent root first, the screen counting as `screen`.
struct Course : lesson_fixture::Lesson {
  SlidingGameManager* m = nullptr;
  // The base class sets up the app and, if asked, the hub. The assets and the scene follow in that
  // order, and the manager can be looked up only once the scene is open.
  Course(const CourseOptions& o = {}, bool hub = false, SceneName screen = SceneName::Game2, eng::TestAppOptions opt = {})
      : Lesson(hub, screen, std::move(opt)) {
    add_resources(t);
    open("Course", course(o));
    m = t.world().find_first<SlidingGameManager>();
  }
  // Read from the manager at each call and not stored, so that it follows the manager's current
  // handle. It needs a manager that has already made its character.
  SlidingPlayer* player() const { return m->player.get(); }
  eng::RigidBody* body() const { return player()->rb.get(); }
  // A snapshot of raw pointers in the manager's order. Call it again after the character has
  // passed a segment, since the manager's list may have changed by then.
  std::vector<SlidingPlatformController*> live() const {
    std::vector<SlidingPlatformController*> out;
    for (auto& h : m->currentPlatforms) out.push_back(h.get());
    return out;
  }
};

// The hub events of a trace file, in order.
inline std::vector<json> hub_events(const std::string& path) {
  // Close the trace before calling this, so that its last lines are in the file. A file that can't
  // be opened gives an empty list, which looks the same as a run without hub events.
  std::vector<json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    json j = json::parse(line);
    if (j["kind"] == "hub") out.push_back(j);
  }
  return out;
}

inline int lines_with(eng::CaptureSink& log, const std::string& text) {
  int n = 0;
  for (const std::string& l : log.texts()) n += l.find(text) != std::string::npos ? 1 : 0;
  return n;
}

inline int count_calls(const std::vector<json>& ev, const std::string& call) {
  // Counts only events whose call equals the name exactly, unlike lines_with, which accepts the
  // text anywhere in a line.
  int n = 0;
  for (const json& e : ev) n += e["call"] == call ? 1 : 0;
  return n;
}

}  // namespace sliding_fixture
