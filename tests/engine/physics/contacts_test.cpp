// Contacts: the reporting rule and overlap pass, exit rules, dispatch order, destruction in handlers.
#include "physics_fixture.h"

using namespace eng;
using phys::count;
using phys::journal;
using phys::Scene2D;
using phys::texts;

namespace {

// Builds small physics scenes, lets them run, and reads the journal that recorder components write
// to check which contact events arrive, in which step and in what order. Entries read as receiver,
// event and partner, such as "s.tenter Box", where a leading t marks a trigger and a leading c a
// solid collision. Changes to transforms, colliders and objects are made between runs, and their
// events appear only once the next step or frame has run. The counts cover everything since the
// scene began or the journal was last cleared.
enum class Side { None, Static, Kinematic, Dynamic };

// Side::None adds no RigidBody and returns null, leaving a bare collider. The dynamic body has
// gravity scale 0, so it doesn't fall away from where the test puts it.
RigidBody* add_side(Scene2D& s, Object* o, Side side) {
  switch (side) {
    case Side::None: return nullptr;
    case Side::Static: return s.body(o, BodyType::Static);
    case Side::Kinematic: return s.body(o, BodyType::Kinematic);
    case Side::Dynamic: return s.body(o, BodyType::Dynamic, 0);
  }
  return nullptr;
}

// Returns the first entry whose text matches exactly, or null. The pointer goes into the journal
// itself, so it must not be kept past a clear().
const phys::Entry* find(const std::string& text) {
  for (auto& e : journal())
    if (e.text == text) return &e;
  return nullptr;
}

}  // namespace

// A sensor moved by its transform onto a 1 x 1 box at frame 10 and away at frame 30.
TEST(Contacts, OverlapPassTable) {
  // A sensor pair is reported without a dynamic side as long as at least one of the two has a
  // RigidBody; two bare colliders are the one unreported row.
  struct Case {
    Side sensor, box;
    bool reported;
  } cases[] = {
      {Side::Kinematic, Side::Static, true},  {Side::Kinematic, Side::None, true},
      {Side::None, Side::Static, true},       {Side::Static, Side::Static, true},
      {Side::None, Side::None, false},        {Side::Kinematic, Side::Dynamic, true},
      {Side::Kinematic, Side::Kinematic, true},
  };
  for (const Case& c : cases) {
    Scene2D s;
    Object* sensor = s.obj("Sensor", {-3, 0});
    add_side(s, sensor, c.sensor);
    s.box(sensor, {1, 1}, true);
    s.rec(sensor, "s");
    Object* box = s.obj("Box");
    add_side(s, box, c.box);
    s.box(box);
    s.rec(box, "b");
    s.frames(10);
    sensor->transform().set_position({0, 0, 0});
    // The write happens between frames and is noticed by the next step, so with n steps done the
    // enter must carry step n + 1. The exit is checked the same way against step_at_back.
    const int64_t step_at_write = Time::steps();
    // Twenty frames at 60 per second are about 16 steps of 0.02 s, so a single enter also shows
    // that a lasting overlap isn't entered again.
    s.frames(20);
    sensor->transform().set_position({-3, 0, 0});
    const int64_t step_at_back = Time::steps();
    s.frames(20);
    const std::string what = "sensor " + std::to_string(int(c.sensor)) + " box " + std::to_string(int(c.box));
    if (!c.reported) {
      EXPECT_TRUE(journal().empty()) << what;
      continue;
    }
    EXPECT_EQ(count("s.tenter Box"), 1) << what;
    EXPECT_EQ(count("b.tenter Sensor"), 1) << what;
    EXPECT_EQ(count("s.texit Box"), 1) << what;
    EXPECT_EQ(count("b.texit Sensor"), 1) << what;
    ASSERT_NE(find("s.tenter Box"), nullptr);
    EXPECT_EQ(find("s.tenter Box")->step, step_at_write + 1) << what;
    EXPECT_EQ(find("b.texit Sensor")->step, step_at_back + 1) << what;
  }
}

