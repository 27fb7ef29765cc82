// The end-once helper: the host's end screen is asked for once per manager, with its four flags,
// and the scene's looping music stops with it unless the caller keeps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/services/services.h"
#include "minigames/kits/audio/MusicLoopManager.h"
#include "minigames/kits/hooks/EndOnce.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;
using Music = kits::EndOnce::Music;

namespace {

std::vector<nlohmann::ordered_json> end_calls() {
  std::vector<nlohmann::ordered_json> out;
  for (const eng::ServiceCall& c : eng::services().record().calls("hub"))
    if (c.call == "ShowEndScreen") out.push_back(c.args);
  return out;
}

}  // namespace

TEST(EndOnce, AsksForTheEndScreenOnceAndStopsTheMusicUnlessKept) {
  struct Case {
    const char* what;
    Music music;
    bool withMusic;  // a MusicLoopManager with a playing source in the scene
    bool stopped;
  };
  const std::vector<Case> cases = {
      {"music stopped with the end", Music::Stop, true, true},
      {"music stopped right after the end", Music::StopAfter, true, true},
      {"music kept playing", Music::Keep, true, false},
      {"no music in the scene", Music::Stop, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kit k;
    eng::AudioSource* source = nullptr;
    if (c.withMusic) {
      eng::Object* o = k.make("Music");
      o->add_component<MusicLoopManager>();
      source = o->add_component<eng::AudioSource>();
      source->set_clip(eng::AudioClip::make("loop", 30));
      source->play();
    }
    k.step();
    eng::services().record().clear();
    kits::EndOnce end;
    EXPECT_FALSE(end.ended());
    EXPECT_TRUE(end.End({.playEndingSfx = true, .showMonster = true, .music = c.music}));
    EXPECT_TRUE(end.ended());
    if (source) {
      EXPECT_EQ(source->is_playing(), !c.stopped);
    }
    EXPECT_FALSE(end.End({.playSpeedEnding = true, .playSadReaction = true, .music = c.music}));
    k.step();
    const std::vector<nlohmann::ordered_json> calls = end_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], nlohmann::ordered_json::parse("[true, false, false, true]"));
  }
}
