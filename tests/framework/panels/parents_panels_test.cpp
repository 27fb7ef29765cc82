// The parents' gate, the information and sponsors panels and the small pop-ups, on the real
// persistent root and the panels' own content, on the headless clock.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "engine/services/services.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/graphics.h"
#include "engine/ui/selectable.h"
#include "framework/GlobalManager.h"
#include "framework/DatabaseController.h"
#include "framework/panels/ForceUpdatePopUp.h"
#include "framework/panels/InfoPanel.h"
#include "framework/panels/ParentsOnlyQuestion.h"
#include "framework/panels/RegistrationPanel.h"
#include "framework/panels/RuntimePopUpsHolder.h"
#include "framework/panels/SponsorsPanel.h"
#include "framework/PermanentPrefsController.h"
#include "framework/panels/GameEndScreen.h"
#include "framework/panels/InfoPanel.h"
#include "framework/panels/ParentsOnlyQuestion.h"
#include "framework/panels/ShowNotification.h"
#include "framework/panels/SponsorsPanel.h"
#include "game/game_registry.h"
#include "support/test_app.h"

using namespace eng;
using UI = PermanentPrefsController::UserInfo;

namespace {

// Brings up the splash scene, which creates the GlobalManager, and keeps a bare pointer to it. The
// app in t owns what g points at, so g is good only as long as t. Each test builds its own Root
// and so starts with a new app.
struct Root {
  TestApp t{{.types = {register_game_types}}};
  GlobalManager* g = nullptr;
  Root() {
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow. A failed load is therefore reported, but the constructor still goes on.
    EXPECT_TRUE(t.load("SplashScreen").ok);
    g = GlobalManager::Instance();
    EXPECT_TRUE(g);
    t.step(2);
  }
  // Goes through the manager's handler for the info button, then gives the gate one frame. The
  // reference may be null if the gate did not come up, so callers assert it before use.
  ParentsOnlyQuestion* OpenGate() {
    g->OnInfoButtonClicked();
    t.step(1);
    return g->GetParentsPanelReference();
  }
  // Relies on the label being a direct child of the object with the Button. With another level
  // between them get_component would look on the wrong object.
  static Button* ButtonOf(const Handle<Text>& label) {
    return label.get()->transform().parent()->object()->get_component<Button>();
  }
};

// Every shaped label value a question can show, back to its number.
std::map<std::string, int> LabelValues() {
  std::map<std::string, int> m;
  // Answers run from 2 to 16 and a label lies at most 3 away, so -1 to 19 can occur; the map
  // starts a little lower, at -3.
  for (int v = -3; v <= 19; ++v) m[shape_arabic(std::to_string(v), true, true)] = v;
  return m;
}

// Reads the labels in the order of TextAnswers, so index i here is also the index of the button to
// press.
std::vector<int> Labels(ParentsOnlyQuestion& q) {
  static const std::map<std::string, int> values = LabelValues();
  std::vector<int> out;
  for (const auto& h : q.TextAnswers) {
    auto it = values.find(h.get()->text);
    // An unreadable label becomes 1000, which is at least 984 away from an answer of 2 to 16, so
    // the distance check of the question test fails on it instead of passing it over.
    out.push_back(it == values.end() ? 1000 : it->second);
  }
  return out;
}

// The a and b of the shown line, or {0, 0} when it is no question line shaped once.
std::pair<int, int> Terms(const ParentsOnlyQuestion& q) {
  // Tries the 64 pairs and compares the whole line, so the order counts: 3+4 and 4+3 are different
  // lines.
  for (int a = 1; a <= 8; ++a)
    for (int b = 1; b <= 8; ++b)
      if (q.TextQuestion.get()->text == ParentsOnlyQuestion::QuestionLine(a, b)) return {a, b};
  return {0, 0};
}

// Invokes the click directly, without pointer or raycast. The return ends the loop after one
// press, which matters because that press may renew the question and leave v out of date.
void PressWrong(ParentsOnlyQuestion& q) {
  const std::vector<int> v = Labels(q);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] != q.Answer) return Root::ButtonOf(q.TextAnswers[i])->on_click.invoke();
}

// If no label shows the answer nothing is pressed, and the caller notices only through its next
// checks.
void PressRight(ParentsOnlyQuestion& q) {
  const std::vector<int> v = Labels(q);
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == q.Answer) return Root::ButtonOf(q.TextAnswers[i])->on_click.invoke();
}

}  // namespace