// The boxes overlap by half a unit, as a sensor pair might, but both are solid. Static against
// Kinematic is reported in the table above only because one collider there is a trigger.
TEST(Contacts, SolidPairsWithoutADynamicSideAreNotReported) {
  Scene2D s;
  Object* k = s.obj("K");
  s.body(k, BodyType::Kinematic);
  s.box(k);
  s.rec(k, "k");
  Object* st = s.obj("S", {0.5f, 0});
  s.body(st, BodyType::Static);
  s.box(st);
  s.steps(3);
  EXPECT_TRUE(journal().empty());
}

TEST(Contacts, StaysEveryStepAndCollisionDataOnImpact) {
  Scene2D s;
  Object* ground = s.obj("Ground");
  s.body(ground, BodyType::Static);
  s.box(ground, {10, 1});
  Object* ball = s.obj("Ball", {0, 3});
  s.body(ball);
  s.circle(ball, 0.5f);
  auto* r = s.rec(ball, "ball");
  // Stays are recorded only on request; other tests compare whole journals and would otherwise see
  // one more entry per step.
  r->stays = true;
  s.steps(60);
  ASSERT_EQ(count("ball.center Ground"), 1);
  // The impact speed, not the resting speed after the solver: it fell about 2 m.
  const float speed = r->last_collision.relative_velocity.magnitude();
  // The ball's centre falls from 3 to about 1, where its radius of 0.5 meets the ground's top at
  // 0.5. Two metres give sqrt(2 * 9.81 * 2), about 6.3 m/s, inside these bounds.
  EXPECT_GT(speed, 5.0f);
  EXPECT_LT(speed, 7.0f);
  EXPECT_NEAR(r->last_collision.normal.y, 1.0f, 1e-3f);  // from the ground towards the ball
  EXPECT_GE(r->last_collision.point_count, 1);
  const phys::Entry* enter = find("ball.center Ground");
  int stays_after = 0;
  for (auto& e : journal())
    if (e.text == "ball.cstay Ground" && e.step > enter->step) ++stays_after;
  // One stay for each step after the enter: entered at step 32 and stopped at step 60, that makes
  // 28. A stay in the enter's own step is not counted.
  EXPECT_EQ(stays_after, static_cast<int>(Time::steps() - enter->step));
}

TEST(Contacts, ExitRules) {
  // Disabling a collider raises exit at the next step.
  {
    Scene2D s;
    Object* a = s.obj("A");
    s.body(a, BodyType::Kinematic);
    BoxCollider* ac = s.box(a, {1, 1}, true);
    s.rec(a, "a");
    Object* b = s.obj("B", {0.5f, 0});
    s.box(b);
    s.rec(b, "b");
    s.steps(2);
    ASSERT_EQ(count("a.tenter B"), 1);
    ac->set_enabled(false);
    const int64_t st = Time::steps();
    s.steps(1);
    EXPECT_EQ(count("a.texit B"), 1);  // the disabled collider's object is still active
    EXPECT_EQ(count("b.texit A"), 1);
    EXPECT_EQ(find("b.texit A")->step, st + 1);
    // Deactivating the object: the partner gets its exit, the inactive object nothing.
    ac->set_enabled(true);
    // Enabling the collider again makes a new touch, so B's enter count goes to 2.
    s.steps(1);
    ASSERT_EQ(count("b.tenter A"), 2);
    a->set_active(false);
    s.steps(1);
    EXPECT_EQ(count("b.texit A"), 2);
    // Still the one exit from the disabling above; the deactivated object received no second one.
    EXPECT_EQ(count("a.texit B"), 1);
  }
  // Destroying an object raises the partner's exit in the sweep of that frame.
  {
    Scene2D s;
    Object* a = s.obj("A");
    s.body(a, BodyType::Kinematic);
    s.box(a, {1, 1}, true);
    s.rec(a, "a");
    Object* b = s.obj("B", {0.5f, 0});
    s.box(b);
    s.rec(b, "b");
    s.steps(2);
    s.w().destroy(a);
    // Read before the frame runs: the exit must carry this number, which shows that it came in
    // that very frame and did not wait for a later one.
    const int64_t frame = Time::frame();
    s.frames(1);
    ASSERT_EQ(count("b.texit A (dying)"), 1);
    EXPECT_EQ(find("b.texit A (dying)")->frame, frame);
    EXPECT_EQ(count("a.texit B"), 0);
    // Further steps must not report the same exit again, neither with the dying mark nor without
    // it.
    s.steps(2);
    EXPECT_EQ(count("b.texit A (dying)"), 1);
    EXPECT_EQ(count("b.texit A"), 0);
  }
  // Toggling the trigger flag off: trigger exit, then collision enter.
  {
    Scene2D s;
    Object* g = s.obj("G");
    s.body(g, BodyType::Static);
    BoxCollider* gc = s.box(g, {4, 1}, true);
    // D reaches down to 0.1 and G up to 0.5, so they overlap from the start and only the trigger
    // flag changes. D is dynamic, so the pair still counts once both are solid.
    Object* d = s.obj("D", {0, 0.6f});
    s.body(d, BodyType::Dynamic, 0);
    s.box(d);
    s.rec(d, "d");
    s.steps(2);
    ASSERT_EQ(texts("d."), (std::vector<std::string>{"d.tenter G"}));
    gc->set_trigger(false);
    s.steps(1);
    EXPECT_EQ(texts("d."), (std::vector<std::string>{"d.tenter G", "d.texit G", "d.center G"}));
  }
}

