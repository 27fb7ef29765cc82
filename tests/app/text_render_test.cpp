// Arabic as the window draws it, read back from a headless screenshot: a shadda sits on its letter
// (the word keeps the width it has without it), in a label and in text typed into a field; the
// parents' gate line reads, from the right, the phrase, the sum, then the question mark; a wrapped
// text too long for its rectangle is drawn smaller, inside it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/sdl/sdl_platform.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "framework/GlobalManager.h"
#include "framework/panels/ForceUpdatePopUp.h"
#include "framework/panels/InfoPanel.h"
#include "framework/panels/ParentsOnlyQuestion.h"
#include "framework/panels/RegistrationPanel.h"
#include "framework/panels/SponsorsPanel.h"
#include "game/game_registry.h"
#include "support/command.h"
#include "support/screen_box.h"
#include "support/test_app.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kW = 1920, kH = 1080;

// A text on the overlay canvas (1 unit a pixel, origin at the screen's centre).
json text(int id, const std::string& s, float x, float y, float w, float h, int size, const char* align) {
  return {{"id", id},
          {"name", "T" + std::to_string(id)},
          {"parent", 100},
          {"rect", {{"pos", {x, y}}, {"size", {w, h}}}},
          {"components",
           {{{"id", id + 1},
             {"type", "Text"},
             {"fields", {{"text", s}, {"font_size", size}, {"color", {1, 1, 1, 1}}, {"alignment", align},
                         {"raycast_target", false}}}}}}};
}

// Rows of the picture, each a band of screen rows holding one text.
struct Band {
  int y0, y1;  // SDL rows, y down
};
Band band(float y, float h) { return {static_cast<int>(kH / 2 - (y + h / 2)), static_cast<int>(kH / 2 - (y - h / 2))}; }

struct Picture {
  SDL_Surface* s = nullptr;
  ~Picture() {
    if (s) SDL_FreeSurface(s);
  }
  bool ink(int x, int y) const {
    const uint32_t p = static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    return ((p >> 8) & 255) > 100;  // white text on black
  }
  // Ink pixels per column within the band.
  std::vector<int> profile(Band b) const {
    std::vector<int> c(kW, 0);
    for (int y = std::max(0, b.y0); y < std::min(kH, b.y1); ++y)
      for (int x = 0; x < kW; ++x) c[static_cast<size_t>(x)] += ink(x, y);
    return c;
  }
};

// First and last inked column (-1, -1 when none).
std::pair<int, int> extent(const std::vector<int>& c) {
  int a = -1, b = -1;
  for (int x = 0; x < kW; ++x)
    if (c[static_cast<size_t>(x)] > 0) {
      if (a < 0) a = x;
      b = x;
    }
  return {a, b};
}

}  // namespace

