// Audio on the headless clock: voice timing, delayed plays, stop rules, clamping, clips at a point,
// the playback record, the mixer's rendered samples and the clip resource kind.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <utility>

#include "engine/audio/audio.h"
#include "engine/core/resources.h"
#include "engine/core/trace.h"
#include "engine/time/time.h"
#include "support/probes.h"
#include "support/test_app.h"

using namespace eng;

namespace {

// Runs a test's code once inside the next frame's per-frame step.
class Hook : public Component {
  ENG_COMPONENT(Hook, Component)
 public:
  // One slot shared by all Hook components and living as long as the process, so Fixture empties
  // it on both ends to keep a leftover function out of the next test.
  static std::function<void()>& fn() {
    static std::function<void()> f;
    return f;
  }
  void update() override {
    // The slot is emptied before the call, so the function runs once, and it may itself set a new
    // one for a later frame.
    if (auto f = std::exchange(fn(), nullptr)) f();
  }
};

void register_types(Registry& r) {
  probes::register_probes(r);
  r.add<Hook>();
}

struct Fixture {
  TestApp t{{.types = {register_types}}};
  // Builds a scene with `sources` AudioSource components on one object, with ids from 10 upwards,
  // each holding the two-second song and not playing by itself. The Hook sits on a second object
  // with ids 2 and 3, so up to any small count the ids do not meet.
  Fixture(int sources = 1) {
    Hook::fn() = nullptr;
    t.add_resource("Audio/Song", "audio", R"({"length": 2.0})");
    t.add_resource("Audio/Ding", "audio", R"({"length": 0.5})");
    std::string comps;
    for (int i = 0; i < sources; ++i)
      comps += std::string(i ? "," : "") + R"({"id": )" + std::to_string(10 + i) +
               R"(, "type": "AudioSource", "fields": {"clip": {"asset": "Audio/Song"}, "play_on_awake": false}})";
    t.add_scene("S", probes::scene_of(R"([{"id": 1, "name": "Speaker", "components": [)" + comps +
                                      R"(]}, {"id": 2, "name": "Hook", "components": [{"id": 3, "type": "Hook"}]}])"));
    t.add_scene("Other", probes::scene_of("[]"));
    t.load("S");
  }
  ~Fixture() { Hook::fn() = nullptr; }
  // `fn` runs in the update of the next frame that is stepped.
  void next_update(std::function<void()> fn) { Hook::fn() = std::move(fn); }
  // `i` counts the AudioSource components in the order the scene lists them. It is not checked, so
  // it must be below the count given to the constructor.
  AudioSource* source(int i = 0) { return t.world().find_by_name("Speaker")->get_components<AudioSource>()[i]; }
  std::shared_ptr<AudioClip> clip(const std::string& p) { return resources().load<AudioClip>(p); }
};

// The frame in which is_playing() turns false, seen from the test between frames.
int64_t end_frame(Fixture& f, AudioSource* s) {
  while (s->is_playing() && f.t.frame() < 1000) f.t.step(1);
  // frame() is the number of the next frame to run, so the one just stepped is one less. The limit
  // of 1000 in the loop makes a voice that never ends fail a comparison instead of hanging the
  // test.
  return f.t.frame() - 1;
}

}  // namespace

TEST(Audio, VoicesEndByRealTimeAndPitch) {
  struct Case {
    float time_scale, pitch;
    int64_t ends;
  };
  // A frame lasts 1/60 s, so the two-second song takes 120 frames. Halving the time scale changes
  // nothing because voices run on real time, while pitch 2 uses up the clip twice as fast and ends
  // at 60.
  for (Case c : {Case{1, 1, 120}, Case{0.5f, 1, 120}, Case{1, 2, 60}}) {
    Fixture f;
    Time::set_time_scale(c.time_scale);
    AudioSource* s = f.source();
    s->set_pitch(c.pitch);
    f.next_update([&] { s->play(); });
    f.t.step(1);  // played in frame 0
    EXPECT_TRUE(s->is_playing());
    EXPECT_EQ(end_frame(f, s), c.ends) << "scale " << c.time_scale << " pitch " << c.pitch;
    EXPECT_EQ(audio().voice_count(), 0);
  }
}