TEST(Contacts, DispatchOrderExitsEntersStaysThenHierarchy) {
  Scene2D s;
  Object* sensor = s.obj("Sensor");
  s.body(sensor, BodyType::Kinematic);
  s.box(sensor, {2, 2}, true);
  auto* r = s.rec(sensor, "s");
  r->stays = true;
  Object* stay = s.obj("Stay", {0, 0});
  s.box(stay, {0.2f, 0.2f});
  Object* leave = s.obj("Leave", {0.5f, 0});
  s.box(leave, {0.2f, 0.2f});
  Object* group = s.obj("Group", {10, 0});
  Object* enter2 = s.obj("Enter2", {10, 0}, group);
  s.box(enter2, {0.2f, 0.2f});
  Object* enter1 = s.obj("Enter1", {12, 0}, group);
  s.box(enter1, {0.2f, 0.2f});
  // Enter1 comes before Enter2 in hierarchy order, though created later.
  enter1->transform().set_sibling_index(0);
  s.steps(2);
  // Drops the enters and stays of the set-up, so that the comparison below sees one step only.
  journal().clear();
  leave->transform().set_position({20, 0, 0});
  // Enter2 is both created and moved before Enter1, so only the hierarchy order can put Enter1
  // first in the result.
  enter2->transform().set_position({0.5f, 0.5f, 0});
  enter1->transform().set_position({-0.5f, 0.5f, 0});
  s.steps(1);
  EXPECT_EQ(texts("s."), (std::vector<std::string>{"s.texit Leave", "s.tenter Enter1", "s.tenter Enter2",
                                                    "s.tstay Stay"}));
}

// Both colliders are triggers, so pairs without a dynamic side are reported too. The order is
// Dynamic, Kinematic, Static, then no body; on a tie A, created first, is called first.
TEST(Contacts, TheMoreMobileSideIsCalledFirst) {
  struct Case {
    Side a, b;
    const char* first;
  } cases[] = {
      {Side::Static, Side::Dynamic, "B"},   {Side::Dynamic, Side::Static, "A"},
      {Side::Static, Side::Kinematic, "B"}, {Side::None, Side::Static, "B"},
      {Side::Static, Side::Static, "A"},    {Side::Kinematic, Side::Kinematic, "A"},
  };
  for (const Case& c : cases) {
    Scene2D s;
    Object* a = s.obj("A");
    add_side(s, a, c.a);
    s.box(a, {1, 1}, true);
    s.rec(a, "A");
    Object* b = s.obj("B", {0.5f, 0});
    add_side(s, b, c.b);
    s.box(b, {1, 1}, true);
    s.rec(b, "B");
    s.steps(1);
    // Each recorder is named after its object, so the first letter of the first entry tells who
    // was called first. The size is asserted because t[0] is read next.
    auto t = texts();
    ASSERT_EQ(t.size(), 2u) << int(c.a) << " " << int(c.b);
    EXPECT_EQ(t[0].substr(0, 1), c.first) << int(c.a) << " " << int(c.b);
  }
}