TEST(TextRender, MarksJoinTheirLettersTheGateLineReadsInOrderAndLongTextFits) {
  const fs::path dir = fs::temp_directory_path() / ("text-render-" + std::to_string(::getpid()));
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json") << R"({"scenes": ["Texts"], "data_dir_name": "engine-render-test",
    "default_font": {"name": "Amiri", "files": ["/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf",
                                               "/usr/share/fonts/truetype/fonts-hosny-amiri/Amiri-Regular.ttf"]},
    "tags": ["Untagged", "MainCamera"], "reference_resolution": [1920, 1080]})";
  const std::string line = ParentsOnlyQuestion::QuestionLine(3, 4);
  const std::string mark = ParentsOnlyQuestion::kQuestionMark;
  ASSERT_EQ(line.substr(line.size() - mark.size()), mark);  // the mark ends the logical line
  const std::string no_mark = line.substr(0, line.size() - mark.size());
  const std::string phrase = std::string(ParentsOnlyQuestion::kPhrase).substr(0, std::string(ParentsOnlyQuestion::kPhrase).size() - mark.size());
  const std::string long_text =
      "يعلّم التطبيق الأطفال حروف الهجاء الثمانية والعشرين على خمس جزر، ويُحفظ تقدّم الطفل على هذا الجهاز، "
      "ويستطيع الأهل إنشاء حساب ومتابعة التقدم.";
  json objects = json::array();
  objects.push_back({{"id", 1}, {"name", "Main Camera"}, {"tag", "MainCamera"}, {"transform", {{"p", {0, 0, -10}}}},
                     {"components", {{{"id", 2}, {"type", "Camera"}, {"fields", {{"background", {0, 0, 0, 1}}}}}}}});
  objects.push_back({{"id", 100}, {"name", "Overlay"}, {"rect", json::object()},
                     {"components", {{{"id", 101}, {"type", "Canvas"}}}}});
  objects.push_back(text(10, "تقدّم", 0, 440, 600, 130, 90, "MiddleCenter"));
  objects.push_back(text(20, "تقدم", 0, 300, 600, 130, 90, "MiddleCenter"));
  // A field to type into: its text element shows what is typed, as it is.
  objects.push_back({{"id", 30}, {"name", "Field"}, {"parent", 100}, {"rect", {{"pos", {0, 160}}, {"size", {600, 130}}}},
                     {"components", {{{"id", 31}, {"type", "Image"}, {"fields", {{"color", {0, 0, 0, 1}}}}},
                                     {{"id", 32}, {"type", "InputField"}, {"fields", {{"text_component", {{"ref", 36}}}}}}}}});
  json typed = text(35, "", 0, 0, 600, 130, 90, "MiddleCenter");
  typed["parent"] = 30;
  objects.push_back(typed);
  objects.push_back(text(40, line, 200, 10, 1400, 120, 70, "MiddleRight"));
  objects.push_back(text(50, no_mark, 200, -130, 1400, 120, 70, "MiddleRight"));
  objects.push_back(text(60, phrase, 200, -270, 1400, 120, 70, "MiddleRight"));
  objects.push_back(text(70, long_text, 0, -440, 700, 160, 44, "MiddleCenter"));
  std::ofstream(dir / "scenes" / "Texts.json") << json{{"format", 1}, {"objects", objects}}.dump();
  std::ofstream(dir / "type.txt") << "10 tap 960 700\n+0.2 text تقدّم\n";

  const fs::path png = dir / "texts.png";
  const auto r = support::run_command(std::string(ENG_GAME_EXE) + " --content " + dir.string() +
                                      " --store :memory: --headless --scene Texts --screen 1920x1080 --seconds 1" +
                                      " --input " + (dir / "type.txt").string() + " --screenshot 0.8:" + png.string() +
                                      " --data-dir " + (dir / "data").string() + " 2>&1");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_EQ(r.out.find("does not fit"), std::string::npos) << r.out;
  Picture pic;
  {
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError() << "\n" << r.out;
    pic.s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
  }

  // The shadda adds no width: it sits over its letter, as a label and as typed text.
  const Band a = band(440, 130), b = band(300, 130), typed_band = band(160, 130);
  const auto pa = pic.profile(a), pb = pic.profile(b), pt = pic.profile(typed_band);
  const auto [a0, a1] = extent(pa);
  const auto [b0, b1] = extent(pb);
  const auto [t0, t1] = extent(pt);
  ASSERT_GE(b0, 0);
  EXPECT_NEAR(a1 - a0, b1 - b0, 2) << "the word with its shadda is as wide as without";
  EXPECT_NEAR(t1 - t0, b1 - b0, 2) << "typed, too";
  // The mark's ink (what the word with it has more) lies over the word, in its upper half.
  const int dx = a0 - b0;
  int extra = 0, extra_outside = 0, extra_low = 0;
  long extra_x = 0;
  for (int y = a.y0; y < a.y1; ++y)
    for (int x = std::max(0, -dx); x < std::min(kW, kW - dx); ++x) {
      if (!pic.ink(x, y) || pic.ink(x - dx, y - a.y0 + b.y0)) continue;
      ++extra;
      extra_x += x - dx;
      if (x < b0 + dx || x > b1 + dx) ++extra_outside;
      if (y > (a.y0 + a.y1) / 2) ++extra_low;
    }
  EXPECT_GT(extra, 30);
  EXPECT_EQ(extra_outside, 0);
  EXPECT_LT(extra_low, extra / 5);
  // Over its own letter: the dal does not join the meem after it, so the unmarked word is the meem
  // on the left, a gap, then the joined ta-qaf-dal, the dal leftmost. The mark stands right of the
  // gap, over that group's left half.
  int g0 = b0;
  while (g0 <= b1 && pb[static_cast<size_t>(g0)] > 0) ++g0;
  int g1 = g0;
  while (g1 <= b1 && pb[static_cast<size_t>(g1)] == 0) ++g1;
  ASSERT_LT(g1, b1) << "no gap after the meem";
  const double mark_x = extra > 0 ? static_cast<double>(extra_x) / extra : -1;
  EXPECT_GT(mark_x, g1) << "the mark is not over the meem";
  EXPECT_LT(mark_x, g1 + (b1 - g1) / 2.0) << "the mark stands over the dal, left of the qaf and the ta";

  // The gate line, right-aligned with its prefixes: the phrase stands rightmost, the sum to its
  // left, the mark at the left end.
  const auto pl = pic.profile(band(10, 120)), pn = pic.profile(band(-130, 120)), pp = pic.profile(band(-270, 120));
  const auto [l0, l1] = extent(pl);
  const auto [n0, n1] = extent(pn);
  const auto [p0, p1] = extent(pp);
  ASSERT_GE(p0, 0);
  EXPECT_EQ(l1, n1);
  EXPECT_EQ(n1, p1);
  EXPECT_LT(l0, n0 - 10) << "the mark stands left of the sum";
  EXPECT_LT(n0, p0 - 10) << "the sum stands left of the phrase";
  int differ_line = 0, differ_sum = 0;
  for (int x = n0; x <= n1; ++x) differ_line += pl[static_cast<size_t>(x)] != pn[static_cast<size_t>(x)];
  for (int x = p0; x <= p1; ++x) differ_sum += pn[static_cast<size_t>(x)] != pp[static_cast<size_t>(x)];
  EXPECT_LE(differ_line, 2) << "right of the mark, the line is the line without it";
  EXPECT_LE(differ_sum, 2) << "right of the sum, the phrase alone";

  // The long text: several lines, every one inside its rectangle.
  const Band g = band(-440, 160);
  int outside = 0, inside = 0;
  for (int y = g.y0 - 15; y < kH; ++y)  // the row above ends well before
    for (int x = 0; x < kW; ++x) {
      if (!pic.ink(x, y)) continue;
      const bool in = y >= g.y0 && y < g.y1 && x >= kW / 2 - 350 && x < kW / 2 + 350;
      (in ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 2000);
  EXPECT_EQ(outside, 0);
  if (!HasFailure()) fs::remove_all(dir);
}

TEST(TextRender, EveryPanelTextFitsItsBoxAtEachAspect) {
  // The painter draws each panel at 4:3, 16:9 and 21:9: no text needs more than its rectangle
  // (it would say so), and every rectangle lies inside its panel's box, which lies on the screen.
  eng::install_sdl_backend(false);
  struct Open {
    const char* name;
    std::function<void(GlobalManager&)> open;
    std::function<eng::Object*(GlobalManager&)> root;
  } panels[] = {
      {"gate", [](GlobalManager& g) { g.OnInfoButtonClicked(); },
       [](GlobalManager& g) { return g.GetParentsPanelReference()->object(); }},
      {"info", [](GlobalManager& g) { g.OnPassedParentalGate(); },
       [](GlobalManager& g) { return g.GetInfoPanelReference()->object(); }},
      {"sponsors", [](GlobalManager& g) { g.OpenSponsorsPopUp(); },
       [](GlobalManager& g) { return g.GetSponsorsPanelReference()->object(); }},
      // With the phone field focused and a refused number, so its error line shows too.
      {"sign-up",
       [](GlobalManager& g) {
         g.OnCreateAccountClicked();
         RegistrationPanel* p = g.GetRegistrationPanelReference();
         p->PhoneNum.get()->set_text("+9665");
         p->Select();
         p->PhoneNum.get()->select();
       },
       [](GlobalManager& g) { return g.GetRegistrationPanelReference()->object(); }},
      {"update", [](GlobalManager& g) { g.GetForceUpdateController()->PopIn(0.4f); },
       [](GlobalManager& g) { return g.GetForceUpdateController()->object(); }},
  };
  const fs::path dir = fs::temp_directory_path() / ("panel-texts-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{1920, 1080}, std::pair{2560, 1080}})
    for (const Open& p : panels) {
      const std::string what = std::string(p.name) + " at " + std::to_string(w) + "x" + std::to_string(h);
      eng::TestApp t({.screen_w = w, .screen_h = h, .types = {register_game_types}});
      ASSERT_TRUE(t.load("SplashScreen").ok);
      t.step(2);
      GlobalManager* g = GlobalManager::Instance();
      ASSERT_TRUE(g);
      p.open(*g);
      t.run_seconds(1.2);
      const fs::path png = dir / (std::string(p.name) + ".png");
      ASSERT_TRUE(t.app().platform().screenshot(png.string())) << what;
      EXPECT_FALSE(t.log().contains("does not fit")) << what;
      eng::Object* root = p.root(*g);
      eng::Transform* bt = root->transform().find_child("Box");
      eng::Object* box = bt ? bt->object() : nullptr;
      ASSERT_TRUE(box) << what;
      const support::ScreenBox b = support::screen_box(*box);
      EXPECT_GE(b.x0, 0) << what;
      EXPECT_GE(b.y0, 0) << what;
      EXPECT_LE(b.x1, w) << what;
      EXPECT_LE(b.y1, h) << what;
      for (eng::Text* text : root->get_components_in_children<eng::Text>()) {
        if (!text->is_active_and_enabled() || text->text.empty() || text->color.a <= 0) continue;
        const support::ScreenBox r = support::screen_box(*text->object());
        EXPECT_TRUE(r.x0 >= b.x0 - 0.5f && r.y0 >= b.y0 - 0.5f && r.x1 <= b.x1 + 0.5f && r.y1 <= b.y1 + 0.5f)
            << what << ": " << text->object()->path() << " lies outside the box";
      }
    }
  fs::remove_all(dir);
}