// Each round checks the question on show and then replaces it by three wrong presses, with no
// frame in between, so the renewal has to happen inside the third press.
TEST(ParentsGate, ThousandQuestionsKeepTheirRules) {
  Root r;
  ParentsOnlyQuestion* q = r.OpenGate();
  ASSERT_TRUE(q);
  ASSERT_EQ(q->TextAnswers.size(), 4u);
  EXPECT_FALSE(q->FirstTime);
  std::set<int> sums;
  // The sums 2 and 16 have a single pair each, 1+1 and 8+8, so a much shorter loop could miss one
  // by chance and fail the count at the end.
  for (int n = 0; n < 1000; ++n) {
    const auto [a, b] = Terms(*q);
    ASSERT_NE(a, 0) << "question " << n << " is not the raw phrase and sum shaped once";
    EXPECT_EQ(a + b, q->Answer);
    EXPECT_GE(q->Answer, 2);
    EXPECT_LE(q->Answer, 16);
    sums.insert(q->Answer);
    const std::vector<int> v = Labels(*q);
    int right = 0;
    for (size_t i = 0; i < v.size(); ++i) {
      // For an answer of 2 the labels may be -1, 1, 2, 3, 4 or 5; 0 lies in that range too but is
      // ruled out by the next check.
      EXPECT_LE(std::abs(v[i] - q->Answer), 3) << n;
      EXPECT_NE(v[i], 0) << n;
      right += v[i] == q->Answer;
      // Only neighbours have to differ. With the answer 6 the labels 5, 7, 5, 6 pass, while 5, 5,
      // 7, 6 do not.
      if (i > 0) {
        EXPECT_NE(v[i], v[i - 1]) << n;
      }
    }
    EXPECT_EQ(right, 1) << n;
    EXPECT_EQ(q->IncorrectAnswerCount, 0);
    for (int k = 0; k < 3; ++k) PressWrong(*q);
  }
  EXPECT_EQ(sums.size(), 15u);  // every sum 2..16 occurs
}

TEST(ParentsGate, FirstAndLaterLinesAreShapedOnceAlike) {
  // The stored phrase with the sum set in before its closing mark, digits Arabic-Indic: read from
  // the right, the phrase, the sum and the mark at the end. The same a and b give the same line
  // whether first or later.
  const std::string once = ParentsOnlyQuestion::QuestionLine(3, 4);
  EXPECT_EQ(once, " ما هو ناتج ٣+٤؟");
  EXPECT_EQ(once, shape_arabic(once, true, true));
  Root r;
  ParentsOnlyQuestion* q = r.OpenGate();
  ASSERT_TRUE(q);
  std::set<std::pair<int, int>> seen;
  // The opening line goes in before the loop, so it is checked like the fifty that follow. One
  // unrecognised line is enough to leave {0, 0} in the set.
  seen.insert(Terms(*q));
  for (int n = 0; n < 50; ++n) {
    for (int k = 0; k < 3; ++k) PressWrong(*q);
    seen.insert(Terms(*q));
  }
  EXPECT_EQ(seen.count({0, 0}), 0u);
}

// Follows the count of wrong presses: two shake the gate and keep the question, the third renews
// it and sets the count back to 0, and a right press after two more wrong ones is still accepted.
TEST(ParentsGate, WrongPressesShakeThenRenewAndTheRightOneOpensTheInfoPanel) {
  Root r;
  ParentsOnlyQuestion* q = r.OpenGate();
  ASSERT_TRUE(q);
  r.t.step(30);
  const Vec3 home = q->transform().local_position();
  PressWrong(*q);
  r.t.step(10);
  EXPECT_NE(q->transform().local_position().x, home.x);  // shaking along x
  EXPECT_EQ(q->transform().local_position().y, home.y);
  // Pressed while the first shake is still under way. The resting place must survive that: a
  // second shake that took the displaced x for its home would end beside the exact value expected
  // below.
  PressWrong(*q);
  EXPECT_EQ(r.t.log().count("Incorrect Answer"), 2);
  EXPECT_EQ(q->IncorrectAnswerCount, 2);
  r.t.run_seconds(1.3);
  EXPECT_EQ(q->transform().local_position().x, home.x);  // back where it stood
  const std::string line = q->TextQuestion.get()->text;
  const std::vector<int> before = Labels(*q);
  PressWrong(*q);
  EXPECT_EQ(q->IncorrectAnswerCount, 0);
  // A renewed question may by chance repeat the line or the labels, so a change in one of the two
  // is enough.
  EXPECT_TRUE(Labels(*q) != before || q->TextQuestion.get()->text != line);

  PressWrong(*q);
  PressWrong(*q);
  PressRight(*q);
  // The gate goes away between 0.45 and 0.55 s after the right press, not at once.
  r.t.run_seconds(0.45);
  EXPECT_TRUE(q->object()->active_self());
  r.t.run_seconds(0.1);
  EXPECT_FALSE(q->object()->active_self());
  InfoPanel* info = r.g->GetInfoPanelReference();
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->object()->active_in_hierarchy());
  // The flag stays up although the gate has closed, because the info panel has taken its place.
  EXPECT_TRUE(r.g->popUpActiveInScreen);
  EXPECT_EQ(q->TextQuestion.get()->text, "");  // emptied when the gate went away
}