TEST(Contacts, DeliveryGoesToBodyObjectAndDisabledComponentsButNotInactive) {
  Scene2D s;
  Object* player = s.obj("Player");
  s.body(player, BodyType::Dynamic, 0);
  s.rec(player, "body");
  // Feet has a collider but no body, so the collider belongs to Player's body. The event goes to
  // the collider's object and to the body's object.
  Object* feet = s.obj("Feet", {0, 0}, player);
  s.box(feet, {1, 1});
  auto* fr = s.rec(feet, "feet");
  fr->set_enabled(false);  // delivered anyway
  Object* item = s.obj("Item", {0.5f, 0});
  s.box(item, {1, 1}, true);
  s.steps(1);
  EXPECT_EQ(count("feet.tenter Item"), 1);
  EXPECT_EQ(count("body.tenter Item"), 1);
}

TEST(Contacts, DisabledComponentsCanBeLeftOutByTheProjectFlag) {
  Scene2D s;
  s.phys().set_contacts_to_disabled_components(false);
  Object* a = s.obj("A");
  s.body(a, BodyType::Kinematic);
  s.box(a, {1, 1}, true);
  s.rec(a, "a")->set_enabled(false);
  Object* b = s.obj("B", {0.5f, 0});
  s.box(b);
  s.steps(1);
  EXPECT_EQ(count("a.tenter B"), 0);
}

// The player is dynamic and so is called before the pickups. With collect set, its handler
// destroys each partner, and a destroyed pickup must not get its own enter.
TEST(Contacts, HandlerDestroyingTheFirstOfTwoPickups) {
  Scene2D s;
  Object* p1 = s.obj("P1", {0.3f, 0});
  s.box(p1, {0.5f, 0.5f}, true);
  s.rec(p1, "p1");
  Object* p2 = s.obj("P2", {-0.3f, 0});
  s.box(p2, {0.5f, 0.5f}, true);
  s.rec(p2, "p2");
  Object* player = s.obj("Player", {10, 0});
  s.body(player, BodyType::Dynamic, 0);
  s.box(player);
  auto* r = s.rec(player, "player");
  r->collect = true;
  s.steps(1);
  // Lands on both pickups at once, so both enters fall into the same step and the second is
  // delivered after the first pickup was destroyed.
  player->transform().set_position({0, 0, 0});
  s.steps(1);
  EXPECT_EQ(count("player.tenter P1"), 1);
  EXPECT_EQ(count("player.tenter P2"), 1);
  EXPECT_EQ(count("p2.tenter Player"), 0);  // P2 was destroyed by the player's handler before its turn
  EXPECT_EQ(count("p1.tenter Player"), 0);
  s.steps(3);
  for (auto& t : texts())
    EXPECT_TRUE(t.rfind("p1.", 0) != 0 && t.rfind("p2.", 0) != 0) << t;
  EXPECT_EQ(count("player.texit P1 (dying)"), 1);
  EXPECT_EQ(count("player.texit P2 (dying)"), 1);
  EXPECT_EQ(s.w().find_by_name("P1"), nullptr);
}

// A handler that destroys its partner and itself, disables colliders and spawns new ones.
namespace {
class Wrecker : public Component {
  ENG_COMPONENT(Wrecker, Component)
 public:
  // Destroys both sides and adds a collider while contacts are still being delivered. The
  // component goes on using world() after destroying its own object, which relies on destruction
  // waiting for the frame's sweep.
  void on_trigger_enter(const ContactInfo& c) override {
    world().destroy(c.object());
    world().destroy(object());
    Object* o = world().create_object("Spawned");
    auto* b = o->add_component<BoxCollider>();
    b->set_trigger(true);
  }
  void on_collision_enter(const Collision& c) override {
    c.collider->set_enabled(false);
    world().destroy(object());
  }
};
}  // namespace