TEST(Audio, DelayedPlayStartsLaterAndAStopCancelsIt) {
  {
    Fixture f;
    AudioSource* s = f.source();
    f.next_update([&] { s->play_delayed(1.0f); });
    f.t.step(60);  // called in frame 0; frames 0..59
    EXPECT_FALSE(s->is_playing());
    EXPECT_TRUE(s->delay_pending());
    f.t.step(1);  // frame 60
    EXPECT_TRUE(s->is_playing());
    EXPECT_EQ(audio().record().back().op, "play");
    EXPECT_EQ(audio().record().back().frame, 60);
    // A delayed play on a playing source waits silently. Made between frames, it counts from the
    // frame that just ended (60), like the game clock.
    s->play_delayed(0.5f);
    EXPECT_FALSE(s->is_playing());
    f.t.step(29);  // frames 61..89
    EXPECT_FALSE(s->is_playing());
    f.t.step(1);  // frame 90
    EXPECT_TRUE(s->is_playing());
  }
  {
    Fixture f;
    AudioSource* s = f.source();
    // Called before any frame is stepped, so it would start at frame 60. The stop comes after 30
    // frames, and the 100 that follow go well past the planned start.
    s->play_delayed(1.0f);
    f.t.step(30);
    s->stop();
    f.t.step(100);
    EXPECT_FALSE(s->is_playing());
    // Only "play" is ruled out, as the record may hold entries for other operations.
    for (const auto& r : audio().record()) EXPECT_NE(r.op, "play");
  }
}

TEST(Audio, StopSilencesOneShotsAndOneShotsDoNotCountAsPlaying) {
  Fixture f;
  AudioSource* s = f.source();
  s->play_one_shot(f.clip("Audio/Ding"));
  EXPECT_FALSE(s->is_playing());
  EXPECT_EQ(s->voice_count(), 1);
  s->play_one_shot(f.clip("Audio/Ding"), 0.5f);
  s->play();
  f.t.step(1);
  // Two one-shots plus the main voice. The one-shots sound alongside each other and the clip
  // instead of replacing anything.
  EXPECT_EQ(audio().voice_count(), 3);
  s->stop();
  f.t.step(1);
  EXPECT_EQ(audio().voice_count(), 0);

  // A later clip change does not cut a one-shot.
  s->play_one_shot(f.clip("Audio/Ding"));
  s->set_clip(f.clip("Audio/Song"));
  f.t.step(10);
  // The ding lasts 30 frames and only 10 have passed, so its voice should still be there unless
  // the clip change cut it.
  EXPECT_EQ(s->voice_count(), 1);
}

TEST(Audio, SeveralSourcesOnOneObjectInAddOrder) {
  Fixture f(2);
  f.source(1)->play();
  f.t.step(1);
  EXPECT_FALSE(f.source(0)->is_playing());
  EXPECT_TRUE(f.source(1)->is_playing());
  // Stopping a source that is silent must not reach the voice of its neighbour on the same object.
  f.source(0)->stop();
  EXPECT_TRUE(f.source(1)->is_playing());
  f.source(1)->stop();
  EXPECT_EQ(audio().voice_count(), 0);
}

TEST(Audio, ClampsAndMute) {
  Fixture f;
  AudioSource* s = f.source();
  s->set_pitch(3.5f);
  EXPECT_FLOAT_EQ(s->pitch(), 3.0f);
  s->set_pitch(0);
  EXPECT_FLOAT_EQ(s->pitch(), 0.01f);
  // Puts the pitch back for the timing check below: at 0.01 the two-second song would last 200 s,
  // or 12000 frames, far beyond the limit in end_frame.
  s->set_pitch(1);
  s->set_volume(1.2f);
  EXPECT_FLOAT_EQ(s->volume(), 1.0f);
  s->set_volume(-1);
  EXPECT_FLOAT_EQ(s->volume(), 0.0f);
  s->set_mute(true);
  f.next_update([&] { s->play(); });
  f.t.step(1);
  // A muted voice keeps its normal length: silence does not end it early or hold it back.
  EXPECT_EQ(end_frame(f, s), 120);
}

TEST(Audio, ClipAtPointOutlivesTheScene) {
  Fixture f;
  // Runs in the update of frame 0, while the scene that holds the Hook is still loaded; the scene
  // change takes effect only after that.
  f.next_update([&] { play_clip_at_point(f.clip("Audio/Ding"), {1, 2, 0}, 0.6f); });
  f.t.world().load_scene("Other");  // completes at the end of frame 0
  f.t.step(2);
  ASSERT_EQ(audio().record().size(), 1u);
  EXPECT_EQ(audio().record()[0].op, "one_shot");
  // No AudioSource plays this clip, so the record has no object name to give.
  EXPECT_EQ(audio().record()[0].source, "");
  EXPECT_FLOAT_EQ(audio().record()[0].volume, 0.6f);
  EXPECT_EQ(f.t.world().active_scene_name(), "Other");
  EXPECT_EQ(audio().voice_count(), 1);
  f.t.step(27);  // frames 2..28
  EXPECT_EQ(audio().voice_count(), 1);
  f.t.step(1);  // frame 29
  EXPECT_EQ(audio().voice_count(), 1);
  f.t.step(1);  // frame 30: 0.5 s after its start
  EXPECT_EQ(audio().voice_count(), 0);
}