TEST(ParentsGate, CloseClearsThePopUpFlagAndDeactivates) {
  Root r;
  ParentsOnlyQuestion* q = r.OpenGate();
  ASSERT_TRUE(q);
  EXPECT_TRUE(r.g->popUpActiveInScreen);
  r.t.run_seconds(0.5);
  q->Close();
  // The flag falls within the call, before the gate is switched off. The second look, after half a
  // second, makes sure the end of the closing does not raise it again.
  EXPECT_FALSE(r.g->popUpActiveInScreen);
  r.t.run_seconds(0.5);
  EXPECT_FALSE(q->object()->active_self());
  EXPECT_FALSE(r.g->popUpActiveInScreen);
}

TEST(InfoPanels, CreateAccountOnlyForAnUnregisteredParent) {
  for (bool registered : {false, true}) {
    Root r;
    // Must come after Root, which brings up the app, and before the panel opens, since the
    // button's state is read right after the opening without a frame between.
    if (registered) UI::RegisterUser();
    r.g->OnPassedParentalGate();
    InfoPanel* info = r.g->GetInfoPanelReference();
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->RegisterAccount.get());
    EXPECT_EQ(info->RegisterAccount.get()->interactable, !registered);
    if (registered) continue;
    r.t.run_seconds(0.5);
    info->OnCreateAccountSelected();
    r.t.run_seconds(0.5);
    EXPECT_FALSE(info->object()->active_self());
    EXPECT_TRUE(r.g->popUpActiveInScreen);
    ASSERT_TRUE(r.g->GetRegistrationPanelReference());
    EXPECT_TRUE(r.g->GetRegistrationPanelReference()->object()->active_in_hierarchy());
  }
}

TEST(InfoPanels, SponsorsOverTheInfoPanelAndBack) {
  Root r;
  r.g->OnPassedParentalGate();
  InfoPanel* info = r.g->GetInfoPanelReference();
  r.t.run_seconds(0.5);
  info->OnSponsersButtonClicked();
  r.t.run_seconds(0.5);
  SponsorsPanel* sp = r.g->GetSponsorsPanelReference();
  ASSERT_TRUE(sp);
  EXPECT_TRUE(info->object()->active_self());  // closed but kept active
  // While the sponsors are shown the info panel is hidden by its scale of 0, so its active flag
  // alone does not tell whether it can be seen.
  EXPECT_EQ(info->transform().local_scale().x, 0);
  EXPECT_TRUE(sp->object()->active_self());
  EXPECT_TRUE(r.g->popUpActiveInScreen);
  sp->CloseScreen();
  r.t.run_seconds(0.5);
  EXPECT_FALSE(sp->object()->active_self());
  EXPECT_FALSE(r.g->popUpActiveInScreen);
}

TEST(InfoPanels, RateOpensTheStorePageAndCloses) {
  Root r;
  r.g->OnPassedParentalGate();
  InfoPanel* info = r.g->GetInfoPanelReference();
  r.t.run_seconds(0.5);
  // Drops what the start-up may have recorded, so the single call counted below belongs to the
  // button.
  services().device().clear_calls();
  info->OnRateAppSelected();
  ASSERT_EQ(services().device().calls().size(), 1u);
  EXPECT_EQ(services().device().calls()[0].call, "open_url");
  EXPECT_EQ(services().device().calls()[0].args, std::vector<std::string>{"https://alphabet-islands.example/store"});
  r.t.run_seconds(0.5);
  EXPECT_FALSE(info->object()->active_self());
  EXPECT_FALSE(r.g->popUpActiveInScreen);
}

namespace {

// A message pop-up and an end-of-game bar under the persistent root; no scene of the game has them.
constexpr const char* kSmallPopUps = R"({"format":1,"objects":[
 {"id":"Canvas","name":"Canvas","rect":{},"components":[{"id":"Canvas#Canvas","type":"Canvas","fields":{}}]},
 {"id":"Canvas/Note","name":"Note","parent":"Canvas","rect":{},"components":[
   {"id":"Canvas/Note#ShowNotification","type":"ShowNotification","fields":{
     "txtMsg":{"ref":"Canvas/Note/Msg#Text"},"btnClose":{"ref":"Canvas/Note/Close#Button"}}}]},
 {"id":"Canvas/Note/Msg","name":"Msg","parent":"Canvas/Note","rect":{},"components":[
   {"id":"Canvas/Note/Msg#Text","type":"Text","fields":{}}]},
 {"id":"Canvas/Note/Close","name":"Close","parent":"Canvas/Note","active":false,"rect":{},"components":[
   {"id":"Canvas/Note/Close#Button","type":"Button","fields":{}}]},
 {"id":"Canvas/Note/Close/Label","name":"Label","parent":"Canvas/Note/Close","rect":{},"components":[
   {"id":"Canvas/Note/Close/Label#Text","type":"Text","fields":{"text":"إغلاق"}}]},
 {"id":"Canvas/Bar","name":"Bar","parent":"Canvas","rect":{},"components":[
   {"id":"Canvas/Bar#GameEndScreen","type":"GameEndScreen","fields":{}}]}
]})";

}  // namespace

