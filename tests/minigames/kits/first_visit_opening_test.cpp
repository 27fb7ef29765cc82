// The first-visit opening every minigame runs: when the monster talks, when the clip plays and the
// screen is marked seen, and when play opens, with the variants its callers set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/services/services.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;
using Play = kits::Instruction::Play;

namespace {

class OpeningOwner : public eng::Component {
  ENG_COMPONENT(OpeningOwner, eng::Component)
};

int hub_count(const std::string& call) {
  int n = 0;
  for (const eng::ServiceCall& c : eng::services().record().calls("hub")) n += c.call == call;
  return n;
}

nlohmann::ordered_json hub_args(const std::string& call) {
  for (const eng::ServiceCall& c : eng::services().record().calls("hub"))
    if (c.call == call) return c.args;
  return nullptr;
}

int voice_starts(eng::AudioSystem& audio) {
  int n = 0;
  for (const eng::AudioRecord& r : audio.record()) n += r.op == "play" || r.op == "one_shot";
  return n;
}

}  // namespace

TEST(FirstVisitOpening, TalksPlaysMarksAndOpensOnItsTimeline) {
  struct Case {
    const char* what;
    float clip;  // 0: no clip
    kits::Opening opening;
    double skipAt;      // < 0: no skip
    double talkAt;      // the monster is asked to talk
    float talk;         // for so long
    bool voiced;        // the clip starts at talkAt + 0.65
    bool marked;        // and the screen is marked seen then
    double openAt;      // < 0: play never opens
  };
  const std::vector<Case> cases = {
      {"the clip, then its length and an extra wait", 2, {.extraWait = 0.65}, -1, 0.5, 2, true, true, 0.5 + 0.65 + 2 + 0.65},
      {"a skip before the end keeps play shut", 2, {}, 1.5, 0.5, 2, true, true, -1},
      {"a one-shot unless skipped stays silent after an early skip", 2, {.speak = {.play = Play::OneShotUnlessSkipped}}, 0.8, 0.5, 2, false, true, -1},
      {"no clip: the silent talk and wait", 0, {.speak = {.silentTalk = 0.5f}, .silentWait = 0.5}, -1, 0.5, 0.5f, false, true, 0.5 + 0.65 + 0.5},
      {"a hold and an explicit talk, unmarked", 1, {.speak = {.talk = 3, .hold = 2, .markSeen = false}}, -1, 2.5, 3, true, false, 2.5 + 0.65 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kit k;
    auto* owner = k.with<OpeningOwner>("Manager");
    owner->object()->add_component<eng::AudioSource>();
    k.step();
    eng::services().record().clear();
    eng::AudioSystem& audio = eng::audio();
    audio.clear_record();
    bool skipped = false;
    int opened = 0, leads = 0;
    kits::Opening o = c.opening;
    o.speak.letter = ActiveLetter::raa;
    if (c.clip > 0) o.speak.clip = eng::AudioClip::make("voice", c.clip);
    o.speak.skipped = &skipped;
    o.speak.atLead = [&] { ++leads; };
    o.open = [&] { ++opened; };
    owner->start_routine(kits::FirstVisitOpening(*owner, o));
    const double end = (c.openAt > 0 ? c.openAt : c.talkAt + 0.65 + c.clip + 1) + 0.5;
    double at = 0;
    auto run_to = [&](double t) {
      if (c.skipAt >= 0 && at < c.skipAt && t >= c.skipAt) {
        k.run(c.skipAt - at);
        at = c.skipAt;
        skipped = true;
      }
      if (t <= at) return;
      k.run(t - at);
      at = t;
    };
    run_to(0.45);
    EXPECT_EQ(leads, 0);
    EXPECT_EQ(hub_count("PlayMonsterInstruction"), 0);
    run_to(0.55);
    EXPECT_EQ(leads, 1);
    if (c.talkAt > 0.55) {
      run_to(c.talkAt - 0.05);
      EXPECT_EQ(hub_count("PlayMonsterInstruction"), 0);
    }
    run_to(c.talkAt + 0.05);
    ASSERT_EQ(hub_count("PlayMonsterInstruction"), 1);
    const nlohmann::ordered_json talk = hub_args("PlayMonsterInstruction");
    ASSERT_EQ(talk.size(), 3u);
    EXPECT_FLOAT_EQ(talk[0].get<float>(), 0.65f);
    EXPECT_FLOAT_EQ(talk[1].get<float>(), c.talk);
    EXPECT_FLOAT_EQ(talk[2].get<float>(), 0.65f);
    run_to(c.talkAt + 0.6);
    EXPECT_EQ(voice_starts(audio), 0);
    EXPECT_EQ(hub_count("SetScreenSeen"), 0);
    run_to(c.talkAt + 0.7);
    EXPECT_EQ(voice_starts(audio), c.voiced ? 1 : 0);
    EXPECT_EQ(hub_count("SetScreenSeen"), c.marked ? 1 : 0);
    if (c.marked) {
      EXPECT_EQ(hub_args("SetScreenSeen"), nlohmann::ordered_json::parse(R"(["raa"])"));
    }
    if (c.openAt > 0) {
      run_to(c.openAt - 0.05);
      EXPECT_EQ(opened, 0);
    }
    run_to(end);
    EXPECT_EQ(opened, c.openAt > 0 ? 1 : 0);
    EXPECT_EQ(hub_count("PlayMonsterInstruction"), 1);
  }
}