TEST(Contacts, HandlersThatDestroyAndSpawnLeaveNoDanglingState) {
  TestAppOptions opt;
  opt.types = {[](Registry& r) { r.add<Wrecker>(); }};
  phys::Scene2D s(opt);
  // Pairs stand 3 apart and don't touch each other. Even ones have a trigger and reach
  // on_trigger_enter; odd ones are solid and reach on_collision_enter.
  for (int i = 0; i < 6; ++i) {
    Object* a = s.obj("A" + std::to_string(i), {float(i) * 3, 0});
    s.body(a, BodyType::Dynamic, 0);
    s.box(a, {1, 1}, i % 2 == 0);
    a->add_component<Wrecker>();
    Object* b = s.obj("B" + std::to_string(i), {float(i) * 3 + 0.5f, 0});
    s.body(b, BodyType::Dynamic, 0);
    s.box(b);
    b->add_component<Wrecker>();
    s.rec(b, "b");
  }
  s.steps(5);
  s.frames(5);
  // Only the trigger pairs are looked up: there, whichever handler runs first destroys both
  // objects.
  for (int i = 0; i < 6; i += 2) EXPECT_EQ(s.w().find_by_name("A" + std::to_string(i)), nullptr);
}

namespace {
struct StayOnly : eng::Component {
  ENG_COMPONENT(StayOnly, eng::Component)
  void on_collision_stay(const eng::Collision&) override {}
};
struct Deeper : StayOnly {
  ENG_COMPONENT(Deeper, StayOnly)
};
struct Nothing : eng::Component {
  ENG_COMPONENT(Nothing, eng::Component)
};
}  // namespace

TEST(ContactHooks, OverridesAreKnownPerRegisteredClass) {
  // Delivery skips components that cannot handle an event; classes are known by their overrides,
  // unregistered ones get everything.
  EXPECT_EQ(eng::overridden_contact_hooks<StayOnly>(), eng::kHookCollisionStay);
  EXPECT_EQ(eng::overridden_contact_hooks<Deeper>(), eng::kHookCollisionStay);  // an inherited override counts
  EXPECT_EQ(eng::overridden_contact_hooks<Nothing>(), 0);
  // class_of reads the class record rather than the type, so an unregistered class reports all
  // hooks although it overrides none.
  EXPECT_EQ(eng::class_of<Nothing>().contact_hooks, eng::kHookAll);  // never registered
}

// While no component takes a contact hook no pairs are kept; the first listener picks up the
// touches of the last step (stays, not enters), and each object's hook set follows its components.
TEST(Contacts, ListenersAppearingLaterPickUpOngoingTouches) {
  Scene2D s;
  Object* ground = s.obj("Ground");
  s.body(ground, BodyType::Static);
  s.box(ground, {10, 1});
  // The ball starts 0.2 above the ground, so 60 steps are ample for it to land and settle before
  // anyone listens.
  Object* ball = s.obj("Ball", {0, 1.2f});
  s.body(ball);
  s.circle(ball, 0.5f);
  Object* sensor = s.obj("Sensor", {3, 0});
  s.body(sensor, BodyType::Kinematic);
  s.box(sensor, {1, 1}, true);
  Object* post = s.obj("Post", {3, 0});
  s.body(post, BodyType::Static);
  s.box(post);
  // A precondition: with any listener present, pairs would be kept from the start and the late
  // pick-up would not be tested.
  ASSERT_EQ(components_with_contact_hooks(), 0u);
  s.steps(60);  // the ball rests on the ground
  EXPECT_TRUE(journal().empty());

  phys::Recorder* r = s.rec(ball, "ball");
  r->stays = true;
  s.rec(post, "post");
  s.steps(2);
  EXPECT_EQ(count("ball.center Ground"), 0);
  EXPECT_EQ(count("ball.cstay Ground"), 2);
  // Our choice: an overlap without a dynamic side is not in Box2D's contacts; it begins anew.
  EXPECT_EQ(count("post.tenter Sensor"), 1);

  // Gone again: nothing kept; back: the touch goes on.
  s.t->world().destroy(r);
  s.t->world().destroy(post->get_component<phys::Recorder>());
  // Lets the sweep remove the recorders, so that the count of listeners is back to zero.
  s.steps(2);
  EXPECT_EQ(components_with_contact_hooks(), 0u);
  journal().clear();
  s.rec(ball, "again")->stays = true;
  s.steps(1);
  // Comparing the whole journal also rules out an enter: the touch lasted while nobody listened.
  EXPECT_EQ(texts(), (std::vector<std::string>{"again.cstay Ground"}));
  ball->transform().set_position({0, 5, 0});
  s.steps(1);
  EXPECT_EQ(count("again.cexit Ground"), 1);
}