TEST(Audio, RecordOfAScriptedSequence) {
  Fixture f;
  AudioSource* s = f.source();
  s->play();
  f.t.step(10);
  s->play_one_shot(f.clip("Audio/Ding"), 0.33f);
  f.t.step(10);
  s->set_volume(0.5f);
  s->stop();
  f.t.step(1);
  // Calls made between frames are recorded under the next frame to run: 0 before any step, 10
  // after ten. The stop row carries volume 0.5 because the volume was changed just before it.
  struct Row {
    int64_t frame;
    std::string op, source, clip;
    float volume;
  };
  const std::vector<Row> expected = {
      {0, "play", "Speaker", "Song", 1.0f},
      {10, "one_shot", "Speaker", "Ding", 0.33f},
      {20, "volume", "Speaker", "Song", 0.5f},
      {20, "stop", "Speaker", "Song", 0.5f},
  };
  const auto& rec = audio().record();
  ASSERT_EQ(rec.size(), expected.size());
  for (size_t i = 0; i < rec.size(); ++i) {
    EXPECT_EQ(rec[i].frame, expected[i].frame) << i;
    EXPECT_EQ(rec[i].op, expected[i].op) << i;
    EXPECT_EQ(rec[i].source, expected[i].source) << i;
    EXPECT_EQ(rec[i].clip, expected[i].clip) << i;
    EXPECT_FLOAT_EQ(rec[i].volume, expected[i].volume) << i;
  }
}

TEST(Audio, DisablingASourceStopsIt) {
  Fixture f;
  AudioSource* s = f.source();
  s->play();
  s->play_one_shot(f.clip("Audio/Ding"));
  f.t.step(1);
  s->set_enabled(false);
  // Checked without stepping a frame: disabling removes the song and the one-shot at once.
  EXPECT_EQ(audio().voice_count(), 0);
  s->play();
  EXPECT_FALSE(s->is_playing());
}

TEST(Mixer, ResamplesForPitchScalesVolumeAndLoops) {
  // A ramp at 1000 Hz rendered at 1000 Hz: pitch 2 reads every second sample.
  auto ramp = std::make_shared<SampleBuffer>();
  ramp->rate = 1000;
  ramp->channels = 1;
  for (int i = 0; i < 100; ++i) ramp->data.push_back(static_cast<float>(i) / 100.0f);

  Mixer m;
  m.start(1, ramp, 0.5f, 2.0f, false);
  // Two floats per frame, left then right, so frame k is at 2 * k and 2 * k + 1.
  std::vector<float> out(2 * 60, 0.0f);
  m.render(out.data(), 60, 1000);
  for (int k = 0; k < 50; ++k) {
    // At pitch 2, frame k reads sample 2k: frame 10 reads 0.20, and volume 0.5 makes it 0.10. The
    // mono buffer must come out the same on both sides.
    ASSERT_NEAR(out[2 * k], 0.5f * (2.0f * k) / 100.0f, 1e-6) << k;
    ASSERT_FLOAT_EQ(out[2 * k + 1], out[2 * k]);
  }
  // The 100 samples are used up after 50 frames. The remaining frames are silent, and the voice is
  // dropped within the same render call.
  for (int k = 50; k < 60; ++k) EXPECT_EQ(out[2 * k], 0.0f);
  EXPECT_EQ(m.voice_count(), 0);

  // Half pitch interpolates between samples; a loop wraps; the master volume scales everything.
  m.start(2, ramp, 1.0f, 0.5f, true);
  m.set_master(0.5f);
  std::vector<float> slow(2 * 4, 0.0f);
  m.render(slow.data(), 4, 1000);
  // Frame 1 reads position 0.5, halfway between 0 and 0.01, which gives 0.005; frame 3 reads
  // position 1.5 and gives 0.015. The master volume then halves both.
  EXPECT_NEAR(slow[2], 0.5f * 0.005f, 1e-6);
  EXPECT_NEAR(slow[6], 0.5f * 0.015f, 1e-6);
  m.set(2, 1.0f, 1.0f);
  m.set_master(1.0f);
  std::vector<float> wrap(2 * 300, 0.0f);
  m.render(wrap.data(), 300, 1000);
  EXPECT_EQ(m.voice_count(), 1);
  // Four frames at half pitch left the voice at position 2. At pitch 1 frames 100 and 200 both
  // come round to position 2 of the 100-sample loop, so they must agree.
  EXPECT_NEAR(wrap[2 * 200], wrap[2 * 100], 1e-5);

  // Sums are clamped.
  auto loud = std::make_shared<SampleBuffer>();
  loud->data.assign(10, 0.9f);
  Mixer c;
  c.start(1, loud, 1, 1, false);
  c.start(2, loud, 1, 1, false);
  std::vector<float> o(2, 0.0f);
  c.render(o.data(), 1, 44100);
  // 0.9 + 0.9 is 1.8, which is cut to 1.0.
  EXPECT_FLOAT_EQ(o[0], 1.0f);
}