TEST(SmallPopUps, NotificationShowsAfterItsDelayAndClearsTheFlagLater) {
  Root r;
  r.t.add_scene("Small", kSmallPopUps);
  ASSERT_TRUE(r.t.load("Small").ok);
  r.t.step(1);
  auto* n = r.t.world().find_first<ShowNotification>();
  ASSERT_TRUE(n);
  // The argument true includes inactive objects; the Close button starts inactive in the scene,
  // and its label would not be found otherwise.
  Text* close_label = n->btnClose.get()->object()->get_component_in_children<Text>(true);
  EXPECT_EQ(close_label->text, shape_arabic("إغلاق", true, true));
  // Switched off by hand so that its later appearance can be seen. The delay must therefore run
  // while the notification itself is inactive.
  n->object()->set_active(false);
  n->showNotification("مرحبا");
  EXPECT_TRUE(r.g->popUpActiveInScreen);
  EXPECT_TRUE(n->btnClose.get()->object()->active_self());
  r.t.run_seconds(0.35);
  EXPECT_FALSE(n->object()->active_self());
  r.t.run_seconds(0.1);
  EXPECT_TRUE(n->object()->active_self());
  EXPECT_EQ(n->txtMsg.get()->text, shape_arabic("مرحبا", true, true));
  // Closing hides the notification at once, but the flag falls only between 0.35 and 0.45 s later.
  n->btnClose.get()->on_click.invoke();
  EXPECT_FALSE(n->object()->active_self());
  r.t.run_seconds(0.35);
  EXPECT_TRUE(r.g->popUpActiveInScreen);
  r.t.run_seconds(0.1);
  EXPECT_FALSE(r.g->popUpActiveInScreen);
}

TEST(SmallPopUps, EndBarReplaysTheSceneAndHidesItself) {
  Root r;
  r.t.add_scene("Small", kSmallPopUps);
  ASSERT_TRUE(r.t.load("Small").ok);
  r.t.step(1);
  std::vector<std::string> loads;
  // Joined after the first load, so the list holds just the load made by the replay.
  r.t.world().scene_loaded.add([&](const std::string& s, int) { loads.push_back(s); });
  auto* bar = r.t.world().find_first<GameEndScreen>();
  ASSERT_TRUE(bar);
  bar->OnReplayClicked();
  // The bar can still be read here because the scene is replaced during the following frames;
  // after them the pointer must not be used.
  EXPECT_FALSE(bar->object()->active_self());
  r.t.step(2);
  EXPECT_EQ(loads, std::vector<std::string>{"Small"});
}

TEST(InfoPanels, AStorePageThatIsNoUsableAddressIsRefusedWithOneWarning) {
  // Checked by its prefix alone, such an address reached the platform's opener.
  for (const char* url : {"https://alphabet-islands.example/store\nrm -rf", "https:///store", "https://bad host/",
                          "https://user:pw@/store", "https://example.org:99999/", "javascript:alert(1)",
                          "https://-x.example/store", "https://alphabet-islands.example/st\xc3\xb6re"}) {
    Root r;
    // Changed after the splash scene has loaded, so the test also needs the setting to be read
    // later than start-up.
    r.t.app().config_mut().settings["store_page_url"] = url;
    r.g->OnPassedParentalGate();
    InfoPanel* info = r.g->GetInfoPanelReference();
    r.t.run_seconds(0.5);
    services().device().clear_calls();
    info->OnRateAppSelected();
    r.t.run_seconds(0.5);
    // Opens the panel a second time for a second press; the count of 1 below shows that the
    // warning is not repeated.
    r.g->OnPassedParentalGate();
    r.t.run_seconds(0.5);
    info->OnRateAppSelected();
    EXPECT_TRUE(services().device().calls().empty()) << url;
    EXPECT_EQ(r.t.log().count("Setting store_page_url is not a usable http or https address; the store page is not opened"), 1)
        << url;
    for (const std::string& line : r.t.log().texts()) EXPECT_EQ(line.find("pw@"), std::string::npos) << line;
  }
}
