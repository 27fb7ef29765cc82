// The first-visit opening every minigame runs: when the monster talks, when the clip plays and the
// screen is marked seen, and when play opens, at the instruction's end or at the skip, with the
// variants its callers set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/services/services.h"
#include "minigames/kits/hooks/FirstVisitOpening.h"
#include "tests/minigames/kits/kit_fixture.h"

using kit_fixture::Kit;
using Play = kits::Instruction::Play;
using Seen = kits::Instruction::Seen;

namespace {

class OpeningOwner : public eng::Component {
  ENG_COMPONENT(OpeningOwner, eng::Component)
 public:
  int opened = 0;
  // The count rises only after the awaited opening has returned, so opened tells both that play
  // opened and how often.
  eng::Routine Open(kits::Opening o) {
    co_await kits::FirstVisitOpening(*this, std::move(o));
    ++opened;
  }
  eng::Routine Wait(double s) { co_await eng::Seconds{s}; }
};

int hub_count(const std::string& call) {
  int n = 0;
  for (const eng::ServiceCall& c : eng::services().record().calls("hub")) n += c.call == call;
  return n;
}

// Gives the arguments of the first such call, or JSON null when there was none.
nlohmann::ordered_json hub_args(const std::string& call) {
  for (const eng::ServiceCall& c : eng::services().record().calls("hub"))
    if (c.call == call) return c.args;
  return nullptr;
}

// Counts starts of any clip, played or as a one-shot, since the last clear_record.
int voice_starts(eng::AudioSystem& audio) {
  int n = 0;
  for (const eng::AudioRecord& r : audio.record()) n += r.op == "play" || r.op == "one_shot";
  return n;
}

}  // namespace

TEST(FirstVisitOpening, TalksPlaysMarksAndOpensOnItsTimelineOrAtTheSkip) {
  struct Case {
    const char* what;
    float clip;  // 0: no clip
    kits::Opening opening;
    double skipAt;    // < 0: no skip
    double talkAt;    // the monster is asked to talk
    float talk;       // for so long
    bool voiced;      // the clip starts at talkAt + 0.65
    double markedAt;  // < 0: never
    double openAt;    // play opens
    double toldAt;    // the instruction's course ends
    double rest = 0;  // > 0: a rest of so long in place of the wait after the clip
  };
  // The times add up from a lead of 0.5 s, any hold, 0.65 s before the clip, then the clip and the
  // extra wait. The first case gives 0.5 + 0.65 + 2 + 0.65 = 3.8; the one with a hold gives 0.5 +
  // 2 + 0.65 + 1 = 4.15. A skip moves openAt only, while toldAt keeps its place.
  const std::vector<Case> cases = {
      {"the clip, then its length and an extra wait", 2, {.extraWait = 0.65}, -1, 0.5, 2, true, 1.15, 3.8, 3.8},
      {"a skip during the clip opens play at once", 2, {}, 1.5, 0.5, 2, true, 1.15, 1.5, 3.15},
      // The monster pops in, the child skips: play opens, and the clip and the mark keep their time.
      {"a skip before the clip", 2, {}, 0.8, 0.5, 2, true, 1.15, 0.8, 3.15},
      {"a one-shot unless skipped stays silent after an early skip", 2, {.speak = {.play = Play::OneShotUnlessSkipped}}, 0.8, 0.5, 2, false, 1.15, 0.8, 3.15},
      {"no clip: the silent talk and wait", 0, {.speak = {.silentTalk = 0.5f}, .silentWait = 0.5}, -1, 0.5, 0.5f, false, 1.15, 1.65, 1.65},
      {"a hold and an explicit talk, marked at the end", 1, {.speak = {.talk = 3, .hold = 2, .seen = Seen::AtEnd}}, -1, 2.5, 3, true, 4.15, 4.15, 4.15},
      {"unmarked", 1, {.speak = {.seen = Seen::Never}}, 1.0, 0.5, 1, true, -1, 1.0, 2.15},
      {"a rest in place of the wait", 2, {}, -1, 0.5, 2, true, 1.15, 2.15, 2.15, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kit k;
    auto* owner = k.with<OpeningOwner>("Manager");
    owner->object()->add_component<eng::AudioSource>();
    k.step();
    // Both records are emptied after the first frame, so the counts below start from zero.
    eng::services().record().clear();
    eng::AudioSystem& audio = eng::audio();
    audio.clear_record();
    int leads = 0;
    kits::Opening o = c.opening;
    o.speak.letter = ActiveLetter::raa;
    if (c.clip > 0) o.speak.clip = eng::AudioClip::make("voice", c.clip);
    o.speak.atLead = [&] { ++leads; };
    if (c.rest > 0) o.rest = [owner, rest = c.rest] { return owner->Wait(rest); };
    // Copies of a signal share their state: the one kept here can skip the opening that the
    // routine holds, and told can be read after o was handed over.
    const eng::Signal skip = o.skip, told = o.told;
    owner->start_routine(owner->Open(o));
    double at = 0;
    // Advances to time t, stopping on the way at skipAt to raise the skip. The count must change
    // within raise itself, with no step in between. A t already reached does nothing.
    auto run_to = [&](double t) {
      if (c.skipAt >= 0 && at < c.skipAt && t >= c.skipAt) {
        k.run(c.skipAt - at);
        at = c.skipAt;
        EXPECT_EQ(owner->opened, 0);
        eng::Signal(skip).raise();
        EXPECT_EQ(owner->opened, 1) << "play opens inside the skip";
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
    run_to(c.talkAt + 0.7);
    EXPECT_EQ(voice_starts(audio), c.voiced ? 1 : 0);
    // Each expected moment is looked at 0.05 s before and after. Sorting is needed because the
    // clock only runs forward and the order of the three moments differs by case: a skip at 0.8
    // opens play before the mark at 1.15.
    std::vector<double> checks;
    for (double e : {c.markedAt, c.openAt, c.toldAt}) checks.insert(checks.end(), {e - 0.05, e + 0.05});
    std::sort(checks.begin(), checks.end());
    for (double t : checks) {
      // Leaves out moments the voice checks have already run past, and the negative ones of a case
      // without a mark.
      if (t <= at) continue;
      run_to(t);
      EXPECT_EQ(hub_count("SetScreenSeen"), c.markedAt >= 0 && t > c.markedAt ? 1 : 0) << "at " << t;
      EXPECT_EQ(owner->opened, t > c.openAt ? 1 : 0) << "at " << t;
      EXPECT_EQ(told.raised(), t > c.toldAt) << "at " << t;
    }
    if (c.markedAt >= 0) {
      EXPECT_EQ(hub_args("SetScreenSeen"), nlohmann::ordered_json::parse(R"(["raa"])"));
    }
    // Two more seconds show that neither the skip nor the end of the course repeats an opening, a
    // talk or a mark.
    run_to(c.toldAt + 2);
    EXPECT_EQ(owner->opened, 1);
    EXPECT_EQ(hub_count("PlayMonsterInstruction"), 1);
    EXPECT_EQ(hub_count("SetScreenSeen"), c.markedAt >= 0 ? 1 : 0);
  }
}