TEST(Mixer, SourceVoicesFollowLiveVolumeAndPitch) {
  Fixture f;
  auto dc = std::make_shared<SampleBuffer>();
  dc->rate = 44100;
  dc->channels = 2;
  // One second of a constant level in stereo. Every sample is the same, so the output depends on
  // the volume alone and not on how far the voice has moved.
  dc->data.assign(2 * 44100, 0.8f);
  AudioSource* s = f.source();
  // The fixture's own clips carry no samples when headless, so this test needs one that does.
  s->set_clip(AudioClip::make("Tone", 1.0f, dc));
  s->set_volume(0.5f);
  s->play();
  std::vector<float> out(2, 0.0f);
  // No frame is stepped in this test: the volume and mute setters have to reach the playing voice
  // directly. 0.8 times 0.5 gives 0.4, and 0.8 times 0.25 gives 0.2 further down.
  audio().mixer().render(out.data(), 1, 44100);
  EXPECT_NEAR(out[0], 0.4f, 1e-6);
  s->set_volume(0.25f);
  // Cleared before each render so that a value from the previous one cannot pass for a new result.
  out.assign(2, 0.0f);
  audio().mixer().render(out.data(), 1, 44100);
  EXPECT_NEAR(out[0], 0.2f, 1e-6);
  s->set_mute(true);
  out.assign(2, 0.0f);
  audio().mixer().render(out.data(), 1, 44100);
  EXPECT_EQ(out[0], 0.0f);
  s->stop();
  EXPECT_EQ(audio().mixer().voice_count(), 0);
}

TEST(AudioClipResource, KindCheckAndDescriptor) {
  Fixture f;
  f.t.add_resource("Prefabs/Thing", "prefab", R"({"objects": [{"id": 1, "name": "Thing"}]})");
  // Asking for a resource as the wrong type gives null and a log line, not an exception.
  EXPECT_EQ(resources().load<AudioClip>("Prefabs/Thing"), nullptr);
  EXPECT_TRUE(f.t.log().contains("Resource Prefabs/Thing is not a AudioClip"));
  // This descriptor names a file but declares no length, and loading it gives null.
  f.t.add_resource("Audio/Bad", "audio", R"({"file": "x.wav"})");
  EXPECT_EQ(resources().load<AudioClip>("Audio/Bad"), nullptr);
  auto song = f.clip("Audio/Song");
  ASSERT_NE(song, nullptr);
  EXPECT_FLOAT_EQ(song->length(), 2.0f);
  EXPECT_EQ(song->name(), "Song");
  EXPECT_EQ(song->samples(), nullptr);  // headless: silent with its declared length
}

TEST(Audio, TraceLines) {
  Fixture f;
  const std::string file = f.t.data_dir() + "/trace.jsonl";
  // Opened after the scene has loaded, so the file holds only what the calls below write.
  ASSERT_TRUE(trace().open(file));
  AudioSource* s = f.source();
  s->play_delayed(0.1f);
  s->play();
  s->play_one_shot(f.clip("Audio/Ding"));
  s->set_volume(0.3f);  // recorded, not traced
  s->stop();
  // Closed before reading so that every line has reached the file.
  trace().close();
  std::ifstream in(file);
  std::vector<nlohmann::json> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  const std::vector<std::string> ops = {"delayed", "play", "one_shot", "stop"};
  // Five calls but four lines: this count is what shows that the volume change left none.
  ASSERT_EQ(lines.size(), ops.size());
  for (size_t i = 0; i < ops.size(); ++i) {
    EXPECT_EQ(lines[i]["kind"], "audio");
    EXPECT_EQ(lines[i]["op"], ops[i]);
    EXPECT_EQ(lines[i]["source"], "Speaker");
  }
  // A one-shot is traced under the clip it was given, the stop under the clip set on the source.
  EXPECT_EQ(lines[2]["clip"], "Ding");
  EXPECT_EQ(lines[3]["clip"], "Song");
}
